#pragma once
// What the states after a show share (the free-input win display and the lose state): their input
// activity, and the clicks: in auto mode any click ends auto mode and re-applies the activity;
// outside it a spin click, an auto-spin click (auto mode set) or, with holdToAutoSpin, a long-press
// click (auto mode set) goes to the pre-spin check.
#include "game/slot/kestrom/SlotButtonState.h"

namespace Kestrom {

class InputWaitState : public SlotButtonState {
 public:
  using SlotButtonState::SlotButtonState;
  void Spin_Click() override;
  void LongPressSpin_Click() override;
  void AutoSpin_Click() override;

 protected:
  // (controls, spin button, auto-spin button) for the current free spins and mode.
  virtual void ApplyInputActivity() = 0;
  // The show's completion: on to the pre-spin check when needSpin.
  void ShowComplete(bool needSpin);

 private:
  bool StopAuto();
};

}  // namespace Kestrom
