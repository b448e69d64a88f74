#include "game/slot/kestrom/LooseState.h"

#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"

namespace Kestrom {

void LooseState::ApplyInputActivity() {
  SlotControls* c = controls.TryGet();
  if (!c) return;
  if (c->FreeSpins > 0 && c->AutoPlayFreeSpins())
    c->SetControlActivity(false, false, false);
  else if (c->FreeSpins > 0)
    c->SetControlActivity(false, true, false);
  else if (c->Auto)
    c->SetControlActivity(false, true, true);
  else
    c->SetControlActivity(true, true, true);
}

void LooseState::EnterActions(State<SlotController>* /*oldState*/) {
  ApplyInputActivity();
  Slot().LooseShow([this](bool needSpin) { ShowComplete(needSpin); });
}

}  // namespace Kestrom
