/*
 * Switches a group of objects on and off in a task that lasts until it is told to stop. Stopping
 * just sets fields; the task reads them at the top of its loop and then applies the final state
 * itself.
 */
#include "game/slot_tools/BlinkLampsRealistic.h"

#include "engine/core/Scheduler.h"

namespace Kestrom {

void BlinkLampsRealistic::Start() {
  initialStateDict.clear();
  // Recorded before any blinking starts, since the blinking overwrites these states and a restore
  // needs them.
  for (const auto& o : objects)
    if (const eng::GameObject* g = o.TryGet()) initialStateDict.emplace_back(o, g->ActiveSelf());
  if (autoStart) StartBlink();
}

void BlinkLampsRealistic::StartBlink() {
  blink = true;
  Blink(DestroyToken()).Forget();
}

void BlinkLampsRealistic::StoptBlink() {
  // Takes effect when the current cycle ends, so with the default times the lamps may go on for up
  // to about a second.
  blink = false;
  stopFlag = StopFlag::Disable;
}

void BlinkLampsRealistic::StoptAndRestoreState() {
  blink = false;
  stopFlag = StopFlag::Restore;
}

eng::Task<void> BlinkLampsRealistic::Blink(eng::CancellationToken token) {
  for (;;) {
    if (!blink) {
      if (stopFlag == StopFlag::Disable) SetActiveObjects(false);
      if (stopFlag == StopFlag::Active) SetActiveObjects(true);
      if (stopFlag == StopFlag::Restore) RestorState();
      // Cleared so that this order does not carry over to a later run.
      stopFlag = StopFlag::None;
      co_return;
    }
    SetActiveObjects(true);
    co_await eng::Delay(onTime, token);
    SetActiveObjects(false);
    co_await eng::Delay(offTime, token);
  }
}

void BlinkLampsRealistic::SetActiveObjects(bool active) {
  for (const auto& o : objects)
    if (eng::GameObject* g = o.TryGet()) g->SetActive(active);
}

void BlinkLampsRealistic::RestorState() {
  for (const auto& [o, active] : initialStateDict)
    if (eng::GameObject* g = o.TryGet()) g->SetActive(active);
}

}  // namespace Kestrom
