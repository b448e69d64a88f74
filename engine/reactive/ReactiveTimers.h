#pragma once
// The clock behind interval, timer and throttle streams: one engine service, run once per frame
// in the scheduler's resumption pass. Times are anchored to when a timer is made, so a periodic
// timer does not drift; when one frame passes several due times, every due tick fires in that
// frame, in time order across all timers (timers due at the same time fire in creation order).
// A timer never fires in the frame it was made. A periodic timer more than kMaxCatchUpTicks
// periods behind (after the app was in the background) fires once for all of them, with the
// tick number of the latest.
#include "engine/core/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

namespace eng {

class Engine;

namespace detail {
struct TimerEntry {
  TimeKind kind = TimeKind::Scaled;
  double due = 0;
  double period = 0;  // 0: fires once
  uint64_t order = 0;
  long frame = 0;
  long count = 0;
  bool rescheduled = false;
  bool canceled = false;
  std::function<void(long)> fire;
  // Stops the timer and lets go of its callback at once.
  void Cancel() {
    canceled = true;
    fire = nullptr;
  }
};
}  // namespace detail

class ReactiveTimers {
 public:
  // Times within this of the clock count as due (frame times are sums of floating-point steps).
  static constexpr double kTolerance = 1e-6;
  static constexpr int kMaxCatchUpTicks = 60;

  explicit ReactiveTimers(Engine& engine);
  ~ReactiveTimers();
  ReactiveTimers(const ReactiveTimers&) = delete;
  ReactiveTimers& operator=(const ReactiveTimers&) = delete;

  // The service of the running engine. Throws std::logic_error when there is none.
  static ReactiveTimers& Get();

  // Calls fire(0) once `seconds` have passed on the clock `kind`.
  std::shared_ptr<detail::TimerEntry> After(TimeKind kind, double seconds, std::function<void(long)> fire);
  // Calls fire(0) after `due` seconds, then fire(1), fire(2)... every `period` (> 0) seconds.
  std::shared_ptr<detail::TimerEntry> Every(TimeKind kind, double due, double period, std::function<void(long)> fire);

  size_t PendingCount() const;

 private:
  struct Later {
    bool operator()(const std::shared_ptr<detail::TimerEntry>& a, const std::shared_ptr<detail::TimerEntry>& b) const {
      return a->due != b->due ? a->due > b->due : a->order > b->order;
    }
  };
  using Heap =
      std::priority_queue<std::shared_ptr<detail::TimerEntry>, std::vector<std::shared_ptr<detail::TimerEntry>>, Later>;

  std::shared_ptr<detail::TimerEntry> Add(TimeKind kind, double due, double period, std::function<void(long)> fire);
  void Run();

  Scheduler& scheduler_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  uint64_t order_ = 0;
  Heap heaps_[3];
};

}  // namespace eng
