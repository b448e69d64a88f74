/*
 * Turns each kind of click into a change to the pre-spin state, switching the controls to auto
 * mode first when the click calls for it, so that the next state already finds the mode set.
 */
#include "game/slot/kestrom/IddleState.h"

#include "engine/core/Log.h"
#include "game/slot/kestrom/PreSpinState.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"

namespace Kestrom {

void IddleState::LogEnter(State<SlotController>* oldState) {
  if (dLog) eng::Log::Info(ToString() + " - enter from: " + Name(oldState));
}

void IddleState::ExitTo(State<SlotController>* newState) {
  if (dLog) eng::Log::Info(ToString() + " - Exit To: " + Name(newState));
  SlotButtonState::ExitTo(newState);
}

void IddleState::Spin_Click() {
  eng::Log::Info(ToString() + " - Spin Click");
  ChangeTo(*Slot().preSpinState);
}

void IddleState::LongPressSpin_Click() {
  // Without holdToAutoSpin a long press still spins, just without setting auto mode.
  if (SlotControls* c = controls.TryGet(); c && c->holdToAutoSpin) c->SetAutoSpinsMode();
  ChangeTo(*Slot().preSpinState);
}

void IddleState::AutoSpin_Click() {
  eng::Log::Info(ToString() + " - Auto Spin Click");
  if (SlotControls* c = controls.TryGet()) c->SetAutoSpinsMode();
  ChangeTo(*Slot().preSpinState);
}

}  // namespace Kestrom
