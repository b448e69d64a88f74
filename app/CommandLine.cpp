/*
 * Wraps a CLI11 parser so that a wrong command line ends as a UsageError. A program calls
 * Configure on a fresh parser, adds its options, then calls Parse; doing this inside the body
 * given to Run turns the error into a message and an exit code.
 */
#include "app/CommandLine.h"

#include "engine/core/DescribeException.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <regex>

namespace app {

namespace {

// CLI11 words a missing value as "--frames: 1 required TEXT missing".
std::string Reword(const CLI::ParseError& e) {
  static const std::regex missingValue(R"(^(\S+): \d+ required \S+ missing$)");
  const std::string message = e.what();
  std::smatch match;
  if (std::regex_match(message, match, missingValue)) return match[1].str() + " needs a value";
  return message;
}

}  // namespace

void CommandLine::Configure(CLI::App& parser, bool& help) {
  parser.set_help_flag();  // the program prints its own help text
  parser.add_flag("-h,--help", help, "show this text");
  parser.allow_extras();  // left over for Parse, to name them the project's way
  // Options copy these defaults when they are added, so this must run before the program adds its
  // own.
  parser.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void CommandLine::Parse(CLI::App& parser, const std::vector<std::string>& args) {
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
  try {
    parser.parse(reversed);
  } catch (const CLI::ParseError& e) {
    throw UsageError(Reword(e));
  }
  for (const std::string& extra : parser.remaining()) {
    if (extra == "--") continue;
    // A lone "-" is too short to count as an option and is reported as an argument.
    if (extra.size() > 1 && extra.front() == '-')
      throw UsageError("unknown option \"" + eng::MessageValue(extra) + "\" (see --help)");
    throw UsageError("unexpected argument \"" + eng::MessageValue(extra) + "\" (see --help)");
  }
}

void CommandLine::Report(std::string_view program, std::string_view message) {
  // A string_view need not end in a null, so the precision bounds each read.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program.size()), program.data(),
               static_cast<int>(message.size()), message.data());
}

int CommandLine::Run(std::string_view program, int argc, char** argv,
                     const std::function<int(const std::vector<std::string>&)>& body) {
  // UsageError derives from std::exception, so its handler comes first; otherwise a wrong command
  // line would exit with 1 instead of 2.
  try {
    return body(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    Report(program, e.what());
    return kUsageExitCode;
  } catch (const std::exception& e) {
    Report(program, e.what());
    return kFailureExitCode;
  }
}

}  // namespace app
