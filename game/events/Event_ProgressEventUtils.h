/*
 * Turns a total item count and a stage index into progress, rewards and a list of crossed stages.
 * GetEventDataList picks the rows for both the needs and the reward ids, so the same position in
 * the two lists belongs to the same row. CheckRewardsWithoutSave walks on from the start index and
 * returns one entry per crossed stage, leaving the record untouched, so a repeated call finds the
 * same stages again. CheckAndCollectRewards runs that walk and then moves the index on through
 * SetRewardIndex, which also asks for a save.
 */
#pragma once
// The staged reward track of an event, over the rows of one table (HarvestEventData,
// RankEventData): the rows of the event's key, else all rows of "default" (never a mix), form
// the stage list of n rows. Stage i uses row i mod n in pass i div n; from the second pass on
// its need and reward amount grow to value x (1 + pass x growth), in single precision, truncated.
// The track keeps no state: the only stored value is the index of the next stage to cross, an
// int in the event record's custom data. Missing rows, rewards or records are logged and give
// neutral values (empty list, 0, none); nothing throws for them. A need below 1 (refused by the
// table load) ends a check with an error instead of looping.
#include "engine/core/Log.h"
#include "game/core/E_ItemType.h"
#include "game/core/EventRecord.h"
#include "game/core/LargeNumber.h"
#include "game/core/UserDataSystem.h"
#include "game/data/RewardData.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One crossed stage: what it paid, what the bar shows next, and the check it came from.
class IRewardStageData {
 public:
  // RewardStageData is nested in the template, so each row type has a class of its own. This base
  // lets the same code read a stage of any track.
  virtual ~IRewardStageData() = default;
  virtual const std::shared_ptr<GameData::RewardData>& GetCurrentReward() const = 0;
  virtual const std::shared_ptr<GameData::RewardData>& GetNextReward() const = 0;
  virtual int GetStageNeedCount() const = 0;
  virtual const LargeNumber& GetTotalItemCount() const = 0;
  virtual int GetRewardIdxBefore() const = 0;
  virtual int GetRewardIdxAfter() const = 0;
};

template <class T>
class Event_ProgressEventUtils {
 public:
  static constexpr const char* DefaultEventKey = "default";
  using RowList = std::vector<std::shared_ptr<T>>;
  using RewardPtr = std::shared_ptr<GameData::RewardData>;

  class RewardStageData final : public IRewardStageData {
   public:
    // Both rewards are built anew for the entry. The next reward of one entry and the current
    // reward of the following one have equal contents but are separate objects.
    RewardPtr CurrentReward;
    RewardPtr NextReward;
    // The need after growth, the very number the check compared with the progress.
    int StageNeedCount = 0;
    // The total given to the check, not what is left after this stage, so the entries of one check
    // share the same value.
    LargeNumber TotalItemCount;
    // The index of the crossed stage itself; RewardIdxAfter is one more. Crossing two stages from
    // index 4 gives the pairs 4 to 5 and 5 to 6.
    int RewardIdxBefore = 0;
    int RewardIdxAfter = 0;

    const RewardPtr& GetCurrentReward() const override { return CurrentReward; }
    const RewardPtr& GetNextReward() const override { return NextReward; }
    int GetStageNeedCount() const override { return StageNeedCount; }
    const LargeNumber& GetTotalItemCount() const override { return TotalItemCount; }
    int GetRewardIdxBefore() const override { return RewardIdxBefore; }
    int GetRewardIdxAfter() const override { return RewardIdxAfter; }
  };

  template <class Selector>
  static auto GetEventDataList(const RowList& sourceList, const std::string& eventKey, Selector selector,
                               const std::string& debugPrefix) {
    using V = std::decay_t<std::invoke_result_t<Selector&, const T&>>;
    // V is the selector's result without reference or const, so the list holds copies of the
    // values and does not depend on the rows afterwards.
    std::vector<V> values;
    for (const auto& row : sourceList)
      if (row && row->event_key == eventKey) values.push_back(selector(*row));
    // The fallback runs only if the key matched nothing. One row of the event's own is enough to
    // hide the default rows: with one own row and five default rows the stage list has length 1.
    if (values.empty())
      for (const auto& row : sourceList)
        if (row && row->event_key == DefaultEventKey) values.push_back(selector(*row));
    // Callers that need a non-empty list log their own error as well, so one missing event can
    // leave two messages.
    if (values.empty()) eng::Log::Error("[" + debugPrefix + "] No event data found for eventKey: " + eventKey);
    return values;
  }

  static std::vector<int> GetNeedCountList(const RowList& sourceList, const std::string& eventKey,
                                           const std::string& debugPrefix) {
    // The list keeps the order of the table rows, and that order is the order of the stages.
    return GetEventDataList(
        sourceList, eventKey, [](const T& row) { return row.need_count; }, debugPrefix);
  }
  static std::vector<int> GetRewardList(const RowList& sourceList, const std::string& eventKey,
                                        const std::string& debugPrefix) {
    return GetEventDataList(
        sourceList, eventKey, [](const T& row) { return row.reward_idx; }, debugPrefix);
  }

  // With 5 rows and a growth of 0.5, index 4 is in pass 0 and keeps the value 15. Index 7 is in
  // pass 1 and gives 1.5 x 15 = 22.5, cut to 22.
  static int ApplyGrowthFactor(int originalValue, int rewardIdx, int listCount, float growthFactor) {
    // Guards the division below against an empty stage list.
    if (listCount == 0) return originalValue;
    const int pass = rewardIdx / listCount;
    // Also covers negative indexes: the division truncates toward zero, so with 5 rows -3 gives
    // pass 0 and -7 gives pass -1, and both leave the value unchanged.
    if (pass < 1) return originalValue;
    const float grown = (static_cast<float>(pass) * growthFactor + 1.0f) * static_cast<float>(originalValue);
    return static_cast<int>(grown);
  }

  static int GetRewardIndex(const EventRecord* eventRecord, const std::string& rewardIdxKey,
                            const std::string& debugPrefix) {
    if (!eventRecord) {
      eng::Log::Error("[" + debugPrefix + "] Event record is null");
      return 0;
    }
    // A record without the key reads as 0, so a new event instance starts at the first stage.
    return eventRecord->Get<int>(rewardIdxKey, 0);
  }

  static void SetRewardIndex(EventRecord* eventRecord, const std::string& rewardIdxKey, int newRewardIdx,
                             const std::string& debugPrefix) {
    if (!eventRecord) {
      eng::Log::Error("[" + debugPrefix + "] Event record is null");
      return;
    }
    // Read before the write below, because the log line reports both the old and the new index.
    const int old = GetRewardIndex(eventRecord, rewardIdxKey, debugPrefix);
    eventRecord->Set(rewardIdxKey, newRewardIdx);
    // Without a user data system the record still holds the new index in memory, but no save is
    // requested.
    if (UserDataSystem* uds = UserDataSystem::TryCurrent()) uds->Save(false);
    eng::Log::Info("[{0}] SetRewardIndex executed! {1} -> {2}", debugPrefix, old, newRewardIdx);
  }

  static RewardPtr GetRewardDataAtIndex(const RowList& sourceList, const std::string& eventKey, int targetRewardIdx,
                                        float growthFactor, const std::string& debugPrefix) {
    const std::vector<int> list = GetRewardList(sourceList, eventKey, debugPrefix);
    if (list.empty()) {
      eng::Log::Error("[" + debugPrefix + "] Reward list is empty");
      return nullptr;
    }
    const int n = static_cast<int>(list.size());
    // The index wraps around the list: with 5 rows, index 7 takes the id of row 2. The growth
    // below uses the unwrapped index, since it needs the pass.
    const int id = list[static_cast<size_t>(Mod(targetRewardIdx, n))];
    const auto& map = GameData::RewardData::RewardDataMap;
    if (!map || !map->Contains(id)) {
      eng::Log::Error("[{0}] Reward data not found for index: {1}", debugPrefix, id);
      return nullptr;
    }
    const GameData::RewardData& row = *map->at(id);
    // A fresh object is filled because the amount changes with the pass. Writing the grown amount
    // into the table's row would alter it for later readers and compound the growth on each call.
    // Only the four fields below are copied, so a field added to RewardData that matters here
    // needs its own line.
    auto reward = std::make_shared<GameData::RewardData>();
    reward->index = row.index;
    reward->type = row.type;
    reward->custom_data = row.custom_data;
    reward->amount = ApplyGrowthFactor(row.amount, targetRewardIdx, n, growthFactor);
    // Only a warning: the reward is still returned, so the stage counts as crossed.
    if (reward->type == E_ItemType::Booster && reward->custom_data.empty())
      eng::Log::Warning(
          "[{0}] ⚠️ Booster reward has empty custom_data! RewardIdx={1}, OriginalIndex={2}, "
          "OriginalCustomData='{3}'",
          debugPrefix, id, row.index, row.custom_data);
    return reward;
  }

  static int GetNeedCountAtIndex(const RowList& sourceList, const std::string& eventKey, int targetRewardIdx,
                                 float growthFactor, const std::string& debugPrefix) {
    const std::vector<int> list = GetNeedCountList(sourceList, eventKey, debugPrefix);
    if (list.empty()) {
      eng::Log::Error("[" + debugPrefix + "] Need count list is empty");
      return 0;
    }
    const int n = static_cast<int>(list.size());
    return ApplyGrowthFactor(list[static_cast<size_t>(Mod(targetRewardIdx, n))], targetRewardIdx, n, growthFactor);
  }

  static LargeNumber GetAccumulatedNeedCountAtIndex(const RowList& sourceList, const std::string& eventKey,
                                                    int targetRewardIdx, float growthFactor,
                                                    const std::string& debugPrefix) {
    const std::vector<int> list = GetNeedCountList(sourceList, eventKey, debugPrefix);
    if (list.empty()) {
      eng::Log::Error("[" + debugPrefix + "] Need count list is empty");
      return LargeNumber::Zero();
    }
    return Accumulated(list, targetRewardIdx, growthFactor);
  }

  static LargeNumber GetCurrentProgressAtIndex(const RowList& sourceList, const std::string& eventKey,
                                               const LargeNumber& totalItemCount, int targetRewardIdx,
                                               float growthFactor, const std::string& debugPrefix) {
    // With needs 10, 20, 30, a total of 35 and index 2, the earlier stages take 30 and the
    // progress is 5. If no rows are found, the subtracted sum is zero and the result is the whole
    // total.
    const LargeNumber progress = totalItemCount - GetAccumulatedNeedCountAtIndex(sourceList, eventKey, targetRewardIdx,
                                                                                 growthFactor, debugPrefix);
    // An index ahead of the total would give a negative number: in the same example index 3 gives
    // 35 - 60 = -25, shown as 0.
    return progress < LargeNumber::Zero() ? LargeNumber::Zero() : progress;
  }

  static std::vector<RewardStageData> CheckRewardsWithoutSave(const RowList& sourceList, const std::string& eventKey,
                                                              const LargeNumber& totalItems, int startRewardIdx,
                                                              float growthFactor, const std::string& debugPrefix) {
    std::vector<RewardStageData> result;
    const std::vector<int> needs = GetNeedCountList(sourceList, eventKey, debugPrefix);
    if (needs.empty()) {
      eng::Log::Error("[" + debugPrefix + "] Need count list is empty");
      return result;
    }
    eng::Log::Info("[{0}] CheckRewardsWithoutSave started! TotalItems={1}, StartRewardIdx={2}", debugPrefix,
                   totalItems.ToString(), startRewardIdx);
    const int n = static_cast<int>(needs.size());
    // Summed once for the start index and then extended by each crossed stage at the end of the
    // loop, so it must stay in step with idx.
    LargeNumber accumulated = Accumulated(needs, startRewardIdx, growthFactor);
    // With needs 10, 20, 30, a total of 35 and start 0, the progress is 35, then 25, then 5. The
    // first two stages are crossed, and the third ends the loop because 5 is below 30.
    for (int idx = startRewardIdx;; ++idx) {
      const LargeNumber progress = totalItems - accumulated;
      const int need = ApplyGrowthFactor(needs[static_cast<size_t>(Mod(idx, n))], idx, n, growthFactor);
      eng::Log::Info(
          "[{0}] CheckRewardsWithoutSave loop: CheckingIdx={1}, Accumulated={2}, Progress={3}, NeedCount={4}",
          debugPrefix, idx, accumulated.ToString(), progress.ToString(), need);
      // This tests the need after growth, so a negative growth rate can end the check too: a need
      // of 1 with a rate of -0.5 becomes 0 in pass 1.
      if (need < 1) {
        eng::Log::Error("[{0}] Need count {1} of stage {2} is below 1: the check ends", debugPrefix, need, idx);
        break;
      }
      // A need met exactly counts as crossed: progress 10 against need 10 goes on.
      if (progress < LargeNumber(need)) {
        eng::Log::Info("[" + debugPrefix + "] CheckRewardsWithoutSave loop ended (not enough progress)");
        break;
      }
      RewardPtr current = GetRewardDataAtIndex(sourceList, eventKey, idx, growthFactor, debugPrefix);
      RewardPtr next = GetRewardDataAtIndex(sourceList, eventKey, idx + 1, growthFactor, debugPrefix);
      // A missing reward for this stage or for the one after it ends the walk before the stage is
      // recorded. The stages found earlier stay in the result, and the index cannot move past the
      // broken one.
      if (!current || !next) {
        eng::Log::Error("[" + debugPrefix + "] Cannot get reward data");
        break;
      }
      // Must come before the moves below, which leave current and next empty.
      eng::Log::Info("[{0}] Reward detected! Current: {1}, Next: {2}, RewardIdx: {3} -> {4}", debugPrefix,
                     EnumToString(current->type), EnumToString(next->type), idx, idx + 1);
      RewardStageData stage;
      stage.CurrentReward = std::move(current);
      stage.NextReward = std::move(next);
      stage.StageNeedCount = need;
      stage.TotalItemCount = totalItems;
      stage.RewardIdxBefore = idx;
      stage.RewardIdxAfter = idx + 1;
      result.push_back(std::move(stage));
      accumulated = accumulated + LargeNumber(need);
    }
    eng::Log::Info("[{0}] CheckRewardsWithoutSave finished! Total {1} rewards detected (not saved yet)", debugPrefix,
                   result.size());
    return result;
  }

  static std::vector<RewardStageData> CheckAndCollectRewards(const RowList& sourceList, const std::string& eventKey,
                                                             const LargeNumber& totalItems, EventRecord* eventRecord,
                                                             const std::string& rewardIdxKey, int startRewardIdx,
                                                             float growthFactor, const std::string& debugPrefix) {
    std::vector<RewardStageData> list =
        CheckRewardsWithoutSave(sourceList, eventKey, totalItems, startRewardIdx, growthFactor, debugPrefix);
    const int count = static_cast<int>(list.size());
    // With nothing crossed the record is not written and no save is requested.
    if (count >= 1) {
      // The walk has no gaps, so start plus count equals RewardIdxAfter of the last entry.
      SetRewardIndex(eventRecord, rewardIdxKey, startRewardIdx + count, debugPrefix);
      eng::Log::Info("[{0}] Total {1} rewards collected. RewardIdx: {2} -> {3}", debugPrefix, count, startRewardIdx,
                     startRewardIdx + count);
    }
    return list;
  }

 private:
  // i mod n for any i (a negative saved index reads as its stage in the list).
  static int Mod(int i, int n) { return ((i % n) + n) % n; }

  // Adds the grown needs of stages 0 up to, but not including, the target; a target of 0 or less
  // gives zero. Needs 10 and 20 with growth 0.5 and target 3 give 10 + 20 + 15 = 45. The work
  // grows with the index, as each call sums from stage 0.
  static LargeNumber Accumulated(const std::vector<int>& needs, int targetRewardIdx, float growthFactor) {
    const int n = static_cast<int>(needs.size());
    LargeNumber sum = LargeNumber::Zero();
    for (int k = 0; k < targetRewardIdx; ++k)
      sum = sum + LargeNumber(ApplyGrowthFactor(needs[static_cast<size_t>(k % n)], k, n, growthFactor));
    return sum;
  }
};
