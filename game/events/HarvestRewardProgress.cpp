#include "game/events/HarvestRewardProgress.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/events/Event_HarvestUtils.h"

int HarvestRewardProgress::GetRewardIndex() { return Event_HarvestUtils::GetRewardIndex(); }

void HarvestRewardProgress::SetRewardIndex(int idx) { Event_HarvestUtils::SetRewardIndex(idx); }

EventRewardProgressBase::StageList HarvestRewardProgress::CheckRewardsWithoutSave() {
  StageList list;
  for (auto& stage : Event_HarvestUtils::CheckRewardsWithoutSave())
    list.push_back(std::make_shared<Event_HarvestUtils::RewardStageData>(std::move(stage)));
  return list;
}

LargeNumber HarvestRewardProgress::GetCurrentProgress(const LargeNumber& totalItemCount) {
  return Event_HarvestUtils::GetCurrentProgressAtIndex(totalItemCount, GetRewardIndex());
}

LargeNumber HarvestRewardProgress::GetCurrentProgressAtIndex(const LargeNumber& totalItemCount, int rewardIdx) {
  return Event_HarvestUtils::GetCurrentProgressAtIndex(totalItemCount, rewardIdx);
}

int HarvestRewardProgress::GetNeedCount() { return Event_HarvestUtils::GetNeedCountAtIndex(GetRewardIndex()); }

int HarvestRewardProgress::GetNeedCountAtIndex(int rewardIdx) {
  return Event_HarvestUtils::GetNeedCountAtIndex(rewardIdx);
}

EventRewardProgressBase::RewardPtr HarvestRewardProgress::GetRewardData() {
  return Event_HarvestUtils::GetRewardDataAtIndex(GetRewardIndex());
}

HarvestRewardProgress& HarvestRewardProgress::Build(eng::Transform& parent, eng::Vector2 pos) {
  eng::RectTransform& root = eng::RectTransform::Create(NAME, &parent);
  root.SetSizeDelta({220.f, 50.f});
  root.SetAnchoredPosition(pos);
  auto& bar = root.GetGameObject().AddComponent<HarvestRewardProgress>();
  BuildWidgets(bar, root);
  return bar;
}
