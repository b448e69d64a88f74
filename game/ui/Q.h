#pragma once
// The action queue's static facade. Long player-visible flows (a dice roll, reward popups,
// dialogues, tutorial steps) go through it so that they run one at a time, first in first out:
//
//   co_await Q::Run([&]() -> eng::Task<void> { ... });    // touches blocked while it runs
//   Q::Fire([] { ... });                                   // the outcome reaches nobody
//
// Entries are named after the calling member and line ("HandleDiceRollAsync:L201"). An action
// must not Q::Run an entry it queues itself: that entry runs only after the action has ended.
#include "engine/core/Task.h"
#include "game/ui/ActionQueueExtensions.h"
#include "game/ui/ActionQueueManager.h"

#include <optional>
#include <string>
#include <utility>

class Q {
 public:
  static ActionQueueManager& Manager() { return ActionQueueExtensions::Queue(); }

  // Completes when the action has ended; rethrows its exception; cancelled when a scene load
  // (or Clear) drops the entry before it runs.
  template <class F>
  static eng::Task<void> Run(F&& action, bool blockTouch = true, eng::CallerInfo caller = eng::CallerInfo::From()) {
    return ActionQueueExtensions::Enqueue(Manager(), std::forward<F>(action), blockTouch, std::move(caller));
  }
  template <class F>
  static void Fire(F&& action, bool blockTouch = true, eng::CallerInfo caller = eng::CallerInfo::From()) {
    ActionQueueExtensions::EnqueueAndForget(Manager(), std::forward<F>(action), blockTouch, std::move(caller));
  }
  template <class F>
  static eng::Task<void> RunNoBlock(F&& action, eng::CallerInfo caller = eng::CallerInfo::From()) {
    return ActionQueueExtensions::EnqueueNoBlock(Manager(), std::forward<F>(action), std::move(caller));
  }

  // No entry waits and no run is active.
  static bool IsEmpty() { return Manager().IsQueueEmpty(); }
  // Waiting entries (the running one not counted).
  static int Count() { return Manager().GetQueueCount(); }
  static bool IsExecuting() { return Manager().IsExecuting(); }
  static std::optional<std::string> CurrentActionName() { return Manager().GetCurrentActionName(); }
  // Cancels every waiting entry.
  static void Clear() { Manager().ClearQueue(); }
};
