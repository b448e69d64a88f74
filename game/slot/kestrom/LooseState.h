#pragma once
// After a spin without a win: the lose show, then waiting for input or spinning on by itself.
#include "game/slot/kestrom/InputWaitState.h"

namespace Kestrom {

class LooseState : public InputWaitState {
 public:
  using InputWaitState::InputWaitState;
  std::string ToString() const override { return "LooseState"; }

 protected:
  void EnterActions(State<SlotController>* oldState) override;
  void ApplyInputActivity() override;
};

}  // namespace Kestrom
