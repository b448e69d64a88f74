/*
 * Checks the timing arguments of the public factories, then hands them to Ticks, which starts a
 * separate timer for each subscriber, so each one counts from 0. Disposing a subscription cancels
 * its own timer.
 */
#include "engine/reactive/Observables.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {

namespace {
// A period of 0 selects the one-shot form, which sends 0 and completes; a positive period repeats
// until it is canceled.
Observable<long> Ticks(double due, double period, TimeKind kind) {
  return Observable<long>([due, period, kind](Observer<long> down) -> Subscription {
    auto& timers = ReactiveTimers::Get();
    std::shared_ptr<detail::TimerEntry> entry;
    if (period > 0) {
      entry = timers.Every(kind, due, period, [down](long tick) { down.OnNext(tick); });
    } else {
      entry = timers.After(kind, due, [down](long) {
        down.OnNext(0);
        down.OnCompleted();
      });
    }
    return Subscription([entry] { entry->Cancel(); });
  });
}
}  // namespace

Observable<long> Observables::Interval(double period, TimeKind kind) {
  // The negated test also rejects NaN; infinity passes it and needs its own check.
  if (!(period > 0) || std::isinf(period))
    throw std::invalid_argument("[Observable] Interval needs a positive period, not " + std::to_string(period) + ".");
  // The period doubles as the first delay: Interval(2) ticks at about 2, 4 and 6 seconds.
  return Ticks(period, period, kind);
}

Observable<long> Observables::Timer(double dueTime, TimeKind kind) {
  if (!(dueTime >= 0) || std::isinf(dueTime))
    throw std::invalid_argument("[Observable] Timer needs a due time of zero or more, not " + std::to_string(dueTime) +
                                ".");
  return Ticks(dueTime, 0, kind);
}

Observable<long> Observables::Timer(double dueTime, double period, TimeKind kind) {
  if (!(dueTime >= 0) || std::isinf(dueTime))
    throw std::invalid_argument("[Observable] Timer needs a due time of zero or more, not " + std::to_string(dueTime) +
                                ".");
  if (!(period > 0) || std::isinf(period))
    throw std::invalid_argument("[Observable] Timer needs a positive period, not " + std::to_string(period) + ".");
  return Ticks(dueTime, period, kind);
}

}  // namespace eng
