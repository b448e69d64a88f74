/*
 * Starts one automatic spin on entry, setting the controls' activity and applying the bet before
 * the slot runs; a click leaves auto mode through the controls' reset.
 */
#include "game/slot/kestrom/AutoSpinState.h"

#include "engine/core/Log.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"

namespace Kestrom {

void AutoSpinState::EnterActions(State<SlotController>* /*oldState*/) {
  if (SlotControls* c = controls.TryGet()) c->SetControlActivity(false, true);
  if (dLog) eng::Log::Info(ToString() + "  - run auto spin");
  if (SlotControls* c = controls.TryGet()) c->ApplyBet();
  Slot().RunSlot();
}

void AutoSpinState::Reset() {
  if (SlotControls* c = controls.TryGet()) c->ResetAutoSpinsMode();
}

}  // namespace Kestrom
