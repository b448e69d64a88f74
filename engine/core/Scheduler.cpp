/*
 * Queues callbacks and runs them at fixed points of a frame. BeginFrame sets the frame number and
 * clocks that RunResumptionPass compares entries with, so it has to come first. The pass takes
 * work from other threads, then next-frame entries, timers and polls, draining posted work in
 * between; physics callbacks have their own call. The awaitables at the end suspend a coroutine by
 * queueing an entry that fires its PendingResume.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Log.h"

#include <stdexcept>

namespace eng {
namespace detail {
// Destroys, without resuming anyone, every coroutine still suspended that was started while the
// scheduler's engine ran (defined with the task library); whether there were any.
bool DestroySuspendedFrames(const Scheduler& scheduler);
}  // namespace detail

namespace {
Scheduler* g_current = nullptr;

// Logs a std::exception from one callback so that the entries after it still run.
void RunGuarded(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error("[Scheduler] {}", e.what());
  }
}
}  // namespace

// Schedulers nest: the new one becomes current and remembers the one before, which the destructor
// restores.
Scheduler::Scheduler() : previous_(g_current) { g_current = this; }

Scheduler::~Scheduler() {
  Shutdown();
  if (g_current == this) g_current = previous_;
}

Scheduler& Scheduler::Current() {
  if (!g_current) throw std::logic_error("No engine is running: the scheduler is not available.");
  return *g_current;
}
Scheduler* Scheduler::TryCurrent() { return g_current; }

void Scheduler::AddTimer(TimeKind kind, double seconds, std::function<void()> fn) {
  if (shuttingDown_) return;
  // The due time is absolute on the chosen clock: 0.5 seconds added at 10 is due at 10.5. The
  // frame stamp keeps the timer from running in the frame that made it.
  timers_[static_cast<int>(kind)].push(Timer{Now(kind) + seconds, seq_++, frame_, std::move(fn)});
}

void Scheduler::AtNextFrame(std::function<void()> fn) {
  if (shuttingDown_) return;
  nextFrame_.push_back(FrameEntry{frame_, std::move(fn)});
}

void Scheduler::AddPoll(std::function<bool()> poll) {
  if (shuttingDown_) return;
  polls_.push_back(PollEntry{frame_, std::move(poll)});
}

void Scheduler::AfterPhysicsStep(std::function<void()> fn) {
  if (shuttingDown_) return;
  physics_.push_back(std::move(fn));
}

void Scheduler::Post(std::function<void()> fn) {
  if (shuttingDown_) return;
  posted_.push_back(std::move(fn));
}

void Scheduler::CancelAbandoned(std::shared_ptr<detail::TaskStateBase> state) {
  if (shuttingDown_) {
    DropAbandoned(*state);
    return;
  }
  abandoned_.push_back(std::move(state));
}

// Ends the state as cancelled without calling its continuations or callbacks. They are moved out
// and the lists cleared before the continuations are destroyed, so anything their destruction
// triggers finds the state already finished.
void Scheduler::DropAbandoned(detail::TaskStateBase& state) {
  if (state.done) return;
  state.done = true;
  state.error = std::make_exception_ptr(OperationCanceled());
  state.observed = true;
  auto conts = std::move(state.continuations);
  state.continuations.clear();
  state.callbacks.clear();
  conts.clear();
}

// The one way in that takes a lock. The other queues are unguarded and belong to the thread that
// runs the passes.
void Scheduler::PostFromAnyThread(std::function<void()> fn) {
  std::lock_guard lock(crossMutex_);
  cross_.push_back(std::move(fn));
}

void Scheduler::BeginFrame(long frame, double scaled, double unscaled, double realtime) {
  frame_ = frame;
  now_[0] = scaled;
  now_[1] = unscaled;
  now_[2] = realtime;
}

// Cancels abandoned states first, then runs posted work until the queue is empty, including what
// that work posts. States abandoned during the second loop wait for the next drain.
void Scheduler::DrainPosted() {
  while (!abandoned_.empty()) {
    // Moved out before the loop, since finishing a state may abandon others; the outer loop picks
    // those up.
    auto states = std::move(abandoned_);
    abandoned_.clear();
    for (auto& st : states)
      if (!st->done) st->FinishWithError(std::make_exception_ptr(OperationCanceled()));
  }
  while (!posted_.empty()) {
    auto fn = std::move(posted_.front());
    posted_.pop_front();
    RunGuarded(fn);
  }
}

void Scheduler::RunResumptionPass() {
  inPass_ = true;
  // Work sent back from other threads (worker results, SDK callbacks).
  std::vector<std::function<void()>> cross;
  {
    std::lock_guard lock(crossMutex_);
    cross.swap(cross_);
  }
  // Runs after the lock is released, so a callback may call PostFromAnyThread; what it adds waits
  // for the next pass.
  for (auto& fn : cross) RunGuarded(fn);
  DrainPosted();

  // Next-frame entries registered in an earlier frame.
  // The lists are swapped with kept scratch lists, so a frame allocates nothing once they have grown.
  frameScratch_.clear();
  frameScratch_.swap(nextFrame_);
  for (auto& e : frameScratch_) {
    // An entry made in frame 7 runs in the pass of frame 8. Entries added while this loop runs go
    // to nextFrame_, not to the list being walked.
    if (e.frame < frame_)
      RunGuarded(e.fn);
    else
      nextFrame_.push_back(std::move(e));
  }
  frameScratch_.clear();
  DrainPosted();

  // Due timers, earliest first, per clock; entries made in this frame wait for the next.
  for (int k = 0; k < 3; ++k) {
    auto& heap = timers_[k];
    std::vector<Timer> deferred;
    while (!heap.empty() && heap.top().due <= now_[k]) {
      // top() is const, hence the cast to move the callback out. The entry is popped before it
      // runs, because the callback may add timers to this same heap.
      Timer t = std::move(const_cast<Timer&>(heap.top()));
      heap.pop();
      if (t.frame >= frame_) {
        // Held outside the heap until the loop ends; pushed back at once, a due timer would come
        // to the top again and the loop would not finish.
        deferred.push_back(std::move(t));
        continue;
      }
      RunGuarded(t.fn);
      DrainPosted();
    }
    for (auto& t : deferred) heap.push(std::move(t));
  }

  // Predicates, once per frame each.
  pollScratch_.clear();
  pollScratch_.swap(polls_);
  for (auto& p : pollScratch_) {
    if (p.frame >= frame_) {
      polls_.push_back(std::move(p));
      continue;
    }
    // Stays true if the poll throws, so a failing predicate is logged once and dropped.
    bool finished = true;
    try {
      finished = p.poll();
    } catch (const std::exception& e) {
      Log::Error("[Scheduler] {}", e.what());
    }
    if (!finished) polls_.push_back(std::move(p));
  }
  pollScratch_.clear();
  DrainPosted();
  inPass_ = false;
}

void Scheduler::RunAfterPhysicsStep() {
  // Moved out first, so a callback that waits for another step lands in the emptied list and runs
  // after the next one.
  auto entries = std::move(physics_);
  physics_.clear();
  for (auto& fn : entries) RunGuarded(fn);
  DrainPosted();
}

void Scheduler::Shutdown() {
  shuttingDown_ = true;
  // Moving the containers out first: destroying an entry may destroy a coroutine,
  // whose locals may touch the scheduler again.
  for (int round = 0; round < 8; ++round) {
    bool any = detail::DestroySuspendedFrames(*this);
    for (auto& heap : timers_) {
      auto h = std::move(heap);
      heap = {};
      any = any || !h.empty();
    }
    {
      auto v = std::move(nextFrame_);
      nextFrame_.clear();
      any = any || !v.empty();
    }
    {
      auto v = std::move(polls_);
      polls_.clear();
      any = any || !v.empty();
    }
    {
      auto v = std::move(physics_);
      physics_.clear();
      any = any || !v.empty();
    }
    {
      auto v = std::move(posted_);
      posted_.clear();
      any = any || !v.empty();
    }
    {
      auto v = std::move(abandoned_);
      abandoned_.clear();
      // Cancelled without resuming, as no coroutine may run any more.
      for (auto& st : v) DropAbandoned(*st);
      any = any || !v.empty();
    }
    {
      std::vector<std::function<void()>> v;
      {
        std::lock_guard lock(crossMutex_);
        v.swap(cross_);
      }
      any = any || !v.empty();
    }
    if (!any) break;
  }
}

// Leaves out cross_, which may only be read under its mutex.
size_t Scheduler::PendingCount() const {
  size_t n = nextFrame_.size() + polls_.size() + physics_.size() + posted_.size() + abandoned_.size();
  for (const auto& h : timers_) n += h.size();
  return n;
}

// ---- Awaitables -----------------------------------------------------------

namespace detail {
std::shared_ptr<PendingResume> ScheduledAwaiter::Prepare(Waiter w) {
  outcome_ = std::make_shared<Outcome>();
  auto pending = std::make_shared<PendingResume>();
  pending->waiter = std::move(w);
  pending->outcome = outcome_;
  if (token_.CanBeCanceled()) {
    // Weak, because the pending resume owns the registration; a strong capture could keep it alive
    // through its own callback.
    std::weak_ptr<PendingResume> weak = pending;
    pending->registration = token_.Register([weak] {
      if (auto p = weak.lock()) p->Fire(true);
    });
  }
  return pending;
}
}  // namespace detail

bool NextFrame::Suspend(detail::Waiter w) {
  auto p = Prepare(std::move(w));
  Scheduler::Current().AtNextFrame([p] { p->Fire(false); });
  return true;
}

bool DelayFrame::Suspend(detail::Waiter w) {
  auto p = Prepare(std::move(w));
  auto& s = Scheduler::Current();
  // Three frames from frame 10 gives 13. Zero still resumes in frame 11 at the earliest, since a
  // poll is skipped in the frame that added it.
  const long target = s.FrameCount() + frames_;
  s.AddPoll([p, target] {
    // Already fired, by cancellation: returning true removes the poll.
    if (p->fired) return true;
    if (Scheduler::Current().FrameCount() < target) return false;
    p->Fire(false);
    return true;
  });
  return true;
}

bool Delay::Suspend(detail::Waiter w) {
  auto p = Prepare(std::move(w));
  Scheduler::Current().AddTimer(kind_, seconds_, [p] { p->Fire(false); });
  return true;
}

bool WaitUntil::Suspend(detail::Waiter w) {
  auto p = Prepare(std::move(w));
  // The predicate is first asked in a later frame's pass, not at the await, even if it already
  // holds.
  Scheduler::Current().AddPoll([p, pred = pred_] {
    if (p->fired) return true;
    // A coroutine cancelled or destroyed meanwhile (its owner went) is not asked about: the
    // predicate's captures may be gone with it.
    if (!p->waiter.frame || p->waiter.frame->done) return true;
    if (!pred()) return false;
    p->Fire(false);
    return true;
  });
  return true;
}

bool NextPhysicsStep::Suspend(detail::Waiter w) {
  auto p = Prepare(std::move(w));
  Scheduler::Current().AfterPhysicsStep([p] { p->Fire(false); });
  return true;
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  // Awaits in list order, so a failure surfaces when its turn comes and the tasks after it are not
  // awaited here. An empty list completes without waiting.
  for (auto& t : tasks) co_await t;
}

}  // namespace eng
