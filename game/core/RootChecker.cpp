/*
 * Start runs the virtual Check at once; each base Check launches one task that waits and calls
 * Check again.
 */
#include "game/core/RootChecker.h"

#include "engine/core/Scheduler.h"

void RootChecker::Start() { Check(); }

void RootChecker::Check() { ScheduleNext().Forget(); }

eng::Task<void> RootChecker::ScheduleNext() {
  try {
    if (checkDelay > 0)
      co_await eng::Delay(checkDelay, eng::TimeKind::Unscaled, DestroyToken());
    else
      co_await eng::NextFrame(DestroyToken());
  } catch (const eng::OperationCanceled&) {
    // Cancellation through the destroy token ends the chain here, before Check can run on a
    // destroyed component.
    co_return;
  }
  Check();
}
