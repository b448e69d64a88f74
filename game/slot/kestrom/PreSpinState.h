#pragma once
// The check before a spin, decided during its own entry: no line selected or too few coins (and
// no free spin) go back to idle with a message; otherwise on to the spin.
#include "game/slot/kestrom/SlotButtonState.h"

namespace Kestrom {

class PreSpinState : public SlotButtonState {
 public:
  static constexpr float messageTime = 1.5f;
  using SlotButtonState::SlotButtonState;
  std::string ToString() const override { return "PreSpinState"; }

 protected:
  void EnterActions(State<SlotController>* oldState) override;
};

}  // namespace Kestrom
