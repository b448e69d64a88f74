#pragma once
// How every program of the project reads its command line (CLI11 underneath): -h and --help
// answered by the program with its own help text, the last value of a repeated option wins, and
// anything wrong is a UsageError of one line naming it, which Run reports as
// "<program>: <message>" with the exit code 2.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace app {

// A wrong command line.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CommandLine {
 public:
  // Exit codes of the programs: a wrong command line, and anything else that went wrong.
  static constexpr int kUsageExitCode = 2;
  static constexpr int kFailureExitCode = 1;

  // Sets a fresh parser up the project's way; `help` becomes true when -h or --help is given.
  static void Configure(CLI::App& parser, bool& help);
  // Parses the arguments (without the program's name). UsageError for an unknown option, a
  // stray argument, a missing value or a value its option refuses.
  static void Parse(CLI::App& parser, const std::vector<std::string>& args);

  // Writes "<program>: <message>" as one line on the standard error.
  static void Report(std::string_view program, std::string_view message);
  // Runs a program's body on its arguments: a UsageError is reported and gives kUsageExitCode,
  // any other exception is reported and gives kFailureExitCode.
  static int Run(std::string_view program, int argc, char** argv,
                 const std::function<int(const std::vector<std::string>&)>& body);
};

}  // namespace app
