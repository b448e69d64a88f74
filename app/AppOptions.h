#pragma once
// Command-line options of the game executable.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

class OptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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
