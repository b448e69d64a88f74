#pragma once
// An ordinary spin: controls off, the bet taken, the spin started. Its constructor moves the
// machine to the win or lose state at the end of every spin's win calculation, for the
// controller's whole life.
#include "game/slot/kestrom/SlotButtonState.h"

namespace Kestrom {

class NormalSpinState : public SlotButtonState {
 public:
  NormalSpinState(SlotController& owner, StateMachine<SlotController>& machine);
  std::string ToString() const override { return "NormalSpinState"; }

 protected:
  void EnterActions(State<SlotController>* oldState) override;
};

}  // namespace Kestrom
