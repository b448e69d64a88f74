/*
 * Builds the harvest button's labels and reward bar under an existing button object and adds the
 * component that drives them. When the base class has bound an event instance, it calls back here
 * and the bar is started with that instance's id.
 */
#include "game/hud/Event_HarvestHud.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/events/EventWidgets.h"
#include "game/events/HarvestRewardProgress.h"
#include "game/ui/PopupPrefabs.h"

void Event_HarvestHud::Awake() {
  eventType = E_EventType::Event_Harvest;
  EventHudBase::Awake();
}

void Event_HarvestHud::OnEventInitialized(EventRecord&, E_ItemType) {
  if (HarvestRewardProgress* bar = rewardProgressComponent.TryGet()) bar->Initialize(fullEventId, true);
}

Event_HarvestHud& Event_HarvestHud::Attach(eng::GameObject& buttonObject) {
  eng::Transform& t = buttonObject.GetTransform();
  // Under the badge: the time left on its tag, then the reward bar.
  eng::Text& time = EventWidgets::AddTag(t, LEFT_TIME_TEXT_NAME, {0.f, TIME_TAG_Y}, TIME_TAG_SIZE, TAG_FONT_SIZE);
  HarvestRewardProgress& bar = HarvestRewardProgress::Build(t, {0.f, COUNTER_Y});
  const bool wasActive = buttonObject.ActiveSelf();
  // Inactive while the component is added, so that it wakes with its button, bar and label already
  // set.
  buttonObject.SetActive(false);
  auto& hud = buttonObject.AddComponent<Event_HarvestHud>();
  hud.button = buttonObject.GetComponent<eng::Button>();
  hud.rewardProgressComponent = &bar;
  hud.leftTimeText = &time;
  buttonObject.SetActive(wasActive);
  return hud;
}
