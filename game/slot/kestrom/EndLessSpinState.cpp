/*
 * Entering takes the bet and then starts the endless run; either kind of click asks the controller
 * to force a stop and then switches the controls off.
 */
#include "game/slot/kestrom/EndLessSpinState.h"

#include "engine/core/Log.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"

namespace Kestrom {

void EndLessSpinState::EnterActions(State<SlotController>* /*oldState*/) {
  if (SlotControls* c = controls.TryGet()) c->SetControlActivity(false, true);
  if (dLog) eng::Log::Info(ToString() + "  - run endless spin");
  // Without live controls the bet is skipped, but the reels still start.
  if (SlotControls* c = controls.TryGet()) c->ApplyBet();
  Slot().RunSlotEndLess();
}

void EndLessSpinState::Spin_Click() {
  Slot().ForceStopSlot();
  if (SlotControls* c = controls.TryGet()) c->SetControlActivity(false, false);
  eng::Log::Info("endless spin click");
}

void EndLessSpinState::LongPressSpin_Click() {
  Slot().ForceStopSlot();
  if (SlotControls* c = controls.TryGet()) c->SetControlActivity(false, false);
}

}  // namespace Kestrom
