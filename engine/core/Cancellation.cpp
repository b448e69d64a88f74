/*
 * Implements the state that a source shares with its tokens and registrations. Register files a
 * callback under an id, Cancel takes the whole list and runs it once, and Dispose removes one
 * entry by id. Registrations, linked sources and timers hold the state weakly, so one that
 * outlives it does nothing.
 */
#include "engine/core/Cancellation.h"

#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"

namespace eng {

void detail::CancelState::Cancel() {
  if (canceled) return;
  canceled = true;
  // The list is moved out first, so a callback that disposes a registration cannot disturb the
  // vector being walked. For the same reason, a Dispose made during this loop no longer stops its
  // callback.
  auto pending = std::move(callbacks);
  callbacks.clear();
  for (auto& [id, fn] : pending) fn();
}

void CancellationRegistration::Dispose() {
  if (id_ == 0) return;
  if (auto s = state_.lock()) {
    auto& cbs = s->callbacks;
    for (auto it = cbs.begin(); it != cbs.end(); ++it) {
      if (it->first == id_) {
        cbs.erase(it);
        break;
      }
    }
  }
  id_ = 0;
  state_.reset();
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceled();
}

CancellationRegistration CancellationToken::Register(std::function<void()> fn) const {
  if (!state_) return {};
  if (state_->canceled) {
    fn();
    return {};
  }
  const uint64_t id = state_->nextId++;
  state_->callbacks.emplace_back(id, std::move(fn));
  return CancellationRegistration(state_, id);
}

CancellationTokenSource CancellationTokenSource::CreateLinked(const std::vector<CancellationToken>& tokens) {
  CancellationTokenSource linked;
  std::weak_ptr<detail::CancelState> weak = linked.state_;
  for (const auto& t : tokens) {
    linked.links_.push_back(t.Register([weak] {
      if (auto s = weak.lock()) s->Cancel();
    }));
  }
  return linked;
}

void CancellationTokenSource::CancelAfter(double seconds, TimeKind kind) {
  std::weak_ptr<detail::CancelState> weak = state_;
  Scheduler::Current().AddTimer(kind, seconds, [weak] {
    if (auto s = weak.lock()) s->Cancel();
  });
}

void CancellationTokenSource::CancelAfter(double seconds) { CancelAfter(seconds, TimeKind::Realtime); }

}  // namespace eng
