/*
 * Switches a set of objects on and off in a coroutine driven by the machine's events: a win sets
 * blink and starts the loop, a spin start clears it. Without a SlotController nothing is
 * subscribed.
 */
#include "game/slot_tools/LightPanelsControl.h"

#include "engine/core/Scheduler.h"
#include "game/slot/kestrom/SlotController.h"

namespace Kestrom {

void LightPanelsControl::Start() {
  SlotController* slot = slotController.TryGet();
  if (!slot) return;
  const eng::Ref<LightPanelsControl> self(this);
  startId_ = slot->StartSpinEvent.Add([self] {
    if (auto* p = self.TryGet()) p->StoptBlink();
  });
  winId_ = slot->AnyWinEvent.Add([self] {
    if (auto* p = self.TryGet()) p->StartBlink();
  });
}

void LightPanelsControl::OnDestroy() {
  if (SlotController* slot = slotController.TryGet()) {
    slot->StartSpinEvent.Remove(startId_);
    slot->AnyWinEvent.Remove(winId_);
  }
}

void LightPanelsControl::StartBlink() {
  blink = true;
  Blink(DestroyToken()).Forget();
}

void LightPanelsControl::StoptBlink() {
  blink = false;
  SetActivePanels(false);
}

// With blinkTime 0.5 a cycle is half a second lit and half a second dark. The flag is read only at
// the start of a cycle; destruction cancels the waits through the token.
eng::Task<void> LightPanelsControl::Blink(eng::CancellationToken token) {
  while (blink) {
    SetActivePanels(true);
    co_await eng::Delay(blinkTime, token);
    SetActivePanels(false);
    co_await eng::Delay(blinkTime, token);
  }
}

void LightPanelsControl::SetActivePanels(bool active) {
  for (const auto& p : panels)
    if (eng::GameObject* g = p.TryGet()) g->SetActive(active);
}

}  // namespace Kestrom
