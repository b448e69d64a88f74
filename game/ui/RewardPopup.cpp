#include "game/ui/RewardPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/RewardData.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupPrefabs.h"

#include <string>

Item_Article& RewardPopup::NewRow() {
  const int index = static_cast<int>(rows.size());
  Item_Article& row = Item_Article::Build(*rewardList, "Reward_" + std::to_string(index),
                                          {static_cast<float>(index % 3 - 1) * 240.f, -static_cast<float>(index / 3) * 280.f});
  if (auto* fanfare = row.fanfare.TryGet()) fanfare->SetActive(true);
  row.GetGameObject().SetActive(false);
  rows.emplace_back(&row);
  return row;
}

void RewardPopup::AddReward(const GameData::RewardData& data) { NewRow().SetItem(data); }

void RewardPopup::AddReward(E_ItemType itemType, LargeNumber amount) { NewRow().SetItem(itemType, amount); }

void RewardPopup::ShowRewards() { ShowRewardsAsync().Forget(); }

eng::Task<void> RewardPopup::ShowRewardsAsync() {
  for (auto& ref : rows) {
    Item_Article* row = ref.TryGet();
    if (!row) continue;
    row->GetGameObject().SetActive(true);
    row->GetTransform().SetLocalScale(eng::Vector3(0.f));
    eng::Tween reveal = eng::Tweens::Scale(row->GetTransform(), 1.f, static_cast<float>(ROW_REVEAL_SECONDS)).SetUpdate(true);
    co_await reveal.AwaitCompletion();
  }
  co_await eng::Delay(AFTER_FLIGHT_SECONDS, eng::TimeKind::Unscaled);
  cardPackList.clear();
  for (auto& ref : rows) {
    Item_Article* row = ref.TryGet();
    if (!row) continue;
    const int type = static_cast<int>(row->ShownType());
    if (type > static_cast<int>(E_ItemType::CardPack_Start) && type < static_cast<int>(E_ItemType::CardPack_End)) {
      const std::int64_t count = row->ShownAmount().ToInt64();
      for (std::int64_t i = 0; i < count; ++i) cardPackList.push_back(row->ShownType());
    }
  }
  if (auto* close = closeButton.TryGet()) close->SetActive(true);
}

bool RewardPopup::IsCloseButtonShown() const {
  auto* close = closeButton.TryGet();
  return close && close->ActiveSelf();
}

void RewardPopup::OnClickClose() {
  if (!IsCloseButtonShown()) return;
  PopupRoot::OnClickClose();
}

eng::GameObject& RewardPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {860.f, 1000.f});
  PopupPrefabs::AddText(panel, "Title", {0.f, 420.f}, {760.f, 90.f});
  eng::RectTransform& list = eng::RectTransform::Create("Rewards", &panel);
  list.SetSizeDelta({760.f, 700.f});
  list.SetAnchoredPosition({0.f, 100.f});
  eng::Button& close = PopupPrefabs::AddButton(panel, "CloseButton", {0.f, -400.f}, {360.f, 120.f});
  close.GetGameObject().SetTag(PopupRoot::CLOSE_TAG);
  close.GetGameObject().SetActive(false);
  auto& popup = root.AddComponent<RewardPopup>();
  popup.closeButton = &close.GetGameObject();
  popup.rewardList = &list;
  return root;
}
