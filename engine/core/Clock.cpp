/*
 * Gives the frame loop its seconds, from the steady clock or from counted frames plus jumped
 * waits.
 */
#include "engine/core/Clock.h"

#include <cmath>
#include <thread>

namespace eng {

double RealClock::Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count(); }

void RealClock::SleepUntil(double until) {
  const double wait = until - Now();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void SimulatedClock::SleepUntil(double until) {
  const double now = Seconds();
  if (until > now) jumped_ = jumped_.load() + (until - now);
}

double SimulatedClock::StepFrame() {
  ++frames_;
  const double jumped = jumped_.load();
  // Waits jumped since the last step belong to this one: after a 0.5 s jump the step is 1/60 +
  // 0.5, about 0.517 s.
  const double step = 1.0 / kFramesPerSecond + (jumped - jumpedAtStep_);
  jumpedAtStep_ = jumped;
  return step;
}

std::optional<std::int64_t> SimulatedClock::DeviceTicks() const {
  return deviceStart_ + std::llround(Seconds() * 1e7);
}

}  // namespace eng
