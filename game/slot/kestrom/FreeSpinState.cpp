/*
 * Marks the spin as free, uses up one free spin if any is left, and starts the reels; clicks act
 * on the controls alone.
 */
#include "game/slot/kestrom/FreeSpinState.h"

#include "engine/core/Log.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"

namespace Kestrom {

void FreeSpinState::EnterActions(State<SlotController>* /*oldState*/) {
  SlotControls* c = controls.TryGet();
  if (c) c->SetControlActivity(false, c->Auto);
  if (dLog) eng::Log::Info(ToString() + "  - run free spin");
  Slot().IsFreeSpin = true;
  if (c && c->FreeSpins > 0) {
    // Lowered before the event, so with 5 left listeners receive 4.
    --c->FreeSpins;
    c->ChangeFreeSpinsEvent.Invoke(c->FreeSpins);
  }
  Slot().RunSlot();
}

void FreeSpinState::Stop() {
  if (SlotControls* c = controls.TryGet()) {
    c->ResetAutoSpinsMode();
    c->SetControlActivity(false, false);
  }
}

}  // namespace Kestrom
