#pragma once
// Streams made from the engine's clocks, and generic stream factories.
#include "engine/reactive/Observable.h"

#include <vector>

namespace eng {

struct Observables {
  // Ticks 0, 1, 2... every `period` seconds (> 0) of the clock `kind`, the first one `period`
  // after subscribing. See ReactiveTimers for the timing rules.
  static Observable<long> Interval(double period, TimeKind kind = TimeKind::Scaled);
  // One tick (0) after `dueTime` seconds (>= 0; never in the subscribing frame), then completes.
  static Observable<long> Timer(double dueTime, TimeKind kind = TimeKind::Scaled);
  // Ticks 0 after `dueTime`, then 1, 2... every `period` seconds.
  static Observable<long> Timer(double dueTime, double period, TimeKind kind = TimeKind::Scaled);

  // A stream whose `subscribe` is called for every subscriber.
  template <class T>
  static Observable<T> Create(std::function<Subscription(Observer<T>)> subscribe) {
    if (!subscribe) throw std::invalid_argument("[Observable] Create needs a subscribe function.");
    return Observable<T>(std::move(subscribe));
  }
  // Values of every stream; completes when all have completed, fails on the first error.
  template <class T>
  static Observable<T> Merge(std::vector<Observable<T>> sources) {
    return detail::MergeAll<T>(std::move(sources));
  }
};

}  // namespace eng
