#pragma once
// A spin of the auto-spin cycle; any click ends auto mode.
#include "game/slot/kestrom/SlotButtonState.h"

namespace Kestrom {

class AutoSpinState : public SlotButtonState {
 public:
  using SlotButtonState::SlotButtonState;
  std::string ToString() const override { return "AutoSpinState"; }
  void Spin_Click() override { Reset(); }
  void LongPressSpin_Click() override { Reset(); }
  void AutoSpin_Click() override { Reset(); }

 protected:
  void EnterActions(State<SlotController>* oldState) override;

 private:
  void Reset();
};

}  // namespace Kestrom
