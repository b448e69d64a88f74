#include "engine/core/Clock.h"

#include <thread>

namespace eng {

double RealClock::Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count(); }

void RealClock::SleepUntil(double until) {
  const double wait = until - Now();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace eng
