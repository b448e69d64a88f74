#pragma once
// Waiting for the player: a spin, long-press or auto-spin click goes to the pre-spin check.
#include "game/slot/kestrom/SlotButtonState.h"

namespace Kestrom {

class IddleState : public SlotButtonState {
 public:
  using SlotButtonState::SlotButtonState;
  std::string ToString() const override { return "IddleState"; }
  void ExitTo(State<SlotController>* newState) override;
  void Spin_Click() override;
  void LongPressSpin_Click() override;
  void AutoSpin_Click() override;

 protected:
  void LogEnter(State<SlotController>* oldState) override;
};

}  // namespace Kestrom
