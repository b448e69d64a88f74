/*
 * Every click handler first tries StopAuto, and a click that ended auto mode is used up by that
 * and starts no spin. Only a click made outside auto mode can lead to the pre-spin state.
 */
#include "game/slot/kestrom/InputWaitState.h"

#include "game/slot/kestrom/PreSpinState.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"

namespace Kestrom {

bool InputWaitState::StopAuto() {
  SlotControls* c = controls.TryGet();
  if (!c || !c->Auto) return false;
  c->ResetAutoSpinsMode();
  ApplyInputActivity();
  return true;
}

void InputWaitState::Spin_Click() {
  if (StopAuto()) return;
  ChangeTo(*Slot().preSpinState);
}

void InputWaitState::LongPressSpin_Click() {
  if (StopAuto()) return;
  SlotControls* c = controls.TryGet();
  // Unlike in the idle state, a long press is ignored here when holdToAutoSpin is off.
  if (!c || !c->holdToAutoSpin) return;
  c->SetAutoSpinsMode();
  ChangeTo(*Slot().preSpinState);
}

void InputWaitState::AutoSpin_Click() {
  if (StopAuto()) return;
  if (SlotControls* c = controls.TryGet()) c->SetAutoSpinsMode();
  ChangeTo(*Slot().preSpinState);
}

void InputWaitState::ShowComplete(bool needSpin) {
  if (needSpin) ChangeTo(*Slot().preSpinState);
}

}  // namespace Kestrom
