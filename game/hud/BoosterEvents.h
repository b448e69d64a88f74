#pragma once
// The booster events that the stage HUD and the booster buttons follow: a booster was started,
// extended or restarted, with the minutes added or set (not the time left); a booster was ended
// (BoosterHelper::DeactivateBooster). The handlers belong to the running engine; Subscribe needs
// one (std::logic_error otherwise).
#include "engine/reactive/Subscription.h"
#include "game/core/E_BoostType.h"

#include <functional>

class BoosterEvents {
 public:
  using ActivatedHandler = std::function<void(E_BoostType boostType, int durationMinutes)>;
  using DeactivatedHandler = std::function<void(E_BoostType boostType)>;

  // Adds a handler; disposing the handle removes it.
  static eng::Subscription SubscribeActivated(ActivatedHandler handler);
  // Calls every handler, synchronously, in the order they were added; nothing without handlers.
  static void TriggerActivated(E_BoostType boostType, int durationMinutes);
  // The same for the end of a booster.
  static eng::Subscription SubscribeDeactivated(DeactivatedHandler handler);
  static void TriggerDeactivated(E_BoostType boostType);
};
