#pragma once
// The harvest slot's stage button: the event button with the harvest's reward-track bar
// ("RewardProgress"), which it starts on the bound instance, observing the currency itself. A
// button without a bar is a plain event button.
#include "game/hud/EventHudBase.h"

namespace eng {
class GameObject;
}
class HarvestRewardProgress;

class Event_HarvestHud final : public EventHudBase {
 public:
  eng::Ref<HarvestRewardProgress> rewardProgressComponent;

  // Gives the button object its bar, "LeftTimeText" and the component.
  static Event_HarvestHud& Attach(eng::GameObject& buttonObject);

 protected:
  void Awake() override;
  void OnEventInitialized(EventRecord& eventRecord, E_ItemType itemType) override;
};
