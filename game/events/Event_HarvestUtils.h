#pragma once
// The harvest's rules: the staged reward track (Event_ProgressEventUtils) over the
// HarvestEventData rows of the slot's current harvest event, its growth rate
// (Event_Harvest_Reward_Growth_Rate, read on every use; 0 when missing) and the stage index saved
// as "RewardIdx" in the current instance's record. The currency is the item named by the event
// key. Without a current harvest event every operation logs and gives its neutral value; the
// check pays nothing outside the event's active window.
#include "game/core/LargeNumber.h"
#include "game/data/HarvestEventData.h"
#include "game/events/Event_ProgressEventUtils.h"

#include <memory>
#include <string>
#include <vector>

class Event_HarvestUtils {
 public:
  using Track = Event_ProgressEventUtils<GameData::HarvestEventData>;
  using RewardStageData = Track::RewardStageData;
  static constexpr const char* DebugPrefix = "Event_HarvestUtils";

  static float GrowthFactor();
  static std::string RewardIdxKey();

  static int GetRewardIndex();
  static void SetRewardIndex(int newRewardIdx);
  static std::vector<int> GetNeedCountList(const std::string& eventKey);
  static std::vector<int> GetRewardList(const std::string& eventKey);
  static int ApplyGrowthFactor(int originalValue, int rewardIdx, int listCount);
  static std::shared_ptr<GameData::RewardData> GetRewardData();
  static std::shared_ptr<GameData::RewardData> GetRewardDataAtIndex(int targetRewardIdx);
  static int GetNeedCount();
  static int GetNeedCountAtIndex(int targetRewardIdx);
  static LargeNumber GetAccumulatedNeedCount();
  static LargeNumber GetAccumulatedNeedCountAtIndex(int targetRewardIdx);
  static LargeNumber GetCurrentProgress(const LargeNumber& totalItemCount);
  static LargeNumber GetCurrentProgressAtIndex(const LargeNumber& totalItemCount, int targetRewardIdx);
  static std::vector<RewardStageData> CheckRewardsWithoutSave();
  static std::vector<RewardStageData> CheckAndCollectRewards();

  // The harvest rows in file order (empty while the table is not loaded).
  static const Track::RowList& Rows();
};
