#pragma once
// Command-line options of the game executable.
#include "app/CommandLine.h"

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

  // Throws OptionError with a one-line message naming the bad option.
  static AppOptions Parse(const std::vector<std::string>& args);
  static std::string Usage();
};

}  // namespace app
