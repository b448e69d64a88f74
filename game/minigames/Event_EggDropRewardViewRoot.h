#pragma once
// A colour's reward view in the egg drop popup: refreshes itself when it starts and after each
// counted egg, and names where the next egg lands.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Event_EggDropRewardViewRoot : public eng::Component {
 public:
  virtual void UpdateUI() = 0;
  // The landing target of the next egg, or none.
  virtual eng::GameObject* GetEmptySlot() = 0;

 protected:
  Event_EggDropRewardViewRoot() = default;
  Event_EggDropRewardViewRoot(const Event_EggDropRewardViewRoot&) = default;
  void Start() override { UpdateUI(); }
};
