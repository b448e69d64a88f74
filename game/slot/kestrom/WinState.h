#pragma once
// The win show after a winning spin; then the free-input win display.
#include "game/slot/kestrom/SlotButtonState.h"

namespace Kestrom {

class WinState : public SlotButtonState {
 public:
  using SlotButtonState::SlotButtonState;
  std::string ToString() const override { return "WinState"; }
  void Spin_Click() override { StopAuto(); }
  void LongPressSpin_Click() override { StopAuto(); }
  void AutoSpin_Click() override { StopAuto(); }

 protected:
  void EnterActions(State<SlotController>* oldState) override;

 private:
  void StopAuto();
};

}  // namespace Kestrom
