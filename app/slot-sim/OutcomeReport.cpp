/*
 * Turns an OutcomeResult into text, as a table or as JSON. Both forms read their figures through
 * KindShare and ReelShare and take their rows from kKinds and SymbolIds, so they list the same
 * kinds and symbols in the same order; the table shows percentages, the JSON fractions.
 */
#include "app/slot-sim/OutcomeReport.h"

#include "game/core/EnumTable.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace SlotSim {

namespace {

// Sets the order of the kinds in both forms; a kind not listed here is not reported.
constexpr E_SlotEvent kKinds[] = {E_SlotEvent::One, E_SlotEvent::Double, E_SlotEvent::Jackpot};

// Every symbol ID of the result, ascending.
std::set<int> SymbolIds(const OutcomeResult& result) {
  std::set<int> ids;
  for (const auto& reel : result.reels)
    for (const auto& entry : reel) ids.insert(entry.first);
  return ids;
}

}  // namespace

std::string OutcomeReport::Table(const OutcomeResult& result) {
  std::string out = fmt::format("spins: {}\n\n{:<8} {:>8}\n", result.spins, "kind", "share");
  // A share of 0.125 prints as 12.50%. Seven places and the percent sign fill the eight of the
  // heading.
  for (E_SlotEvent kind : kKinds)
    out += fmt::format("{:<8} {:>7.2f}%\n", EnumToString(kind), 100.0 * result.KindShare(kind));
  out += fmt::format("\n{:<8} {:>8} {:>8} {:>8}\n", "symbol", "reel 1", "reel 2", "reel 3");
  for (int symbol : SymbolIds(result)) {
    out += fmt::format("{:<8} {:>7.2f}% {:>7.2f}% {:>7.2f}%\n", symbol, 100.0 * result.ReelShare(0, symbol),
                       100.0 * result.ReelShare(1, symbol), 100.0 * result.ReelShare(2, symbol));
  }
  return out;
}

std::string OutcomeReport::Json(const OutcomeResult& result) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["spins"] = result.spins;
  nlohmann::ordered_json share = nlohmann::ordered_json::object();
  for (E_SlotEvent kind : kKinds) share[EnumToString(kind)] = result.KindShare(kind);
  json["share"] = std::move(share);
  nlohmann::ordered_json reels = nlohmann::ordered_json::array();
  const std::set<int> ids = SymbolIds(result);
  // The IDs come from all reels together, so every reel's object has the same keys, with 0 for a
  // symbol it lacks.
  for (int reel = 0; reel < 3; ++reel) {
    nlohmann::ordered_json shares = nlohmann::ordered_json::object();
    for (int symbol : ids) shares[std::to_string(symbol)] = result.ReelShare(reel, symbol);
    reels.push_back(std::move(shares));
  }
  json["reels"] = std::move(reels);
  return json.dump() + "\n";
}

}  // namespace SlotSim
