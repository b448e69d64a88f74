#include "app/AppOptions.h"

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
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw OptionError(a + " needs a value");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--frames") {
      const long n = Number<long>(a, value());
      if (n <= 0) throw OptionError("--frames must be positive");
      o.frames = n;
    } else if (a == "--seconds") {
      const double s = Number<double>(a, value());
      if (!(s > 0) || !std::isfinite(s)) throw OptionError("--seconds must be positive");
      o.seconds = s;
    } else if (a == "--data-dir") {
      o.dataDir = value();
    } else if (a == "--settings") {
      o.settingsFile = value();
    } else if (a == "--script") {
      o.scriptFile = value();
    } else if (a == "--window") {
      const std::string& v = value();
      const auto x = v.find('x');
      if (x == std::string::npos) throw OptionError("--window expects WIDTHxHEIGHT, got \"" + v + "\"");
      const int w = Number<int>(a, v.substr(0, x));
      const int h = Number<int>(a, v.substr(x + 1));
      if (w < 64 || h < 64 || w > 16384 || h > 16384) throw OptionError("--window size out of range: " + v);
      o.window = std::make_pair(w, h);
    } else if (a == "--screenshot") {
      o.screenshotFile = value();
    } else {
      throw OptionError("unknown option \"" + a + "\" (see --help)");
    }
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
