#pragma once
// The continuous win display after the win show, waiting for input or spinning on by itself.
#include "game/slot/kestrom/InputWaitState.h"

namespace Kestrom {

class FreeInputWinState : public InputWaitState {
 public:
  using InputWaitState::InputWaitState;
  std::string ToString() const override { return "FreeInputWinState"; }

 protected:
  void EnterActions(State<SlotController>* oldState) override;
  void ApplyInputActivity() override;
};

}  // namespace Kestrom
