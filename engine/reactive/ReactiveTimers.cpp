/*
 * Runs callbacks once their due time on a chosen clock has come. After and Every check their times
 * and hand them to Add, which pushes an entry onto that clock's heap, earliest due time first, and
 * shares the entry with the caller, who can cancel it. Run is polled by the scheduler and pops
 * what is due. A canceled entry stays on its heap, and in PendingCount, until Run finds it at the
 * top.
 */
#include "engine/reactive/ReactiveTimers.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {

ReactiveTimers::ReactiveTimers(Engine& engine) : scheduler_(engine.GetScheduler()) {
  // The poll can outlive this object, so it looks at the weak pointer before it touches `this`.
  scheduler_.AddPoll([weak = std::weak_ptr<bool>(alive_), this] {
    if (weak.expired()) return true;
    Run();
    return false;
  });
}

ReactiveTimers::~ReactiveTimers() {
  alive_.reset();
  for (auto& heap : heaps_) {
    while (!heap.empty()) {
      heap.top()->Cancel();  // lets go of the subscribers held by the callbacks
      heap.pop();
    }
  }
}

ReactiveTimers& ReactiveTimers::Get() { return Engine::Get().Service<ReactiveTimers>(); }

std::shared_ptr<detail::TimerEntry> ReactiveTimers::Add(TimeKind kind, double due, double period,
                                                        std::function<void(long)> fire) {
  auto e = std::make_shared<detail::TimerEntry>();
  e->kind = kind;
  e->due = scheduler_.Now(kind) + due;
  e->period = period;
  e->order = order_++;
  e->frame = scheduler_.FrameCount();
  e->fire = std::move(fire);
  heaps_[static_cast<int>(kind)].push(e);
  return e;
}

std::shared_ptr<detail::TimerEntry> ReactiveTimers::After(TimeKind kind, double seconds,
                                                          std::function<void(long)> fire) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(seconds >= 0) || std::isinf(seconds))
    throw std::invalid_argument("[Observable] A due time must be zero or positive, not " + std::to_string(seconds) +
                                ".");
  return Add(kind, seconds, 0, std::move(fire));
}

std::shared_ptr<detail::TimerEntry> ReactiveTimers::Every(TimeKind kind, double due, double period,
                                                          std::function<void(long)> fire) {
  if (!(due >= 0) || std::isinf(due))
    throw std::invalid_argument("[Observable] A due time must be zero or positive, not " + std::to_string(due) + ".");
  if (!(period > 0) || std::isinf(period))
    throw std::invalid_argument("[Observable] A period must be positive, not " + std::to_string(period) + ".");
  return Add(kind, due, period, std::move(fire));
}

size_t ReactiveTimers::PendingCount() const {
  size_t n = 0;
  for (const auto& h : heaps_) n += h.size();
  return n;
}

void ReactiveTimers::Run() {
  const long frame = scheduler_.FrameCount();
  for (int k = 0; k < 3; ++k) {
    Heap& heap = heaps_[k];
    const double now = scheduler_.Now(static_cast<TimeKind>(k));
    std::vector<std::shared_ptr<detail::TimerEntry>> waiting;  // made this frame
    while (!heap.empty()) {
      std::shared_ptr<detail::TimerEntry> e = heap.top();
      if (e->canceled) {
        heap.pop();
        continue;
      }
      if (e->due > now + kTolerance) break;
      heap.pop();
      // Entries made this frame wait outside the heap, or the loop would pop the same one again
      // and again. A rescheduled entry is exempt, so a periodic timer can tick several times in
      // one frame.
      if (!e->rescheduled && e->frame >= frame) {
        waiting.push_back(std::move(e));
        continue;
      }
      if (e->period > 0) {
        // Far behind (the app was in the background): the overdue ticks collapse into one.
        const double behind = std::floor((now + kTolerance - e->due) / e->period);
        // With due 10, period 1 and now 110.5, behind is 100: the timer fires once with tick 100
        // and is next due at 111.
        if (behind > kMaxCatchUpTicks) {
          e->count += static_cast<long>(behind);
          e->due += behind * e->period;
        }
      }
      auto fire = e->fire;  // the callback may cancel its own timer
      const long tick = e->count++;
      // The entry goes back before its callback runs, so a callback that throws does not end a
      // periodic timer. Adding the period to due, not to now, keeps it from drifting.
      if (e->period > 0) {
        e->due += e->period;
        e->rescheduled = true;
        heap.push(e);
      } else {
        e->canceled = true;
        e->fire = nullptr;
      }
      try {
        if (fire) fire(tick);
      } catch (const std::exception& ex) {
        Log::Error("[Observable] A timer callback failed: {}", ex.what());
      }
    }
    for (auto& e : waiting) heap.push(std::move(e));
  }
}

}  // namespace eng
