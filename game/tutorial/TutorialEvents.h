#pragma once
// The tutorial's completion event: handlers learn of each step completed for the first time. The
// handlers belong to the running engine; Subscribe needs one (std::logic_error otherwise).
#include "engine/reactive/Subscription.h"
#include "game/core/E_TutorialStep.h"

#include <functional>

class TutorialEvents {
 public:
  using CompletedHandler = std::function<void(E_TutorialStep)>;

  // Adds a handler; disposing the handle removes it.
  static eng::Subscription SubscribeCompleted(CompletedHandler handler);
  // Calls every handler in the order they were added; nothing without handlers.
  static void TriggerCompleted(E_TutorialStep tutorialStep);
};
