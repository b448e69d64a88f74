// slot-sim: the designers' simulator of the Lucky slot. By default it pays many spins on the game's
// own code (decision, forcing onto the strips, read-back, payout rules) and prints what a spin pays
// on average; --outcome decides many spins and prints how often each kind comes up and each symbol
// stands on each reel.
#include "app/CommandLine.h"
#include "app/slot-sim/OutcomeReport.h"
#include "app/slot-sim/OutcomeSimulator.h"
#include "app/slot-sim/PayoutReport.h"
#include "app/slot-sim/PayoutSimulator.h"
#include "app/slot-sim/SymbolTableSource.h"
#include "engine/core/DescribeException.h"
#include "engine/core/Log.h"
#include "engine/datafile/DataFileReader.h"
#include "game/stage/RollMultiplierSteps.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

using app::UsageError;

// The two modes have separate defaults; --spins replaces whichever applies.
constexpr long long kDefaultSpins = 1000000;
constexpr long long kDefaultPayoutSpins = 10000000;
constexpr uint32_t kDefaultSeed = 1;
// Caps --threads, since the payout run starts as many threads as it is asked for.
constexpr int kMaxThreads = 1024;

// This is a format string: its four placeholders are filled in order by the help branch of Run, so
// a placeholder added here needs an argument there, and a literal brace would have to be doubled.
constexpr const char* kUsage =
    "usage: slot-sim [--outcome] [--spins N] [--seed S] [--events KEY,...] [--data FILE] [--json]\n"
    "                [--threads T] [--multiplier M] [--stage K]\n"
    "\n"
    "Pays N Lucky slot spins as the game does (the decision without onboarding or fixed values, the\n"
    "forcing onto the shipped strips, the read-back and the payout rules) and prints per spin the\n"
    "mean and standard error of dice, shields, coin multipliers, coins and event items, the shares\n"
    "of each kind, the raid, all-match and nothing rates, refused forcings and the return (dice and\n"
    "shields paid per die staked).\n"
    "  --outcome         only decide the outcomes: the share of each kind (One, Double, Jackpot)\n"
    "                    and, for each reel, the share of every symbol ID\n"
    "  --spins N         spins (default {} paid, {} with --outcome)\n"
    "  --seed S          seed of the random draws, 0 to 4294967295 (default {}); one seed and thread\n"
    "                    count, one result\n"
    "  --threads T       threads that pay spins, 1 to {} (default 1)\n"
    "  --multiplier M    the roll multiplier: dice staked per roll and the pay's factor (default 1)\n"
    "  --stage K         the stage whose coin rate turns coin multipliers into coins (default 1)\n"
    "  --events KEY,...  these events are active: their symbols are on the strips\n"
    "                    (keys of the symbol table's event_key)\n"
    "  --data FILE       a packed data file or a folder of sheet files (default: the game's sheets,\n"
    "                    content/GameData)\n"
    "  --json            write one JSON object instead of the table\n";

// The number must take up the whole text, so "12x", " 5", "+5" and an empty text are refused, as
// is a value too large for T. For an unsigned T a minus sign is refused too. On failure the value
// may already have been changed ("12x" leaves 12), so callers must not go on with it.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// "a,b" -> {"a", "b"}; an empty text between commas stays as an empty key.
std::vector<std::string> Split(const std::string& text) {
  // There is one part more than there are commas: "a," gives "a" and an empty key, and an empty
  // text gives one empty key. Run refuses empty keys, so a stray comma is reported rather than
  // skipped.
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    parts.push_back(text.substr(start, comma - start));
  parts.push_back(text.substr(start));
  return parts;
}

// --data names a sheet folder or a regular file within the data file's bound (a device or a pipe
// would be read without end). One that does not exist is left to the reading, which names it.
void CheckDataPath(const std::string& data) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(data, error);
  // A missing path has to return here, or the next test would report it as neither file nor
  // folder.
  if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) return;
  if (!std::filesystem::is_regular_file(status))
    throw UsageError("--data: '" + eng::MessageValue(data) + "' is neither a data file nor a sheet folder");
  // On failure file_size returns the largest possible value, which would pass for a file that is
  // too big; the error test after it prevents that false message. It must stay second, because the
  // call is what sets the error.
  if (std::filesystem::file_size(data, error) > eng::DataFileReader::kMaxFileBytes && !error)
    throw UsageError(fmt::format("--data: '{}' is larger than a data file may be ({} bytes)", eng::MessageValue(data),
                                 eng::DataFileReader::kMaxFileBytes));
}

// Checks the option values before it touches any data, then loads the rows, checks the event keys
// against them and runs one of the two modes. Bad input ends in a thrown UsageError, so the
// simulation starts only with checked values.
int Run(const std::vector<std::string>& args) {
  bool help = false, outcomeMode = false, json = false;
  // Values are taken as text so that ParseWhole can apply its strict rules and the messages can
  // quote what was typed. An unset optional means the option was not given, which the mode test
  // below depends on.
  std::optional<std::string> spinsText, seedText, eventsText, data, threadsText, multiplierText, stageText;
  CLI::App parser("", "slot-sim");
  app::CommandLine::Configure(parser, help);
  parser.add_flag("--outcome", outcomeMode);
  parser.add_flag("--json", json);
  parser.add_option("--spins", spinsText);
  parser.add_option("--seed", seedText);
  parser.add_option("--events", eventsText);
  parser.add_option("--data", data);
  parser.add_option("--threads", threadsText);
  parser.add_option("--multiplier", multiplierText);
  parser.add_option("--stage", stageText);
  app::CommandLine::Parse(parser, args);
  // Help wins over the checks below: a bad --spins value beside it is not reported.
  if (help) {
    std::cout << fmt::format(kUsage, kDefaultPayoutSpins, kDefaultSpins, kDefaultSeed, kMaxThreads);
    return 0;
  }

  long long spins = outcomeMode ? kDefaultSpins : kDefaultPayoutSpins;
  // ParseWhole writes straight into spins, so the default survives only when the option is absent.
  if (spinsText && (!ParseWhole(*spinsText, spins) || spins <= 0))
    throw UsageError("--spins needs a whole number above 0, not '" + eng::MessageValue(*spinsText) + "'");
  uint32_t seed = kDefaultSeed;
  // The type sets the range: 4294967296 does not fit in 32 bits and fails to parse.
  if (seedText && !ParseWhole(*seedText, seed))
    throw UsageError("--seed needs a whole number from 0 to 4294967295, not '" + eng::MessageValue(*seedText) + "'");
  int threads = 1, multiplier = 1, stage = 1;
  if (threadsText && (!ParseWhole(*threadsText, threads) || threads < 1 || threads > kMaxThreads))
    throw UsageError(fmt::format("--threads needs a whole number from 1 to {}, not '{}'", kMaxThreads,
                                 eng::MessageValue(*threadsText)));
  // No roll is played above the largest multiplier step.
  constexpr int kMaxMultiplier = RollMultiplierSteps::Values.back();
  // The same bounds as in PayoutSimulator::Run, tested here so that the user gets a usage message
  // before any data is read.
  if (multiplierText && (!ParseWhole(*multiplierText, multiplier) || multiplier < 1 || multiplier > kMaxMultiplier))
    throw UsageError(fmt::format("--multiplier needs a whole number from 1 to {}, not '{}'", kMaxMultiplier,
                                 eng::MessageValue(*multiplierText)));
  if (stageText && (!ParseWhole(*stageText, stage) || stage < 1))
    throw UsageError("--stage needs a whole number above 0, not '" + eng::MessageValue(*stageText) + "'");
  // Tests whether the options were given, not their values, so even --threads 1 is refused with
  // --outcome.
  if (outcomeMode && (threadsText || multiplierText || stageText))
    throw UsageError("--threads, --multiplier and --stage belong to the payout mode, not --outcome");

  if (data) CheckDataPath(*data);
  const std::filesystem::path source =
      data ? std::filesystem::path(*data) : SlotSim::SymbolTableSource::ShippedSheets();
  const auto rows = SlotSim::SymbolTableSource::Load(source);
  std::set<std::string> eventKeys;
  // Rows may have an empty event key, which then lands in this set too. That is why the test below
  // refuses an empty key separately.
  for (const auto& row : *rows) eventKeys.insert(row->event_key);
  std::set<std::string> active;
  if (eventsText) {
    for (const std::string& key : Split(*eventsText)) {
      if (key.empty() || !eventKeys.count(key))
        throw UsageError("--events: no symbol of the table has the event key '" + eng::MessageValue(key) + "'");
      // The set drops repeated keys and sorts them, so "b,a,b" is shown as "a, b" in the header.
      active.insert(key);
    }
  }

  // Goes in front of the text tables only; with --json the output has to stay a single object.
  const std::string header = fmt::format("data: {}\nseed: {}\nevents: {}\n", source.string(), seed,
                                         active.empty() ? "none" : fmt::format("{}", fmt::join(active, ", ")));
  if (outcomeMode) {
    const SlotSim::OutcomeResult result = SlotSim::OutcomeSimulator::Run(rows, active, spins, seed);
    std::cout << (json ? SlotSim::OutcomeReport::Json(result) : header + SlotSim::OutcomeReport::Table(result));
    return 0;
  }
  // Worked out before the spins, so a source whose coin rate cannot be read fails at once and not
  // after a long run.
  const double coinUnit = SlotSim::SymbolTableSource::CoinUnit(source, stage);
  SlotSim::PayoutResult result = SlotSim::PayoutSimulator::Run(rows, active, spins, seed, threads, multiplier);
  // The run leaves coinUnit at 0, so it must be set before the report or the coins would all print
  // as 0.
  result.coinUnit = coinUnit;
  std::cout << (json ? SlotSim::PayoutReport::Json(result)
                     : header + fmt::format("stage: {} ({} coins per coin multiplier)\n", stage, coinUnit) +
                           SlotSim::PayoutReport::Table(result));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Only the simulator's own report goes out (errors of the engine's log still do).
  eng::Log::SetEnabled(false);
  return app::CommandLine::Run("slot-sim", argc, argv, Run);
}
