/*
 * Starts a paid spin on entry and, through a listener added at construction, picks the state that
 * follows it.
 */
#include "game/slot/kestrom/NormalSpinState.h"

#include "engine/core/Log.h"
#include "game/slot/kestrom/LooseState.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"
#include "game/slot/kestrom/WinState.h"

namespace Kestrom {

NormalSpinState::NormalSpinState(SlotController& owner, StateMachine<SlotController>& machine)
    : SlotButtonState(owner, machine) {
  // The listener holds this and is not tied to the state being current, so the state has to live
  // as long as the event can fire.
  owner.EndWinCalcEvent.Add([this](bool win) {
    SlotController& slot = Slot();
    if (win)
      ChangeTo(*slot.winState);
    else
      ChangeTo(*slot.looseState);
  });
}

void NormalSpinState::EnterActions(State<SlotController>* /*oldState*/) {
  if (SlotControls* c = controls.TryGet()) c->SetControlActivity(false, false);
  if (dLog) eng::Log::Info(ToString() + "  - run normal spin");
  if (SlotControls* c = controls.TryGet()) c->ApplyBet();
  Slot().RunSlot();
}

}  // namespace Kestrom
