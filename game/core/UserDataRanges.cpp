#include "game/core/UserDataRanges.h"

#include "engine/core/Log.h"
#include "game/core/BoosterCustomDataKeys.h"
#include "game/core/EnumTable.h"
#include "game/core/UserData.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Warn(const std::string& field, const std::string& stored, const std::string& now) {
  eng::Log::Warning("[UserData] {0} in the save is out of range ({1}); it is now {2}", field, stored, now);
}

// Keeps [lowest, highest]; true when the value changed.
bool Clamp(const char* field, int& value, int lowest, int highest) {
  const int in = std::clamp(value, lowest, highest);
  if (in == value) return false;
  Warn(field, std::to_string(value), std::to_string(in));
  value = in;
  return true;
}

bool IsKnownBoosterKey(const std::string& key) {
  return std::find(BoosterCustomDataKeys::ALL.begin(), BoosterCustomDataKeys::ALL.end(), key) !=
         BoosterCustomDataKeys::ALL.end();
}

}  // namespace

int UserDataRanges::BringIntoRange(UserData& record) {
  int changed = 0;
  changed += Clamp("DiceResultMultiplier", record.DiceResultMultiplier, 1, MAX_DICE_RESULT_MULTIPLIER);
  changed += Clamp("StarCount", record.StarCount, 1, INT_MAX);
  changed += Clamp("StarRewardPaidCount", record.StarRewardPaidCount, INT_MIN, record.StarCount);

  for (auto& [type, amount] : record.Inventory) {
    auto shown = [](const LargeNumber& n) { return fmt::format("coefficient {} at magnitude {}", n.coefficient, n.magnitude); };
    if (amount.coefficient < 0) {  // no play takes more than there is
      Warn("Inventory." + EnumToString(type), shown(amount), "0");
      amount = LargeNumber();
      ++changed;
      continue;
    }
    const double c = amount.coefficient;
    if (c == 0 || (c >= 0.01 && c < 1000)) continue;
    // The normal form's magnitude, which may lie beyond an int's range.
    double normalCoefficient = c;
    std::int64_t magnitude = amount.magnitude;
    for (; normalCoefficient >= 1000; normalCoefficient /= 1000) ++magnitude;
    for (; normalCoefficient < 0.01; normalCoefficient *= 1000) --magnitude;
    const LargeNumber normal = magnitude > INT_MAX   ? LargeNumber(LARGEST_AMOUNT_COEFFICIENT, INT_MAX)
                               : magnitude < INT_MIN ? LargeNumber()
                                                     : LargeNumber(amount.coefficient, amount.magnitude);
    Warn("Inventory." + EnumToString(type), shown(amount), shown(normal));
    amount = normal;
    ++changed;
  }

  for (auto& [type, booster] : record.BoosterRecordMap) {
    const std::string field = "BoosterRecordMap." + EnumToString(type);
    if (booster.BoostType != type) {
      Warn(field + ".BoostType", EnumToString(booster.BoostType), EnumToString(type));
      booster.BoostType = type;
      ++changed;
    }
    if (booster.EndDate < booster.StartDate) {
      Warn(field + ".StartDate", "after its end " + booster.EndDate.ToString("o"), "its end");
      booster.StartDate = booster.EndDate;
      ++changed;
    }
    constexpr std::int64_t kLongest = MAX_BOOSTER_MINUTES * eng::TimeSpan::TicksPerMinute;
    if (booster.StartDate.Ticks() <= eng::DateTime::MaxTicks - kLongest &&
        booster.EndDate.Ticks() - booster.StartDate.Ticks() > kLongest) {
      const eng::DateTime end = booster.StartDate.AddTicks(kLongest);
      Warn(field + ".EndDate", booster.EndDate.ToString("o"), end.ToString("o"));
      booster.EndDate = end;
      ++changed;
    }
    auto& custom = booster.CustomData;
    if (std::any_of(custom.begin(), custom.end(), [](const auto& entry) { return !IsKnownBoosterKey(entry.first); })) {
      const size_t stored = custom.size();
      std::erase_if(custom, [](const auto& entry) { return !IsKnownBoosterKey(entry.first); });
      Warn(field + ".CustomData", fmt::format("{} entries", stored),
           fmt::format("the {} entries the game knows", custom.size()));
      ++changed;
    }
  }

  auto& raids = record.BotAttackRecords;
  if (raids.size() > static_cast<size_t>(MAX_BOT_ATTACK_RECORDS)) {
    const size_t dropped = raids.size() - static_cast<size_t>(MAX_BOT_ATTACK_RECORDS);
    raids.erase(raids.begin(), raids.begin() + static_cast<std::ptrdiff_t>(dropped));
    Warn("BotAttackRecords", std::to_string(dropped + raids.size()) + " records",
         "the newest " + std::to_string(raids.size()));
    // The records seen in the history are the oldest: those dropped count off the seen ones.
    if (auto seen = record.CountRecordMap.find(E_RecordCountKeys::BotHistoryCheckedCount);
        seen != record.CountRecordMap.end() && seen->second > 0)
      seen->second = static_cast<int>(std::max<long long>(0, seen->second - static_cast<long long>(dropped)));
    ++changed;
  }
  return changed;
}
