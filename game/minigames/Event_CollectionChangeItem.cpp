/*
 * Shows one exchange offer and carries it out. SetIdx reads the offer's rewards and cost from the
 * configuration, fills the reward slots and decides whether the button can be pressed.
 * OnClickExchange checks everything again, takes the points, grants the rewards and ends with the
 * callback that SetIdx stored. Both rely on IsValidOffer, so an offer that is only half set up
 * cannot be exchanged.
 */
#include "game/minigames/Event_CollectionChangeItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UserDataSystem.h"
#include "game/data/ConfigHelper.h"
#include "game/data/RewardData.h"
#include "game/events/EventHelper.h"
#include "game/minigames/Event_CollectionUtils.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"

#include <fmt/format.h>

namespace {

// Returns null both when the reward table is not loaded and when it has no such row; callers treat
// the two alike.
std::shared_ptr<GameData::RewardData> FindReward(int index) {
  const auto& rows = GameData::RewardData::RewardDataMap;
  if (!rows) return nullptr;
  auto it = rows->find(index);
  return it == rows->end() ? nullptr : it->second;
}

}  // namespace

bool Event_CollectionChangeItem::IsValidOffer() const {
  if (cost < 1 || rewards.empty()) return false;
  for (int index : rewards)
    if (!FindReward(index)) return false;
  return true;
}

void Event_CollectionChangeItem::SetIdx(int idx, std::function<void()> cb) {
  onRefreshCallback = std::move(cb);
  GameData::ConfigKey key{};
  if (GameData::ConfigHelper::TryConvertStringToConfigKey(fmt::format("Event_Collection_Change_Reward_{0}", idx),
                                                          key)) {
    // The rewards have to be read before the cost, because the button's state below comes from
    // IsValidOffer, which looks at both.
    rewards = GameData::ConfigHelper::GetValueAsListInt(key);
    // The loop runs over the slots, not the rewards, so slots left over are hidden: with two
    // rewards the third slot goes off. A reward without a row hides its slot as well.
    for (size_t i = 0; i < rewardList.size(); ++i) {
      Item_Article* slot = rewardList[i].TryGet();
      if (!slot) continue;
      std::shared_ptr<GameData::RewardData> row = i < rewards.size() ? FindReward(rewards[i]) : nullptr;
      slot->GetGameObject().SetActive(row != nullptr);
      if (row) slot->SetItem(*row);
    }
  }
  if (GameData::ConfigHelper::TryConvertStringToConfigKey(fmt::format("Event_Collection_Change_Cost_{0}", idx), key)) {
    cost = GameData::ConfigHelper::GetValueAsInt(key);
    if (eng::Text* text = costText.TryGet()) text->SetText(std::to_string(cost));
    if (eng::Button* button = exchangeButton.TryGet())
      button->SetInteractable(IsValidOffer() && Event_CollectionUtils::GetDuplicatedCardCount() >= cost);
  }
}

void Event_CollectionChangeItem::OnClickExchange() {
  try {
    if (!IsValidOffer()) {
      eng::Log::Warning("[Event_CollectionChangeItem] The offer costing {0} is not set up; nothing is exchanged", cost);
      return;
    }
    // The button's state dates from SetIdx, so the points are counted again at the tap.
    if (Event_CollectionUtils::GetDuplicatedCardCount() < cost) return;
    const std::string key = Event_CollectionUtils::GetCurrentEventKey();
    // This check stands before the subtraction, so without an event record neither points nor
    // rewards change.
    if (key.empty() || !EventHelper::GetEventRecord(key)) {
      eng::Log::Error("[Event_CollectionUtils] Event record not found: " + key);
      return;
    }
    Event_CollectionUtils::SubDuplicatedCardCount(cost);
    std::vector<GameData::RewardData> shown;
    for (int index : rewards) {
      // FindReward can be dereferenced here because IsValidOffer has just found a row for every
      // index.
      shown.push_back(*FindReward(index));
      UserDataSystem::Current().AddItem(index);
    }
    PopupManager::Instance()->ShowRewardPopup(shown);
    // The callback comes last because it closes the popup this offer belongs to; the rewards are
    // granted and their popup requested by then.
    if (onRefreshCallback) onRefreshCallback();
  } catch (...) {
    eng::LogFailure("[Event_CollectionChangeItem] The exchange failed: ");
  }
}

Event_CollectionChangeItem& Event_CollectionChangeItem::Build(eng::Transform& parent, const std::string& name,
                                                              eng::Vector2 pos) {
  eng::Image& back = PopupPrefabs::AddImage(parent, name, pos, {720.f, 200.f});
  back.SetColor(eng::Color(0.9f, 0.84f, 0.72f, 1.f));
  eng::Transform& root = back.GetTransform();
  auto& item = back.GetGameObject().AddComponent<Event_CollectionChangeItem>();
  for (int i = 0; i < 3; ++i) {
    // The slots' centres lie at -265, -115 and 35. The button spans 110 to 330, so a fourth slot
    // at 185 would run into it.
    Item_Article& reward =
        Item_Article::Build(root, fmt::format("Reward_{0}", i), {-265.f + static_cast<float>(i) * 150.f, 0.f});
    reward.GetTransform().SetLocalScale(eng::Vector3(0.66f));
    // The amount reads at the popup's text size, not at the shrunk article's.
    if (eng::Text* amount = reward.amountText.TryGet()) amount->SetFontSize(54.f);
    item.rewardList.emplace_back(&reward);
  }
  eng::Button& button = PopupPrefabs::AddButton(root, "ExchangeButton", {220.f, 0.f}, {220.f, 110.f});
  eng::Text& cost = PopupPrefabs::AddText(button.GetTransform(), "CostText", {0.f, 0.f}, {200.f, 90.f});
  cost.SetAlignment(eng::TextAnchor::MiddleCenter);
  cost.SetFontSize(44.f);
  // The listener belongs to the button and holds the offer by a Ref, so it does nothing once the
  // offer is gone.
  eng::Ref<Event_CollectionChangeItem> self(&item);
  button.onClick.AddListener([self] {
    if (auto* offer = self.TryGet()) offer->OnClickExchange();
  });
  item.exchangeButton = &button;
  item.costText = &cost;
  return item;
}
