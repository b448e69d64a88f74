/*
 * Repairs an already loaded save record in place, so that play starts from values it can handle.
 * BringIntoRange goes through the scalar fields, inventory, boosters, raid history and attacked
 * blocks in turn; a value out of range is replaced, reported through Warn with its old and new
 * form, and counted in the result. The order matters where one repair feeds another: StarCount is
 * settled before it caps StarRewardPaidCount, and a booster's start before its length is measured.
 * Nothing is saved here; the caller gets the count.
 */
#include "game/core/UserDataRanges.h"

#include "engine/core/Log.h"
#include "game/core/BoosterCustomDataKeys.h"
#include "game/core/ConfigKey.h"
#include "game/core/CoreLinks.h"
#include "game/core/EnumTable.h"
#include "game/core/UserData.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

void Warn(const std::string& field, const std::string& stored, const std::string& now) {
  eng::Log::Warning("[UserData] {0} in the save is out of range ({1}); it is now {2}", field, stored, now);
}

// Keeps [lowest, highest]; true when the value changed.
bool Clamp(const char* field, int& value, int lowest, int highest) {
  // std::clamp needs lowest <= highest. The one bound taken from the record, StarCount for
  // StarRewardPaidCount, has by then been raised to at least 1, so the rule holds.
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

// The configured most floors of a stage (the balancing's rule: a value that is not above 0 is
// unset), else its default.
int MaxStageFloors() {
  const CoreLinks* links = CoreLinks::TryGet();
  const std::string text =
      links && links->configText ? links->configText(GameData::ConfigKey::Balance_Stage_Max_Floor_Count) : "";
  int value = 0;
  // The whole text has to be one number: an empty text, trailing characters as in "40 floors", or
  // a value too large for an int all end at the default.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc() && end == text.data() + text.size() && value > 0) return value;
  return UserDataRanges::DEFAULT_MAX_STAGE_FLOORS;
}

// Keeps the attacked blocks a raid can have written: each index once, from 0 to the most floors
// of a stage plus the raid's reach (a raid aims past the blocks broken, at most all of them);
// true when the list changed.
bool BoundAttackedBlocks(std::vector<int>& attacked) {
  // Computed in long long because a configured count near INT_MAX would overflow an int here. With
  // the default of 50 floors the limit is 50 + 5 + 1 = 56, so indices 0 to 55 pass.
  const long long limit = static_cast<long long>(MaxStageFloors()) + UserDataRanges::RAID_BLOCK_REACH + 1;
  std::vector<int> kept;
  std::unordered_set<int> seen;
  for (int index : attacked)
    if (index >= 0 && index < limit && seen.insert(index).second) kept.push_back(index);
  if (kept.size() == attacked.size()) return false;
  Warn("StageRecord.AttackedBlockIndices", std::to_string(attacked.size()) + " indices",
       "the " + std::to_string(kept.size()) + " distinct ones from 0 to " + std::to_string(limit - 1));
  attacked = std::move(kept);
  return true;
}

}  // namespace

int UserDataRanges::BringIntoRange(UserData& record) {
  int changed = 0;
  changed += Clamp("DiceResultMultiplier", record.DiceResultMultiplier, 1, MAX_DICE_RESULT_MULTIPLIER);
  changed += Clamp("StarCount", record.StarCount, 1, INT_MAX);
  // INT_MIN as the lower bound leaves low and negative values alone; what counts here is the upper
  // bound.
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
    // Zero passes at whatever magnitude; otherwise a normal coefficient lies from 0.01 up to, but
    // not including, 1000.
    if (c == 0 || (c >= 0.01 && c < 1000)) continue;
    // The normal form's magnitude, which may lie beyond an int's range.
    double normalCoefficient = c;
    std::int64_t magnitude = amount.magnitude;
    // Each factor of 1000 is one step of magnitude: 2500000 at magnitude 1 becomes 2.5 at
    // magnitude 3, and 0.005 at magnitude 0 becomes 5 at magnitude -1. The loops serve to find the
    // magnitude; the scaled coefficient is not used further.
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
    // The first test keeps AddTicks below from passing MaxTicks. A start closer to MaxTicks than
    // the longest duration cannot have an end too far away, so no case is missed.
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
    // The oldest records stand at the front, so the front is erased. With 130 records 30 go, and a
    // seen count of 110 falls to 80, while one of 20 stops at 0.
    raids.erase(raids.begin(), raids.begin() + static_cast<std::ptrdiff_t>(dropped));
    Warn("BotAttackRecords", std::to_string(dropped + raids.size()) + " records",
         "the newest " + std::to_string(raids.size()));
    // The records seen in the history are the oldest: those dropped count off the seen ones.
    if (auto seen = record.CountRecordMap.find(E_RecordCountKeys::BotHistoryCheckedCount);
        seen != record.CountRecordMap.end() && seen->second > 0)
      seen->second = static_cast<int>(std::max<long long>(0, seen->second - static_cast<long long>(dropped)));
    ++changed;
  }
  changed += BoundAttackedBlocks(record.StageRecord.AttackedBlockIndices);
  return changed;
}
