/*
 * Runs the win show on entry and moves to the free-input win state when the show calls back;
 * button presses meanwhile can only end auto play.
 */
#include "game/slot/kestrom/WinState.h"

#include "game/slot/kestrom/FreeInputWinState.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"

namespace Kestrom {

void WinState::EnterActions(State<SlotController>* /*oldState*/) {
  if (SlotControls* c = controls.TryGet()) c->SetControlActivity(false, c->Auto, false);
  Slot().WinShow([this] { ChangeTo(*Slot().freeInputWinState); });
}

void WinState::StopAuto() {
  SlotControls* c = controls.TryGet();
  if (!c || !c->Auto) return;
  c->ResetAutoSpinsMode();
  // Auto is read again after the reset.
  c->SetControlActivity(false, c->Auto, false);
}

}  // namespace Kestrom
