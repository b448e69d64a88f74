/*
 * Collects jackpot wins into a spin's record and converts the record to text and JSON.
 */
#include "game/slot/kestrom/StatisticData.h"

#include "engine/time/NumberFormat.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace Kestrom {

void StatisticData::AddJackPotWins(const std::vector<eng::Ref<JackPot>>& winJPs) {
  for (const auto& ref : winJPs) {
    const JackPot* jp = ref.TryGet();
    // Jackpots that no longer exist are skipped, so jpWins can be shorter than winJPs.
    if (!jp) continue;
    // The amount cut to 32 bits as the win record holds it.
    const int pay = static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(jp->Amount())));
    // For example, an amount of 4294967301 (2^32 + 5) is recorded as 5.
    jpWins.emplace_back(jp->WinSymbols, 0, pay, 0, 0, nullptr);
  }
}

std::string StatisticData::ToString() const {
  return "Bet: " + eng::FormatNumber(bet, "G") + "; Win Coins: " + eng::FormatNumber(winCoins, "G");
}

void to_json(nlohmann::json& j, const StatisticData& d) {
  j = nlohmann::json{{"bet", d.bet}, {"winCoins", d.winCoins}, {"isFreeSpin", d.isFreeSpin}};
}

void from_json(const nlohmann::json& j, StatisticData& d) {
  // Resetting first gives absent keys their defaults and drops wins held from before.
  d = StatisticData();
  // Without this test, find on an array or number would match nothing and yield a default record.
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a statistic record is an object", &j);
  if (auto it = j.find("bet"); it != j.end()) d.bet = it->get<double>();
  if (auto it = j.find("winCoins"); it != j.end()) d.winCoins = it->get<double>();
  if (auto it = j.find("isFreeSpin"); it != j.end()) d.isFreeSpin = it->get<bool>();
}

}  // namespace Kestrom
