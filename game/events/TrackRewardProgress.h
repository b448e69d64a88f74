#pragma once
// The reward-track bar of one event's rules class: every track query of the bar forwards to
// `Rules` (Event_HarvestUtils, Event_RankUtils), which reads the current instance's record.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/events/EventRewardProgressBase.h"

#include <memory>
#include <utility>

template <class Rules>
class TrackRewardProgress : public EventRewardProgressBase {
 public:
  int GetRewardIndex() override { return Rules::GetRewardIndex(); }
  void SetRewardIndex(int idx) override { Rules::SetRewardIndex(idx); }
  StageList CheckRewardsWithoutSave() override {
    StageList list;
    for (auto& stage : Rules::CheckRewardsWithoutSave())
      list.push_back(std::make_shared<typename Rules::RewardStageData>(std::move(stage)));
    return list;
  }
  LargeNumber GetCurrentProgress(const LargeNumber& totalItemCount) override {
    return Rules::GetCurrentProgressAtIndex(totalItemCount, GetRewardIndex());
  }
  LargeNumber GetCurrentProgressAtIndex(const LargeNumber& totalItemCount, int rewardIdx) override {
    return Rules::GetCurrentProgressAtIndex(totalItemCount, rewardIdx);
  }
  int GetNeedCount() override { return Rules::GetNeedCountAtIndex(GetRewardIndex()); }
  int GetNeedCountAtIndex(int rewardIdx) override { return Rules::GetNeedCountAtIndex(rewardIdx); }
  RewardPtr GetRewardData() override { return Rules::GetRewardDataAtIndex(GetRewardIndex()); }

 protected:
  // A bar of type Bar named `name` under `parent`, with its widgets.
  template <class Bar>
  static Bar& BuildBar(eng::Transform& parent, const char* name, eng::Vector2 pos) {
    eng::RectTransform& root = eng::RectTransform::Create(name, &parent);
    root.SetSizeDelta({170.f, 40.f});
    root.SetAnchoredPosition(pos);
    auto& bar = root.GetGameObject().AddComponent<Bar>();
    BuildWidgets(bar, root);
    return bar;
  }
};
