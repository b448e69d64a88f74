#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>

namespace app {
namespace {
template <class T>
T Number(const std::string& option, const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) throw OptionError(option + " expects a number, got \"" + text + "\"");
  return value;
}
}  // namespace

AppOptions AppOptions::Parse(const std::vector<std::string>& args) {
  AppOptions o;
  std::optional<std::string> frames, seconds, window;
  CLI::App parser("", "quillfen");
  CommandLine::Configure(parser, o.help);
  parser.add_flag("--headless", o.headless);
  parser.add_flag("--verbose", o.verbose);
  parser.add_option("--frames", frames);
  parser.add_option("--seconds", seconds);
  parser.add_option("--data-dir", o.dataDir);
  parser.add_option("--settings", o.settingsFile);
  parser.add_option("--script", o.scriptFile);
  parser.add_option("--window", window);
  parser.add_option("--screenshot", o.screenshotFile);
  CommandLine::Parse(parser, args);
  if (o.help) return o;

  if (frames) {
    const long n = Number<long>("--frames", *frames);
    if (n <= 0) throw OptionError("--frames must be positive");
    o.frames = n;
  }
  if (seconds) {
    const double s = Number<double>("--seconds", *seconds);
    if (!(s > 0) || !std::isfinite(s)) throw OptionError("--seconds must be positive");
    o.seconds = s;
  }
  if (window) {
    const std::string& v = *window;
    const auto x = v.find('x');
    if (x == std::string::npos) throw OptionError("--window expects WIDTHxHEIGHT, got \"" + v + "\"");
    const int w = Number<int>("--window", v.substr(0, x));
    const int h = Number<int>("--window", v.substr(x + 1));
    if (w < 64 || h < 64 || w > 16384 || h > 16384) throw OptionError("--window size out of range: " + v);
    o.window = std::make_pair(w, h);
  }
  if (o.screenshotFile && o.headless) throw OptionError("--screenshot needs a window: it cannot go with --headless");
  if (o.screenshotFile && !o.frames && !o.seconds) throw OptionError("--screenshot needs --frames or --seconds");
  return o;
}

std::string AppOptions::Usage() {
  return "Usage: quillfen [options]\n"
         "  --headless         run without a window (the default where there is no display)\n"
         "  --window WxH       window size in pixels (default 540x960)\n"
         "  --frames N         stop after N frames\n"
         "  --seconds S        stop after S seconds\n"
         "  --data-dir DIR     where the save file and preferences live\n"
         "  --settings FILE    settings file (TOML) that overrides the defaults\n"
         "  --script FILE      drive the game with scripted input\n"
         "  --screenshot FILE  write the last frame to a PNG file (with --frames or --seconds)\n"
         "  --verbose          write the log\n"
         "  --help             show this text\n";
}

}  // namespace app
