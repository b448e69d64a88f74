/*
 * Picks one of four owned sub-states each time the spin is entered and forwards entry and exit to
 * it. The choice lives in subState, which points into the unique_ptr members and is null between
 * spins.
 */
#include "game/slot/kestrom/SpinState.h"

#include "engine/core/Log.h"
#include "game/slot/kestrom/AutoSpinState.h"
#include "game/slot/kestrom/EndLessSpinState.h"
#include "game/slot/kestrom/FreeSpinState.h"
#include "game/slot/kestrom/NormalSpinState.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"

namespace Kestrom {

SpinState::SpinState(SlotController& owner, StateMachine<SlotController>& machine)
    : State<SlotController>(owner, machine),
      controls(owner.controls),
      normalSpinState(std::make_unique<NormalSpinState>(owner, machine)),
      freeSpinState(std::make_unique<FreeSpinState>(owner, machine)),
      autoSpinState(std::make_unique<AutoSpinState>(owner, machine)),
      endLessSpinState(std::make_unique<EndLessSpinState>(owner, machine)) {}

// Defined here because unique_ptr needs the sub-state types complete to delete them.
SpinState::~SpinState() = default;

std::string SpinState::ToString() const { return subState ? subState->ToString() : "SpinState"; }

void SpinState::EnterFrom(State<SlotController>* oldState) {
  // No sub-state is chosen yet, so after a normal exit this logs "SpinState".
  if (dLog) eng::Log::Info(ToString() + " - Enter From: " + Name(oldState));
  State<SlotController>::EnterFrom(oldState);
  const SlotControls* c = controls.TryGet();
  // Order is priority: free spins beat Auto, and Auto beats manual stop. Missing controls give the
  // normal spin.
  if (c && c->HasFreeSpin())
    subState = freeSpinState.get();
  else if (c && c->Auto)
    subState = autoSpinState.get();
  else if (c && c->UseManualStop())
    subState = endLessSpinState.get();
  else
    subState = normalSpinState.get();
  if (dLog) eng::Log::Info("Spin Substate: " + subState->ToString());
  subState->EnterFrom(oldState);
}

void SpinState::ExitTo(State<SlotController>* newState) {
  State<SlotController>::ExitTo(newState);
  if (subState) subState->ExitTo(newState);
  // Cleared last, since the sub-state's own exit must run first.
  subState = nullptr;
}

}  // namespace Kestrom
