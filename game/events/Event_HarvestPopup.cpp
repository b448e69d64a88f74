/*
 * Shows the harvest event's state in a popup: currency icon, progress to the next reward, that
 * reward and the time left. Build creates the widgets and wires them to the component; Start then
 * draws everything once through UpdateUI and starts a timer that refreshes only the time label.
 * Progress and reward are therefore as they were at the last UpdateUI call, while the countdown
 * keeps moving. The popup only reads the event's data and grants nothing.
 */
#include "game/events/Event_HarvestPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reactive/Observables.h"
#include "engine/time/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/EnumTable.h"
#include "game/core/EventRecord.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataSystem.h"
#include "game/data/EventData.h"
#include "game/data/RewardData.h"
#include "game/events/EventHelper.h"
#include "game/events/EventRewardProgressBase.h"
#include "game/events/EventWidgets.h"
#include "game/events/Event_HarvestUtils.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/TimeLeftText.h"

#include <fmt/format.h>

void Event_HarvestPopup::Start() {
  PopupRoot::Start();
  eng::Ref<Event_HarvestPopup> self(this);
  // Unscaled time keeps the countdown running while game time is slowed or paused. The callback
  // holds a Ref and tests it first, because a tick must not touch a destroyed popup; a hidden one
  // skips the work.
  timer_ = eng::Observables::Interval(UPDATE_SECONDS, eng::TimeKind::Unscaled).Subscribe([self](const long&) {
    if (!self || !self->GetGameObject().ActiveInHierarchy()) return;
    if (auto current = EventHelper::GetCurrentEvent(E_EventType::Event_Harvest, true))
      self->UpdateLeftTime(*current);
    else
      eng::Log::Warning("[Harvest] Event data not found");
  });
  // Draws at once instead of leaving the widgets blank until the first tick.
  UpdateUI();
}

void Event_HarvestPopup::OnDestroy() {
  // Ends the ticks before the base class tears the popup down.
  timer_.Dispose();
  PopupRoot::OnDestroy();
}

// Without a current event, or with a key that yields no item type, it returns early and leaves
// every widget as it was. After that each widget is optional, and an unassigned one is skipped.
void Event_HarvestPopup::UpdateUI() {
  std::shared_ptr<GameData::EventData> eventData = EventHelper::GetCurrentEvent(E_EventType::Event_Harvest, true);
  if (!eventData) {
    eng::Log::Warning("[Harvest] Event data not found");
    return;
  }
  const std::optional<E_ItemType> item = EventHelper::ParseItemType(eventData->event_key);
  if (!item) {
    eng::Log::Error("[Harvest] Failed to parse item type: " + eventData->event_key);
    return;
  }
  if (eng::Image* icon = coinIcon.TryGet())
    if (AtlasManager* atlases = AtlasManager::GetInstance()) icon->SetSprite(atlases->GetItemSprite(*item, {}));
  const LargeNumber total = UserDataSystem::Current().GetItemCount(*item);
  // One index is read once and used for progress, need and reward alike, so the bar and the icon
  // describe the same stage.
  const int idx = Event_HarvestUtils::GetRewardIndex();
  const LargeNumber progress = Event_HarvestUtils::GetCurrentProgressAtIndex(total, idx);
  const int need = Event_HarvestUtils::GetNeedCountAtIndex(idx);
  if (eng::Slider* slider = coinProgress.TryGet())
    slider->SetValue(need > 0 ? static_cast<float>((progress / static_cast<double>(need)).ToDouble()) : 0.f);
  if (eng::Text* count = coinCountText.TryGet())
    count->SetText(AlphabeticNotationExtension::ToAlphabet(progress) + "/" + eng::FormatNumber(need, "##,##0"));
  std::shared_ptr<GameData::RewardData> next = Event_HarvestUtils::GetRewardDataAtIndex(idx);
  if (!next) {
    eng::Log::Warning("[Harvest] Next reward data not found");
  } else if (Item_Article* widget = reward.TryGet()) {
    if (next->type == E_ItemType::Booster)
      eng::Log::Info("[Harvest] Booster reward - type: {0}, custom_data: '{1}', index: {2}", EnumToString(next->type),
                     next->custom_data, next->index);
    widget->SetItem(*next);
  } else {
    eng::Log::Warning("[Harvest] Reward Item_Article component not assigned");
  }
  // Reached even when there is no next reward, so the time label is still filled in.
  UpdateLeftTime(*eventData);
}

void Event_HarvestPopup::UpdateLeftTime(const GameData::EventData& eventData) {
  const EventRecord* record = EventHelper::GetEventRecord(eventData.event_key);
  // The end comes from the player's own record of the event, not from the data row, so without a
  // record there is no time to count down and the placeholder is shown.
  const std::string text =
      record ? TimeLeftText::Format(record->EndDate - TimeSystem::GetCurTime()) : std::string(TimeLeftText::NO_TIME);
  if (eng::Text* label = leftTimeText.TryGet()) label->SetText(text);
}

eng::GameObject& Event_HarvestPopup::Build(const std::string& eventKey, eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject("Popup_" + eventKey, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {760.f, 1000.f});
  // The event's name and badge, the currency with the bar to the next reward, that reward, and the
  // time left.
  eng::Text& title = PopupPrefabs::AddText(panel, "Title", {0.f, 420.f}, {560.f, 80.f});
  title.SetAlignment(eng::TextAnchor::MiddleCenter);
  title.SetFontSize(48.f);
  title.SetWordWrap(false);
  title.SetText(EventWidgets::EventName(eventKey));
  eng::Image& badge = PopupPrefabs::AddImage(panel, "EventImage", {0.f, 240.f}, {230.f, 230.f});
  badge.SetRaycastTarget(false);
  EventWidgets::DressBadge(badge, eventKey);
  // No sprite is set here, since the currency's item type is worked out only in UpdateUI. The icon
  // spans x -320 to -240 and the bar -220 to 280, which leaves a gap of 20.
  eng::Image& coin = PopupPrefabs::AddImage(panel, "CoinIcon", {-280.f, 60.f}, {80.f, 80.f});
  coin.SetPreserveAspect(true);
  eng::Slider& slider = EventRewardProgressBase::BuildSlider(panel, "CoinProgress", {30.f, 60.f}, {500.f, 48.f});
  // Centred on the same point as the bar and added after it, so that the count reads on top of the
  // fill.
  eng::Text& count = PopupPrefabs::AddText(panel, "CoinCountText", {30.f, 60.f}, {480.f, 48.f});
  count.SetAlignment(eng::TextAnchor::MiddleCenter);
  count.SetFontSize(32.f);
  count.SetWordWrap(false);
  Item_Article& next = EventWidgets::AddArticle(panel, "Reward", {0.f, -120.f}, 150.f, 40.f);
  eng::Text& time = EventWidgets::AddTag(panel, "LeftTimeText", {0.f, -340.f}, {360.f, 70.f}, 36.f);
  PopupPrefabs::AddCloseButton(panel);
  auto& popup = root.AddComponent<Event_HarvestPopup>();
  // These references must be set before UpdateUI first runs: it passes over an empty one, and that
  // part of the popup would stay undrawn.
  popup.coinIcon = &coin;
  popup.coinCountText = &count;
  popup.reward = &next;
  popup.leftTimeText = &time;
  popup.coinProgress = &slider;
  return root;
}
