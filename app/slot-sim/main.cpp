// slot-sim: the designers' simulator of the Lucky slot. --outcome decides many spins on the game's
// own decision code and prints how often each kind comes up and each symbol stands on each reel.
#include "app/CommandLine.h"
#include "app/slot-sim/OutcomeReport.h"
#include "app/slot-sim/OutcomeSimulator.h"
#include "app/slot-sim/SymbolTableSource.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <charconv>
#include <filesystem>
#include <cstdint>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

using app::UsageError;

constexpr long long kDefaultSpins = 1000000;
constexpr uint32_t kDefaultSeed = 1;

constexpr const char* kUsage =
    "usage: slot-sim --outcome [--spins N] [--seed S] [--events KEY,...] [--data FILE] [--json]\n"
    "\n"
    "Decides N Lucky slot spins as the game does (no onboarding, no fixed values) and prints the\n"
    "share of each kind (One, Double, Jackpot) and, for each reel, the share of every symbol ID.\n"
    "  --outcome         simulate the outcome decision\n"
    "  --spins N         spins to decide (default {})\n"
    "  --seed S          seed of the random draws, 0 to 4294967295 (default {}); one seed, one result\n"
    "  --events KEY,...  these events' symbols are on the reels (keys of the symbol table's event_key)\n"
    "  --data FILE       a packed data file or a folder of sheet files (default: the game's sheets,\n"
    "                    content/GameData)\n"
    "  --json            write {{\"spins\", \"share\", \"reels\"}} as JSON instead of the table\n";

template <class T>
bool ParseWhole(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// "a,b" -> {"a", "b"}; an empty text between commas stays as an empty key.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    parts.push_back(text.substr(start, comma - start));
  parts.push_back(text.substr(start));
  return parts;
}

int Run(const std::vector<std::string>& args) {
  bool help = false, outcomeMode = false, json = false;
  std::optional<std::string> spinsText, seedText, eventsText, data;
  CLI::App parser("", "slot-sim");
  app::CommandLine::Configure(parser, help);
  parser.add_flag("--outcome", outcomeMode);
  parser.add_flag("--json", json);
  parser.add_option("--spins", spinsText);
  parser.add_option("--seed", seedText);
  parser.add_option("--events", eventsText);
  parser.add_option("--data", data);
  app::CommandLine::Parse(parser, args);
  if (help) {
    std::cout << fmt::format(kUsage, kDefaultSpins, kDefaultSeed);
    return 0;
  }
  if (!outcomeMode) throw UsageError("no mode given: use --outcome (see --help)");

  long long spins = kDefaultSpins;
  if (spinsText && (!ParseWhole(*spinsText, spins) || spins <= 0))
    throw UsageError("--spins needs a whole number above 0, not '" + *spinsText + "'");
  uint32_t seed = kDefaultSeed;
  if (seedText && !ParseWhole(*seedText, seed))
    throw UsageError("--seed needs a whole number from 0 to 4294967295, not '" + *seedText + "'");

  const std::filesystem::path source = data ? std::filesystem::path(*data) : SlotSim::SymbolTableSource::ShippedSheets();
  const auto rows = SlotSim::SymbolTableSource::Load(source);
  std::set<std::string> eventKeys;
  for (const auto& row : *rows) eventKeys.insert(row->event_key);
  std::set<std::string> active;
  if (eventsText) {
    for (const std::string& key : Split(*eventsText)) {
      if (key.empty() || !eventKeys.count(key))
        throw UsageError("--events: no symbol of the table has the event key '" + key + "'");
      active.insert(key);
    }
  }

  const SlotSim::OutcomeResult result = SlotSim::OutcomeSimulator::Run(rows, active, spins, seed);
  if (json) {
    std::cout << SlotSim::OutcomeReport::Json(result);
  } else {
    std::cout << fmt::format("data: {}\nseed: {}\nevents: {}\n", source.string(), seed,
                             active.empty() ? "none" : fmt::format("{}", fmt::join(active, ", ")));
    std::cout << SlotSim::OutcomeReport::Table(result);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Only the simulator's own report goes out (errors of the engine's log still do).
  eng::Log::SetEnabled(false);
  return app::CommandLine::Run("slot-sim", argc, argv, Run);
}
