/*
 * Starts a numbered delay on each activation; only the delay with the latest number may switch the
 * object off.
 */
#include "game/drops/SelfDeactivation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"

void SelfDeactivation::OnEnable() { DeactivateLater(++run).Forget(); }

eng::Task<void> SelfDeactivation::DeactivateLater(int thisRun) {
  co_await eng::Delay(seconds);
  // A later activation restarts the clock.
  if (thisRun == run && GetGameObject().ActiveSelf()) GetGameObject().SetActive(false);
}
