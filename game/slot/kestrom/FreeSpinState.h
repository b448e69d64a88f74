#pragma once
// A free spin: uses one free spin and takes no bet; any click ends auto mode and switches the
// controls off.
#include "game/slot/kestrom/SlotButtonState.h"

namespace Kestrom {

class FreeSpinState : public SlotButtonState {
 public:
  using SlotButtonState::SlotButtonState;
  std::string ToString() const override { return "FreeSpinState"; }
  void Spin_Click() override { Stop(); }
  void LongPressSpin_Click() override { Stop(); }
  void AutoSpin_Click() override { Stop(); }

 protected:
  void EnterActions(State<SlotController>* oldState) override;

 private:
  void Stop();
};

}  // namespace Kestrom
