#include "game/core/UserDataRanges.h"

#include "engine/core/Log.h"
#include "game/core/EnumTable.h"
#include "game/core/UserData.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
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

}  // namespace

int UserDataRanges::BringIntoRange(UserData& record) {
  int changed = 0;
  changed += Clamp("DiceResultMultiplier", record.DiceResultMultiplier, 1, MAX_DICE_RESULT_MULTIPLIER);
  changed += Clamp("StarCount", record.StarCount, 1, INT_MAX);
  changed += Clamp("StarRewardPaidCount", record.StarRewardPaidCount, INT_MIN, record.StarCount);

  for (auto& [type, amount] : record.Inventory) {
    const double c = std::fabs(amount.coefficient);
    if (amount.coefficient == 0 || (c >= 0.01 && c < 1000)) continue;
    const LargeNumber normal(amount.coefficient, amount.magnitude);
    Warn("Inventory." + EnumToString(type),
         fmt::format("coefficient {} at magnitude {}", amount.coefficient, amount.magnitude),
         fmt::format("coefficient {} at magnitude {}", normal.coefficient, normal.magnitude));
    amount = normal;
    ++changed;
  }

  for (auto& [type, booster] : record.BoosterRecordMap) {
    if (!(booster.EndDate < booster.StartDate)) continue;
    Warn("BoosterRecordMap." + EnumToString(type) + ".StartDate", "after its end " + booster.EndDate.ToString("o"),
         "its end");
    booster.StartDate = booster.EndDate;
    ++changed;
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
