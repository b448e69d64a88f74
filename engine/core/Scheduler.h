#pragma once
// Resumes waiting coroutines and runs timed callbacks at the frame loop's resumption pass.
#include "engine/core/Cancellation.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <vector>

namespace eng {

// The engine's three clocks.
enum class TimeKind {
  Scaled,    // game time: stops at time scale 0
  Unscaled,  // frame time regardless of the time scale
  Realtime,  // real time since start, also while paused or in the background
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The scheduler of the running engine. Throws std::logic_error when there is none.
  static Scheduler& Current();
  static Scheduler* TryCurrent();

  // Clock readings, set by the frame loop.
  double Now(TimeKind kind) const { return now_[static_cast<int>(kind)]; }
  long FrameCount() const { return frame_; }

  // Runs `fn` when the clock reaches now + seconds, at a resumption pass of a later frame.
  void AddTimer(TimeKind kind, double seconds, std::function<void()> fn);
  // Runs `fn` at the next frame's resumption pass.
  void AtNextFrame(std::function<void()> fn);
  // Calls `poll` once per frame, from the next frame on, until it returns true.
  void AddPoll(std::function<bool()> poll);
  // Runs `fn` after the next physics step.
  void AfterPhysicsStep(std::function<void()> fn);
  // Runs `fn` in the current resumption pass if one is running, else in the next one.
  void Post(std::function<void()> fn);
  // Cancels a task whose producer is gone, at the resumption pass (its awaiters are
  // dropped, not resumed, if the engine stops first).
  void CancelAbandoned(std::shared_ptr<detail::TaskStateBase> state);
  // Thread-safe: runs `fn` on the main thread at the next resumption pass.
  void PostFromAnyThread(std::function<void()> fn);

  // Frame loop entry points.
  void BeginFrame(long frame, double scaled, double unscaled, double realtime);
  void RunResumptionPass();
  void RunAfterPhysicsStep();
  // Drops everything still waiting; suspended coroutines are destroyed without resuming awaiters.
  void Shutdown();
  bool ShuttingDown() const { return shuttingDown_; }

  size_t PendingCount() const;

 private:
  struct Timer {
    double due;
    uint64_t seq;
    long frame;
    std::function<void()> fn;
  };
  struct TimerLater {
    bool operator()(const Timer& a, const Timer& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
  };
  struct FrameEntry {
    long frame;
    std::function<void()> fn;
  };
  struct PollEntry {
    long frame;
    std::function<bool()> poll;
  };

  void DrainPosted();
  static void DropAbandoned(detail::TaskStateBase& state);

  double now_[3] = {0, 0, 0};
  long frame_ = 0;
  uint64_t seq_ = 0;
  bool inPass_ = false;
  bool shuttingDown_ = false;
  std::priority_queue<Timer, std::vector<Timer>, TimerLater> timers_[3];
  std::vector<FrameEntry> nextFrame_;
  std::vector<PollEntry> polls_;
  std::vector<FrameEntry> frameScratch_;  // RunResumptionPass's working copies
  std::vector<PollEntry> pollScratch_;
  std::vector<std::function<void()>> physics_;
  std::deque<std::function<void()>> posted_;
  std::vector<std::shared_ptr<detail::TaskStateBase>> abandoned_;
  mutable std::mutex crossMutex_;
  std::vector<std::function<void()>> cross_;
  Scheduler* previous_ = nullptr;
};

// ---- Awaitables -----------------------------------------------------------

namespace detail {
// What a suspended awaitable learns when it is resumed.
struct Outcome {
  bool canceled = false;
};
// Held by whoever will resume the waiter; the cancellation registration sees it weakly.
struct PendingResume {
  Waiter waiter;
  std::shared_ptr<Outcome> outcome;
  CancellationRegistration registration;
  bool fired = false;
  void Fire(bool canceled) {
    if (fired) return;
    fired = true;
    outcome->canceled = canceled;
    registration.Dispose();
    Waiter w = std::move(waiter);
    w.Resume();
  }
};

// Base of the scheduler-driven awaitables: resumed by an entry, canceled by a token.
class ScheduledAwaiter {
 public:
  explicit ScheduledAwaiter(CancellationToken token) : token_(std::move(token)) {}
  bool await_ready() const { return token_.IsCancellationRequested(); }
  void await_resume() const {
    if (outcome_ ? outcome_->canceled : token_.IsCancellationRequested()) throw OperationCanceled();
  }

 protected:
  std::shared_ptr<PendingResume> Prepare(Waiter w);
  std::shared_ptr<Outcome> outcome_;
  CancellationToken token_;
};
}  // namespace detail

// Resumes at the next frame.
class NextFrame : public detail::ScheduledAwaiter {
 public:
  explicit NextFrame(CancellationToken token = {}) : ScheduledAwaiter(std::move(token)) {}
  bool Suspend(detail::Waiter w);
};

// Resumes after `frames` frames (0 means at once).
class DelayFrame : public detail::ScheduledAwaiter {
 public:
  explicit DelayFrame(int frames, CancellationToken token = {}) : ScheduledAwaiter(std::move(token)), frames_(frames) {}
  bool await_ready() const { return frames_ <= 0 || ScheduledAwaiter::await_ready(); }
  bool Suspend(detail::Waiter w);

 private:
  int frames_;
};

// Resumes once `seconds` have passed on the given clock (at the earliest in the next frame).
class Delay : public detail::ScheduledAwaiter {
 public:
  explicit Delay(double seconds, TimeKind kind = TimeKind::Scaled, CancellationToken token = {})
      : ScheduledAwaiter(std::move(token)), seconds_(seconds), kind_(kind) {}
  Delay(double seconds, CancellationToken token) : Delay(seconds, TimeKind::Scaled, std::move(token)) {}
  bool Suspend(detail::Waiter w);

 private:
  double seconds_;
  TimeKind kind_;
};

// Resumes when the predicate holds: tested at once, then once per frame.
class WaitUntil : public detail::ScheduledAwaiter {
 public:
  explicit WaitUntil(std::function<bool()> pred, CancellationToken token = {})
      : ScheduledAwaiter(std::move(token)), pred_(std::move(pred)) {}
  bool await_ready() const { return ScheduledAwaiter::await_ready() || pred_(); }
  bool Suspend(detail::Waiter w);

 private:
  std::function<bool()> pred_;
};

// Resumes when the predicate stops holding.
class WaitWhile : public WaitUntil {
 public:
  explicit WaitWhile(std::function<bool()> pred, CancellationToken token = {})
      : WaitUntil([p = std::move(pred)] { return !p(); }, std::move(token)) {}
};

// Resumes after the next physics step of the main scene.
class NextPhysicsStep : public detail::ScheduledAwaiter {
 public:
  explicit NextPhysicsStep(CancellationToken token = {}) : ScheduledAwaiter(std::move(token)) {}
  bool Suspend(detail::Waiter w);
};

// ---- Combinators ----------------------------------------------------------

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::vector<T> results;
  results.reserve(tasks.size());
  for (auto& t : tasks) results.push_back(co_await t);
  co_return results;
}
Task<void> WhenAll(std::vector<Task<void>> tasks);

// Completes with the index of the first task to complete (its failure, if it failed).
template <class T>
Task<int> WhenAny(std::vector<Task<T>> tasks) {
  if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task.");
  CompletionSource<int> first;
  for (size_t i = 0; i < tasks.size(); ++i) {
    const int index = static_cast<int>(i);
    tasks[i].OnCompleted([first, index, state = tasks[i].State()]() mutable {
      if (state->error && !first.IsCompleted()) {
        state->observed = true;
        first.TrySetException(state->error);
      } else {
        first.TrySetResult(index);
      }
    });
  }
  co_return co_await first.GetTask();
}

}  // namespace eng
