#pragma once
// An awaitable lock with one slot: `co_await lock.WaitAsync()` takes the slot at once when it is
// free, else waits (first come, first served) until the holder calls Release. Release hands the
// slot straight to the longest waiting flow and resumes it in place; a waiter whose flow was
// cancelled or whose owner was destroyed is passed over. Main thread only.
//
//   co_await generateLock.WaitAsync();
//   auto held = generateLock.HoldUntilExit();  // releases on every way out of the scope
//
// The lock's state is shared with its guards and waiters, so a guard that outlives the lock's
// owner releases nothing harmful.
#include "engine/core/Cancellation.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace eng {

class AsyncLock {
 public:
  struct State;

  // Releases the slot when destroyed (unless moved from).
  class Guard {
   public:
    Guard() = default;
    explicit Guard(std::shared_ptr<State> state) : state_(std::move(state)) {}
    Guard(Guard&& other) noexcept : state_(std::move(other.state_)) {}
    Guard& operator=(Guard&& other) noexcept;
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard();
    // Releases now (when the slot is still held); the destructor then does nothing. Do not mix a
    // guard with a direct Release of the same hold.
    void Release();

   private:
    std::shared_ptr<State> state_;
  };

  // The awaitable of WaitAsync (await it at once, inside an engine task).
  class Acquire {
   public:
    Acquire(std::shared_ptr<State> state, CancellationToken token)
        : state_(std::move(state)), token_(std::move(token)) {}
    bool await_ready();
    bool Suspend(detail::Waiter w);
    void await_resume() const;

   private:
    std::shared_ptr<State> state_;
    CancellationToken token_;
    uint64_t id_ = 0;
    std::shared_ptr<bool> canceled_ = std::make_shared<bool>(false);
  };

  AsyncLock();
  AsyncLock(const AsyncLock&) = delete;
  AsyncLock& operator=(const AsyncLock&) = delete;

  // Takes the slot, waiting for it when it is held. A cancelled token ends the wait with
  // OperationCanceled and without the slot.
  [[nodiscard]] Acquire WaitAsync(CancellationToken token = {}) const { return Acquire(state_, std::move(token)); }
  // Takes the slot when it is free; false otherwise.
  bool TryWait();
  // Frees the slot, or hands it to the next waiter. std::logic_error when the slot is not held.
  void Release();
  // A guard that releases the slot (held by the caller) when it goes out of scope.
  [[nodiscard]] Guard HoldUntilExit() const { return Guard(state_); }

  // 1 while the slot is free, 0 while it is held.
  int CurrentCount() const;
  // Flows waiting for the slot.
  int WaitingCount() const;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace eng
