#pragma once
// The booster event that the stage HUD and the booster buttons follow: a booster was started,
// extended or restarted, with the minutes added or set (not the time left).
#include "engine/reactive/Subscription.h"
#include "game/core/E_BoostType.h"

#include <functional>

class BoosterEvents {
 public:
  using ActivatedHandler = std::function<void(E_BoostType boostType, int durationMinutes)>;

  // Adds a handler; disposing the handle removes it.
  static eng::Subscription SubscribeActivated(ActivatedHandler handler);
  // Calls every handler, synchronously, in the order they were added; nothing without handlers.
  static void TriggerActivated(E_BoostType boostType, int durationMinutes);
};
