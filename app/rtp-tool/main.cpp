// rtp-tool: the designers' return-to-player tools on a slot machine described in a machine file:
// the analytic payout, every window evaluated and written as the adjuster's window files, the
// reel tuner, and the window files loaded back as the game would load them.
#include "app/CommandLine.h"
#include "app/rtp-tool/RtpTool.h"
#include "engine/core/DescribeException.h"
#include "engine/core/Log.h"
#include "game/slot/kestrom/SlotMachineFile.h"
#include "game/slot_tools/RTP2reels.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

using app::UsageError;
namespace fs = std::filesystem;

// tune's exit code when the tries run out outside the band (the nearest strips are written).
constexpr int kTargetNotReachedExitCode = 3;

// Written by hand, since the options in Run are registered without descriptions: a new option has
// to be added in both places.
constexpr const char* kUsage =
    "usage: rtp-tool payout FILE [--lines N] [--json]\n"
    "       rtp-tool windows FILE --out DIR [--line-bet B] [--lines N] [--json]\n"
    "       rtp-tool tune FILE --target T --delta D [--seed S] --out FILE2 [--lines N] [--json]\n"
    "       rtp-tool check FILE --windows DIR [--json]\n"
    "\n"
    "FILE describes a slot machine (icons, reels with rows and strips, pay table, scatter pays,\n"
    "jackpots, wild, scatter, lines); the README shows its form.\n"
    "  payout    the analytic payout in percent of the line bet, without and with free spins\n"
    "            (sumPayOut, sumPayoutFreeSpins; null when the free spins pay without end)\n"
    "  windows   evaluates every reel window and writes DIR/loosesFile.json, winsFile.json,\n"
    "            winsScatterFile.json and winsJPFile.json, the adjuster's window files\n"
    "  tune      appends icons to the strips until the payout with free spins lies within T +- D\n"
    "            and writes the machine file with the tuned strips to FILE2; when the tries run\n"
    "            out first, FILE2 holds the nearest strips found and the exit code is 3\n"
    "  check     loads the four window files of DIR through an adjuster on the machine\n"
    "  --lines N       lines generated when FILE gives none (default 1)\n"
    "  --line-bet B    bet per line for the payout percent (default 1)\n"
    "  --seed S        seed of the tuner's random draws, 0 to 4294967295 (default 1)\n"
    "  --json          write one JSON object (the logs go to the standard error)\n";

// Accepts a text only if all of it is the number: "12x" stops at the x and fails, as do an empty
// text, a leading space and a leading plus. A value too large for T fails too, such as 4294967296
// for a uint32_t. The value may already be changed on failure ("1.5" leaves 1 in an int), so
// callers must not use it then.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

double Positive(const std::optional<std::string>& text, const char* option, double fallback) {
  if (!text) return fallback;
  double v = 0;
  // from_chars also reads "inf" and "nan", so the number must be tested for being finite as well
  // as above 0.
  if (!ParseNumber(*text, v) || !std::isfinite(v) || v <= 0)
    throw UsageError(fmt::format("{} needs a number above 0, not '{}'", option, eng::MessageValue(*text)));
  return v;
}

// Flattens nested objects by joining their keys with dots: a "lists" object holding "wins" 4
// prints as "lists.wins: 4". Arrays stay on one line and missing figures print as null.
void PrintText(const nlohmann::ordered_json& result, const std::string& prefix = "") {
  for (const auto& [key, value] : result.items()) {
    if (value.is_object())
      PrintText(value, prefix + key + ".");
    else
      std::cout << prefix << key << ": " << value.dump() << "\n";
  }
}

// Checks the whole command line before it reads the machine file, so a usage error costs no
// calculation and writes nothing. Errors are thrown to the caller; only finished commands return a
// code.
int Run(const std::vector<std::string>& args) {
  bool help = false, json = false;
  std::vector<std::string> positional;
  // Numbers are first taken as text: an empty optional shows that the option was not given, and an
  // error can quote exactly what was typed.
  std::optional<std::string> linesText, lineBetText, seedText, targetText, deltaText, out, windowsDir;
  CLI::App parser("", "rtp-tool");
  app::CommandLine::Configure(parser, help);
  parser.add_flag("--json", json);
  parser.add_option("--lines", linesText);
  parser.add_option("--line-bet", lineBetText);
  parser.add_option("--seed", seedText);
  parser.add_option("--target", targetText);
  parser.add_option("--delta", deltaText);
  parser.add_option("--out", out);
  parser.add_option("--windows", windowsDir);
  parser.add_option("command", positional);
  app::CommandLine::Parse(parser, args);
  // Comes before the checks below so that --help works without a command or file.
  if (help) {
    std::cout << kUsage;
    return 0;
  }
  if (positional.empty()) throw UsageError("no command given (see --help)");
  const std::string command = positional[0];
  // The name is checked before the number of arguments, so a misspelt command is reported as such
  // even when the file is missing too.
  if (command != "payout" && command != "windows" && command != "tune" && command != "check")
    throw UsageError(fmt::format("unknown command \"{}\" (see --help)", eng::MessageValue(command)));
  if (positional.size() != 2) throw UsageError(command + " takes one machine file");
  const fs::path file = positional[1];

  // An option the command would not use is an error and is not silently ignored: "payout FILE
  // --seed 5" answers that --seed does not belong to payout.
  auto only = [&](bool allowed, const std::optional<std::string>& given, const char* option) {
    if (given && !allowed) throw UsageError(fmt::format("{} does not belong to {}", option, command));
  };
  only(command != "check", linesText, "--lines");
  only(command == "windows", lineBetText, "--line-bet");
  only(command == "tune", seedText, "--seed");
  only(command == "tune", targetText, "--target");
  only(command == "tune", deltaText, "--delta");
  only(command == "windows" || command == "tune", out, "--out");
  only(command == "check", windowsDir, "--windows");

  RtpTool::Common common;
  if (linesText && (!ParseNumber(*linesText, common.lines) || common.lines < 1))
    throw UsageError("--lines needs a whole number above 0, not '" + eng::MessageValue(*linesText) + "'");
  const double lineBet = Positive(lineBetText, "--line-bet", 1);
  uint32_t seed = 1;
  if (seedText && !ParseNumber(*seedText, seed))
    throw UsageError("--seed needs a whole number from 0 to 4294967295, not '" + eng::MessageValue(*seedText) + "'");
  float target = 0, delta = 0;
  if (command == "tune") {
    if (!targetText) throw UsageError("tune needs --target");
    if (!deltaText) throw UsageError("tune needs --delta");
    // Zero is allowed for both the target and the delta, unlike the line bet. A delta of 0 asks
    // for the target exactly.
    if (!ParseNumber(*targetText, target) || !std::isfinite(target) || target < 0)
      throw UsageError("--target needs a payout percent of 0 or more, not '" + eng::MessageValue(*targetText) + "'");
    if (!ParseNumber(*deltaText, delta) || !std::isfinite(delta) || delta < 0)
      throw UsageError("--delta needs a number of 0 or more, not '" + eng::MessageValue(*deltaText) + "'");
  }
  if ((command == "windows" || command == "tune") && !out) throw UsageError(command + " needs --out");
  if (command == "check" && !windowsDir) throw UsageError("check needs --windows");
  if (command == "tune") {
    std::error_code ec;
    // Compares the files themselves and not the spelling of their paths, so a link or a relative
    // path to the machine file is caught as well. An output file that does not exist yet gives
    // false, and ec keeps the call from throwing.
    if (fs::equivalent(file, *out, ec)) throw UsageError("--out names the machine file itself");
  }

  // Only now is the file read; the commands share this one constant machine and build their own
  // engine from it.
  const Kestrom::SlotMachineFile machine = Kestrom::SlotMachineFile::Read(file);
  nlohmann::ordered_json result;
  if (command == "payout")
    result = RtpTool::Payout(machine, common);
  else if (command == "windows")
    result = RtpTool::Windows(machine, common, lineBet, *out);
  else if (command == "tune")
    result = RtpTool::Tune(machine, common, target, delta, seed, *out);
  else
    result = RtpTool::Check(machine, common, *windowsDir);
  if (json)
    std::cout << result.dump() << "\n";
  else
    PrintText(result);
  // The result has already been printed in full at this point; a missed target only adds a message
  // and another exit code. A calling script can tell this case from an error, because the output
  // file was written.
  if (command == "tune" && !result.at("inRange").get<bool>()) {
    // Flushed so that the figures come before the message on the standard error when both go to
    // the same place.
    std::cout.flush();
    app::CommandLine::Report(
        "rtp-tool", fmt::format("the payout did not reach {} +- {} within {} tries; {} holds the nearest strips found "
                                "(sumPayoutFreeSpins {})",
                                target, delta, Kestrom::RTP2reels::kMaxTries, eng::MessageValue(*out),
                                result.at("sumPayoutFreeSpins").dump()));
    return kTargetNotReachedExitCode;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The tools' figures and timings are log lines: they go to the standard error.
  eng::Log::SetEnabled(true);
  // Run has no handler of its own, so the exceptions it lets out, usage errors and unusable files
  // alike, pass through this call.
  return app::CommandLine::Run("rtp-tool", argc, argv, Run);
}
