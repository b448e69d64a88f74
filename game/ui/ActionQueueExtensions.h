#pragma once
// Queueing on the action queue under the caller's name: each entry is named "{0}:L{1}" with the
// calling member and the source line of the call, filled in by the default argument.
#include "engine/core/Task.h"
#include "game/ui/ActionQueueManager.h"

#include <fmt/format.h>

#include <string>
#include <utility>

class ActionQueueExtensions {
 public:
  // The queue service (created on first use).
  static ActionQueueManager& Queue();

  static std::string EntryName(const eng::CallerInfo& caller) {
    return fmt::format("{}:L{}", caller.member, caller.line);
  }

  // Queues the action (an asynchronous function or a plain one) and gives its outcome.
  template <class F>
  static eng::Task<void> Enqueue(ActionQueueManager& manager, F&& action, bool blockTouch = true,
                                 eng::CallerInfo caller = eng::CallerInfo::From()) {
    return manager.EnqueueAsync(std::forward<F>(action), blockTouch, EntryName(caller));
  }
  // The same; the outcome reaches no caller (a failure is still logged by the queue).
  template <class F>
  static void EnqueueAndForget(ActionQueueManager& manager, F&& action, bool blockTouch = true,
                               eng::CallerInfo caller = eng::CallerInfo::From()) {
    Forget(manager.EnqueueAsync(std::forward<F>(action), blockTouch, EntryName(caller)));
  }
  template <class F>
  static eng::Task<void> EnqueueNoBlock(ActionQueueManager& manager, F&& action,
                                        eng::CallerInfo caller = eng::CallerInfo::From()) {
    return manager.EnqueueAsync(std::forward<F>(action), false, EntryName(caller));
  }

  // Drops an entry's outcome without logging it a second time (the queue has logged a failure,
  // and a cancellation is no failure).
  static void Forget(const eng::Task<void>& outcome);
};
