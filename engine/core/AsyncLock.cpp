/*
 * Implements a lock for coroutines as a held flag and a first-in, first-out queue of suspended
 * waiters, kept in a State shared by the lock and its helpers. Acquire takes a free lock at once
 * in await_ready or queues itself in Suspend; Release hands the lock to the next live waiter, and
 * cancelling removes a waiter by its id. State does no thread synchronisation of its own.
 */
#include "engine/core/AsyncLock.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

struct AsyncLock::State {
  struct Entry {
    uint64_t id = 0;
    detail::Waiter waiter;
    CancellationRegistration registration;
    std::shared_ptr<bool> canceled;  // the awaiter's flag
  };
  bool held = false;
  uint64_t nextId = 1;
  std::deque<Entry> waiters;

  void Release() {
    if (!held) throw std::logic_error("AsyncLock::Release: the lock is not held");
    while (!waiters.empty()) {
      Entry next = std::move(waiters.front());
      waiters.pop_front();
      next.registration.Dispose();
      const detail::FramePtr& frame = next.waiter.frame;
      // A finished or cancelled flow is skipped, since handing it the lock could leave the lock
      // held with nobody to release it.
      if (!frame || frame->done || frame->cancelRequested) continue;
      if (frame->OwnerGone()) {
        next.waiter.Resume();  // ends the orphaned flow without giving it the slot
        continue;
      }
      // The slot passes on without ever being free.
      next.waiter.Resume();
      return;
    }
    held = false;
  }

  void Cancel(uint64_t id) {
    auto it = std::find_if(waiters.begin(), waiters.end(), [id](const Entry& e) { return e.id == id; });
    if (it == waiters.end()) return;
    Entry entry = std::move(*it);
    waiters.erase(it);
    // await_resume reads this flag through the same pointer, so it must be set before the flow
    // resumes.
    if (entry.canceled) *entry.canceled = true;
    entry.waiter.Resume();
  }
};

AsyncLock::AsyncLock() : state_(std::make_shared<State>()) {}

bool AsyncLock::TryWait() {
  if (state_->held) return false;
  state_->held = true;
  return true;
}

void AsyncLock::Release() { state_->Release(); }

int AsyncLock::CurrentCount() const { return state_->held ? 0 : 1; }

int AsyncLock::WaitingCount() const { return static_cast<int>(state_->waiters.size()); }

// ---- Acquire

bool AsyncLock::Acquire::await_ready() {
  if (token_.IsCancellationRequested()) {
    *canceled_ = true;
    return true;
  }
  if (state_->held) return false;
  state_->held = true;
  return true;
}

bool AsyncLock::Acquire::Suspend(detail::Waiter w) {
  id_ = state_->nextId++;
  State::Entry entry;
  entry.id = id_;
  entry.waiter = std::move(w);
  entry.canceled = canceled_;
  if (token_.CanBeCanceled()) {
    // Held weakly, so that a token outliving the lock does not keep its State alive.
    std::weak_ptr<State> weak = state_;
    const uint64_t id = id_;
    entry.registration = token_.Register([weak, id] {
      if (auto s = weak.lock()) s->Cancel(id);
    });
  }
  state_->waiters.push_back(std::move(entry));
  return true;
}

void AsyncLock::Acquire::await_resume() const {
  if (*canceled_) throw OperationCanceled();
}

// ---- Guard

AsyncLock::Guard& AsyncLock::Guard::operator=(Guard&& other) noexcept {
  if (this != &other) {
    Release();
    state_ = std::move(other.state_);
  }
  return *this;
}

AsyncLock::Guard::~Guard() { Release(); }

void AsyncLock::Guard::Release() {
  if (!state_) return;
  // Emptying state_ first makes a second call, such as the destructor's after an explicit Release,
  // do nothing.
  auto state = std::move(state_);
  state_.reset();
  if (state->held) state->Release();
}

}  // namespace eng
