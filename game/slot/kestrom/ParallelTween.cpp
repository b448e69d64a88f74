/*
 * Starts all added actions in one loop and counts their continuations in a shared state block
 * until the last one triggers the completion.
 */
#include "game/slot/kestrom/ParallelTween.h"

#include <utility>

namespace Kestrom {

ParallelTween::ParallelTween() : state_(std::make_shared<State>()) {}

void ParallelTween::Add(TweenAction tA) {
  if (!tA || state_->started) return;
  state_->seqL.push_back(std::move(tA));
  ++state_->count;
}

void ParallelTween::Start(std::function<void()> completeAction) {
  State& s = *state_;
  if (s.started) return;
  // Set before any action runs, so Add is refused from here on and count stays final even if an
  // action finishes synchronously.
  s.started = true;
  if (s.seqL.empty()) {
    if (completeAction) completeAction();
    return;
  }
  s.completeAction = std::move(completeAction);
  // Each action's continuation counts once, however often it is called.
  auto actions = s.seqL;
  for (auto& action : actions) {
    auto done = std::make_shared<bool>(false);
    action([state = state_, done] {
      if (*done) return;
      *done = true;
      if (++state->ended == state->count && state->completeAction) {
        // Moved out and cleared first, so the state no longer holds the callback while it runs.
        auto complete = std::move(state->completeAction);
        state->completeAction = nullptr;
        complete();
      }
    });
  }
}

}  // namespace Kestrom
