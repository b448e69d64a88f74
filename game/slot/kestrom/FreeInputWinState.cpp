/*
 * Sets the controls, then starts the win display, whose callback passes needSpin on to
 * ShowComplete().
 */
#include "game/slot/kestrom/FreeInputWinState.h"

#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"

namespace Kestrom {

void FreeInputWinState::ApplyInputActivity() {
  SlotControls* c = controls.TryGet();
  if (!c) return;
  // Remaining free spins are checked first; only when none are left does Auto decide the flags.
  if (c->FreeSpins > 0 && c->AutoPlayFreeSpins())
    c->SetControlActivity(false, false, false);
  else if (c->FreeSpins > 0)
    c->SetControlActivity(false, true, false);
  else
    c->SetControlActivity(!c->Auto, true, !c->Auto);
}

void FreeInputWinState::EnterActions(State<SlotController>* /*oldState*/) {
  ApplyInputActivity();
  Slot().FreeInputWinShow([this](bool needSpin) { ShowComplete(needSpin); });
}

}  // namespace Kestrom
