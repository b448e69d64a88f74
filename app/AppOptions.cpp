/*
 * Turns the arguments into an AppOptions and holds the help text. Parse binds flags and file names
 * straight to the result, but takes numbers, the window size, the seed and the start time as text,
 * converting them after CommandLine::Parse has run so that each error names its option. Checks
 * between options follow, since they need fields already filled in. The first problem found throws
 * OptionError.
 */
#include "app/AppOptions.h"

#include "engine/core/DescribeException.h"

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
  // from_chars stops at the first character that does not fit, so reaching the end is checked as
  // well: "12abc" leaves ptr at the "a" and is refused. Empty text and a value out of T's range
  // set ec.
  if (ec != std::errc() || ptr != end)
    throw OptionError(option + " expects a number, got \"" + eng::MessageValue(text) + "\"");
  return value;
}

// --seed, --simulated-time and --start-time.
void ParseReplayOptions(AppOptions& o, const std::optional<std::string>& seed,
                        const std::optional<std::string>& startTime) {
  if (seed) {
    std::uint32_t value = 0;
    const char* end = seed->data() + seed->size();
    auto [ptr, ec] = std::from_chars(seed->data(), end, value);
    // The unsigned type refuses a minus sign, so "-1" fails instead of wrapping to 4294967295, and
    // 4294967296 fails as out of range.
    if (ec != std::errc() || ptr != end || seed->empty())
      throw OptionError("--seed expects a whole number from 0 to 4294967295, got \"" + eng::MessageValue(*seed) + "\"");
    o.seed = value;
  }
  if (startTime) {
    // Relies on the parser having already set simulatedTime, so the order of the two options on
    // the command line does not matter.
    if (!o.simulatedTime) throw OptionError("--start-time needs --simulated-time");
    const auto parsed = eng::DateTime::TryParseExact(*startTime, "o", eng::DateTimeStyles::RoundtripKind);
    if (!parsed)
      throw OptionError("--start-time expects a round-trip date and time such as 2026-12-26T09:00:00.0000000Z, got \"" +
                        eng::MessageValue(*startTime) + "\"");
    o.startTime = parsed->ToUniversalTime();  // a text without a zone is local time
  }
  if (o.simulatedTime && (o.window || o.screenshotFile))
    throw OptionError("--simulated-time runs headless only: it cannot go with --window or --screenshot");
}
}  // namespace

AppOptions AppOptions::Parse(const std::vector<std::string>& args) {
  AppOptions o;
  // The parser writes into these by reference, so they must live until CommandLine::Parse returns.
  // One that stays empty means its option was not given.
  std::optional<std::string> frames, seconds, window, seed, startTime;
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
  parser.add_option("--seed", seed);
  parser.add_flag("--simulated-time", o.simulatedTime);
  parser.add_option("--start-time", startTime);
  CommandLine::Parse(parser, args);
  // Help wins over bad values: "--help --frames abc" returns here before the text is converted,
  // while an unknown option has already thrown.
  if (o.help) return o;

  if (frames) {
    const long n = Number<long>("--frames", *frames);
    if (n <= 0) throw OptionError("--frames must be positive");
    o.frames = n;
  }
  if (seconds) {
    const double s = Number<double>("--seconds", *seconds);
    // The form !(s > 0) also refuses NaN, which from_chars reads from "nan"; isfinite refuses
    // "inf".
    if (!(s > 0) || !std::isfinite(s)) throw OptionError("--seconds must be positive");
    o.seconds = s;
  }
  if (window) {
    const std::string& v = *window;
    // Splits at the first x: "540x960" gives 540 and 960, while "x960" and "540x960x2" fail in
    // Number, on the empty width and on "960x2".
    const auto x = v.find('x');
    if (x == std::string::npos)
      throw OptionError("--window expects WIDTHxHEIGHT, got \"" + eng::MessageValue(v) + "\"");
    const int w = Number<int>("--window", v.substr(0, x));
    const int h = Number<int>("--window", v.substr(x + 1));
    if (w < 64 || h < 64 || w > 16384 || h > 16384) throw OptionError("--window size out of range: " + v);
    o.window = std::make_pair(w, h);
  }
  if (o.screenshotFile && o.headless) throw OptionError("--screenshot needs a window: it cannot go with --headless");
  if (o.screenshotFile && !o.frames && !o.seconds) throw OptionError("--screenshot needs --frames or --seconds");
  ParseReplayOptions(o, seed, startTime);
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
         "  --seed S           seed every random source with S (0 to 4294967295), so that a run replays\n"
         "  --simulated-time   headless: every frame advances 1/60 s and nothing waits on the wall clock\n"
         "  --start-time T     with --simulated-time: the device clock's start, round-trip form\n"
         "                     (2026-12-26T09:00:00.0000000Z; default the wall clock at start)\n"
         "  --verbose          write the log\n"
         "  --help             show this text\n";
}

}  // namespace app
