#include "game/hud/Event_MiniGameHud.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/UserDataSystem.h"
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
  eng::Ref<eng::Text> label = coinCountText;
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
  eng::Image& icon = PopupPrefabs::AddImage(t, COIN_ICON_NAME, {-40.f, 50.f}, {44.f, 44.f});
  eng::Text& count = PopupPrefabs::AddText(t, COIN_COUNT_TEXT_NAME, {25.f, 50.f}, {90.f, 40.f});
  eng::Text& time = PopupPrefabs::AddText(t, LEFT_TIME_TEXT_NAME, {0.f, -50.f}, {150.f, 36.f});
  // The fields are set before the component wakes (it binds the button's click then).
  const bool wasActive = buttonObject.ActiveSelf();
  buttonObject.SetActive(false);
  auto& hud = buttonObject.AddComponent<Event_MiniGameHud>();
  hud.button = buttonObject.GetComponent<eng::Button>();
  hud.coinIcon = &icon;
  hud.coinCountText = &count;
  hud.leftTimeText = &time;
  buttonObject.SetActive(wasActive);
  return hud;
}
