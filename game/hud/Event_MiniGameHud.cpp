/*
 * Adds a currency icon and a live count to the event button. Attach builds the widgets and hands
 * them to the component; once the base has bound an instance, OnEventInitialized picks the icon
 * for the item type and subscribes to that item's count in the instance. The subscription lasts
 * until the next initialization or the component's destruction.
 */
#include "game/hud/Event_MiniGameHud.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/UserDataSystem.h"
#include "game/events/EventWidgets.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/PopupPrefabs.h"

void Event_MiniGameHud::Awake() {
  eventType = E_EventType::Event_MiniGame;
  EventHudBase::Awake();
}

void Event_MiniGameHud::OnDestroy() {
  countSubscription_.Dispose();
  EventHudBase::OnDestroy();
}

void Event_MiniGameHud::OnEventInitialized(EventRecord&, E_ItemType itemType) {
  if (eng::Image* icon = coinIcon.TryGet())
    if (AtlasManager* atlases = AtlasManager::GetInstance()) icon->SetSprite(atlases->GetItemSprite(itemType, {}));
  // The callback holds a reference to the label, not to the component, and asks TryGet at every
  // count, so a missing label just drops the update.
  eng::Ref<eng::Text> label = coinCountText;
  // Released first, so that after a second initialization the former instance's count no longer
  // writes to the label.
  countSubscription_.Dispose();
  countSubscription_ = UserDataSystem::Current()
                           .Reactive.GetEventItem(fullEventId, itemType)
                           .Subscribe([label](const LargeNumber& count) {
                             if (eng::Text* text = label.TryGet())
                               text->SetText(AlphabeticNotationExtension::ToAlphabet(count));
                           });
}

Event_MiniGameHud& Event_MiniGameHud::Attach(eng::GameObject& buttonObject) {
  eng::Transform& t = buttonObject.GetTransform();
  // Under the badge: the time left on its tag, then the currency with its count.
  eng::Text& time = EventWidgets::AddTag(t, LEFT_TIME_TEXT_NAME, {0.f, TIME_TAG_Y}, TIME_TAG_SIZE, TAG_FONT_SIZE);
  eng::Image& icon = PopupPrefabs::AddImage(t, COIN_ICON_NAME, {-48.f, COUNTER_Y}, {36.f, 36.f});
  icon.SetPreserveAspect(true);
  icon.SetRaycastTarget(false);
  eng::Text& count = EventWidgets::AddTag(t, COIN_COUNT_TEXT_NAME, {14.f, COUNTER_Y}, {92.f, 32.f}, TAG_FONT_SIZE);
  // The fields are set before the component wakes (it binds the button's click then).
  const bool wasActive = buttonObject.ActiveSelf();
  buttonObject.SetActive(false);
  auto& hud = buttonObject.AddComponent<Event_MiniGameHud>();
  hud.button = buttonObject.GetComponent<eng::Button>();
  hud.coinIcon = &icon;
  hud.coinCountText = &count;
  hud.leftTimeText = &time;
  // A button that was inactive on entry stays inactive and wakes when it is first activated.
  buttonObject.SetActive(wasActive);
  return hud;
}
