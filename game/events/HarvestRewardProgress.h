#pragma once
// The harvest button's reward-track bar: the current harvest event's currency (the abstract
// Event_Harvest, resolved by the item store) over Event_HarvestUtils' track.
#include "engine/core/Math.h"
#include "game/events/EventRewardProgressBase.h"

class HarvestRewardProgress final : public EventRewardProgressBase {
 public:
  static constexpr const char* NAME = "RewardProgress";

  E_EventType GetEventType() const override { return E_EventType::Event_Harvest; }
  E_ItemType GetItemType() const override { return E_ItemType::Event_Harvest; }
  int GetRewardIndex() override;
  void SetRewardIndex(int idx) override;
  StageList CheckRewardsWithoutSave() override;
  LargeNumber GetCurrentProgress(const LargeNumber& totalItemCount) override;
  LargeNumber GetCurrentProgressAtIndex(const LargeNumber& totalItemCount, int rewardIdx) override;
  int GetNeedCount() override;
  int GetNeedCountAtIndex(int rewardIdx) override;
  RewardPtr GetRewardData() override;
  std::string GetDebugPrefix() const override { return "HarvestRewardProgress"; }

  // "RewardProgress" under `parent` with its widgets.
  static HarvestRewardProgress& Build(eng::Transform& parent, eng::Vector2 pos);
};
