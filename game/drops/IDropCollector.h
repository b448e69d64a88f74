#pragma once
// What the roll loop asks of the scene's drop manager: the two collection passes that follow a
// roll's drill jumps. The drop manager implements it; the stage finds it among the scene's
// components.
#include "engine/core/Task.h"

class IDropCollector {
 public:
  virtual ~IDropCollector() = default;
  // Starts the coin pass without waiting for it.
  virtual void CollectCoinsOnly() = 0;
  // The event-item pass; completes when it has ended.
  virtual eng::Task<void> CollectEventItemsAsync() = 0;
};
