/*
 * Gives access to the queue service and lets a caller drop an entry's outcome by marking its state
 * as observed once it completes.
 */
#include "game/ui/ActionQueueExtensions.h"

#include <memory>

ActionQueueManager& ActionQueueExtensions::Queue() { return *ActionQueueManager::Instance(); }

void ActionQueueExtensions::Forget(const eng::Task<void>& outcome) {
  if (!outcome.IsValid()) return;
  // Held weakly: the callback is stored with the state, and a strong pointer would make the state
  // keep itself alive.
  std::weak_ptr<eng::detail::TaskState<void>> weak = outcome.State();
  outcome.OnCompleted([weak] {
    if (auto state = weak.lock()) state->observed = true;
  });
}
