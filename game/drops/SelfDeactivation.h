#pragma once
// Deactivates its own object `seconds` of game time after every activation (an effect that
// turns idle by itself once it has played, so the scene's pool can hand it out again).
#include "engine/core/Component.h"
#include "engine/core/Task.h"

class SelfDeactivation : public eng::Component {
 public:
  ENG_CLONEABLE(SelfDeactivation)
  double seconds = 1.0;

 protected:
  void OnEnable() override;

 private:
  eng::Task<void> DeactivateLater(int run);
  int run = 0;
};
