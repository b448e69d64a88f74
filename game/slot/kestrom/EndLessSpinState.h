#pragma once
// A spin that turns until the player stops it with the spin button.
#include "game/slot/kestrom/SlotButtonState.h"

namespace Kestrom {

class EndLessSpinState : public SlotButtonState {
 public:
  using SlotButtonState::SlotButtonState;
  std::string ToString() const override { return "EndlessSpinState"; }
  void Spin_Click() override;
  void LongPressSpin_Click() override;

 protected:
  void EnterActions(State<SlotController>* oldState) override;
};

}  // namespace Kestrom
