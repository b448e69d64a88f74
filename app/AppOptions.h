#pragma once
// Command-line options of the game executable.
#include "app/CommandLine.h"
#include "engine/time/DateTime.h"

#include <cstdint>

#include <optional>
#include <string>
#include <vector>

namespace app {

// A wrong option of the game's command line.
using OptionError = UsageError;

struct AppOptions {
  bool help = false;
  bool headless = false;
  bool verbose = false;
  std::optional<long> frames;
  std::optional<double> seconds;
  std::optional<std::string> dataDir;
  std::optional<std::string> settingsFile;
  std::optional<std::string> scriptFile;
  std::optional<std::pair<int, int>> window;
  std::optional<std::string> screenshotFile;
  // Replayable headless runs: every random source seeded, and simulated time (1/60 s a frame,
  // no sleeping) with the device clock starting at startTime (universal time; default: the wall
  // clock at start).
  std::optional<std::uint32_t> seed;
  bool simulatedTime = false;
  std::optional<eng::DateTime> startTime;

  // Throws OptionError with a one-line message naming the bad option.
  static AppOptions Parse(const std::vector<std::string>& args);
  static std::string Usage();
};

}  // namespace app
