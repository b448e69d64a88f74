/*
 * Formats a finished PayoutResult as aligned text or as one JSON object. Both forms take their
 * averages, rates and speed from the same helpers, so a quantity added to a helper shows up in
 * both. Nothing is stored here: each figure is computed from the sums in the result. The coin
 * figures stay at zero until the caller sets coinUnit, which a simulation run leaves at its
 * default.
 */
#include "app/slot-sim/PayoutReport.h"

#include "game/core/EnumTable.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace SlotSim {

namespace {

// Sets the order of the kinds in both reports. A kind missing from this list is not printed, even
// if the result counted it.
constexpr E_SlotEvent kKinds[] = {E_SlotEvent::One, E_SlotEvent::Double, E_SlotEvent::Jackpot};

struct Quantity {
  const char* name;
  double mean;
  double stderr_;
};

// Coins are coin multipliers times a constant, so the standard error scales by the same factor: a
// mean of 2 with error 0.1 at 50 coins per multiplier gives 100 and 5.
std::vector<Quantity> Quantities(const PayoutResult& r) {
  return {
      {"dice", r.Mean(r.dice), r.StdErr(r.dice, r.dice2)},
      {"shields", r.Mean(r.shields), r.StdErr(r.shields, r.shields2)},
      {"coin_multipliers", r.Mean(r.coinMultipliers), r.StdErr(r.coinMultipliers, r.coinMultipliers2)},
      {"coins", r.Mean(r.coinMultipliers) * r.coinUnit, r.StdErr(r.coinMultipliers, r.coinMultipliers2) * r.coinUnit},
      {"event_items", r.Mean(r.eventItems), r.StdErr(r.eventItems, r.eventItems2)}};
}

std::vector<std::pair<const char*, double>> Rates(const PayoutResult& r) {
  return {{"attack", r.Rate(r.attack)},
          {"steal", r.Rate(r.steal)},
          {"all_match", r.Rate(r.allMatch)},
          {"nothing", r.Rate(r.nothing)}};
}

// 10000000 spins in 2 seconds on 4 threads give 1250000. An unmeasured time of 0 gives 0 instead
// of a division by zero.
double PerCore(const PayoutResult& r) {
  return r.seconds > 0 ? static_cast<double>(r.spins) / r.seconds / static_cast<double>(r.threads) : 0.0;
}

}  // namespace

std::string PayoutReport::Table(const PayoutResult& r) {
  std::string out =
      fmt::format("spins: {}\nthreads: {}\nmultiplier: {}\nseconds: {:.3f}\nspins per second per core: {:.0f}\n\n",
                  r.spins, r.threads, r.multiplier, r.seconds, PerCore(r));
  out += fmt::format("{:<8} {:>8}\n", "kind", "share");
  for (E_SlotEvent kind : kKinds)
    out += fmt::format("{:<8} {:>7.2f}%\n", EnumToString(kind), 100.0 * r.KindShare(kind));
  out += fmt::format("\n{:<18} {:>14} {:>12}\n", "per spin", "mean", "stderr");
  for (const Quantity& q : Quantities(r)) out += fmt::format("{:<18} {:>14.4f} {:>12.4f}\n", q.name, q.mean, q.stderr_);
  out += fmt::format("\n{:<18} {:>8}\n", "rate", "share");
  for (const auto& [name, rate] : Rates(r)) out += fmt::format("{:<18} {:>7.3f}%\n", name, 100.0 * rate);
  out +=
      fmt::format("\nrefused forcings: {}\nrtp: {:.3f}% (stderr {:.3f})\n", r.refused, r.RtpPercent(), r.RtpStdErr());
  return out;
}

std::string PayoutReport::Json(const PayoutResult& r) {
  // The ordered type keeps keys in insertion order, so the output follows the order of the
  // statements below.
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["spins"] = r.spins;
  json["seconds"] = r.seconds;
  json["spins_per_second_per_core"] = PerCore(r);
  nlohmann::ordered_json share = nlohmann::ordered_json::object();
  // Shares and rates go out as fractions from 0 to 1 here, while Table prints them as percentages.
  for (E_SlotEvent kind : kKinds) share[EnumToString(kind)] = r.KindShare(kind);
  json["share"] = std::move(share);
  nlohmann::ordered_json mean = nlohmann::ordered_json::object(), err = nlohmann::ordered_json::object();
  for (const Quantity& q : Quantities(r)) {
    mean[q.name] = q.mean;
    err[q.name] = q.stderr_;
  }
  json["mean"] = std::move(mean);
  json["stderr"] = std::move(err);
  nlohmann::ordered_json rate = nlohmann::ordered_json::object();
  for (const auto& [name, value] : Rates(r)) rate[name] = value;
  json["rate"] = std::move(rate);
  json["refused"] = r.refused;
  json["rtp_percent"] = r.RtpPercent();
  json["rtp_stderr"] = r.RtpStdErr();
  return json.dump() + "\n";
}

}  // namespace SlotSim
