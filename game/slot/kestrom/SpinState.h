#pragma once
// The spin itself, in one of four sub-states chosen on entry (free spin, auto, endless with a
// manual stop, normal); the sub-state attaches its own button handlers and starts the spin.
#include "game/slot/kestrom/State.h"

#include <memory>
#include <string>

namespace Kestrom {

class SlotController;
class SlotControls;
class NormalSpinState;
class FreeSpinState;
class AutoSpinState;
class EndLessSpinState;

class SpinState : public State<SlotController> {
 public:
  SpinState(SlotController& owner, StateMachine<SlotController>& machine);
  ~SpinState() override;

  eng::Ref<SlotControls> controls;
  std::unique_ptr<NormalSpinState> normalSpinState;
  std::unique_ptr<FreeSpinState> freeSpinState;
  std::unique_ptr<AutoSpinState> autoSpinState;
  std::unique_ptr<EndLessSpinState> endLessSpinState;

  std::string ToString() const override;
  void EnterFrom(State<SlotController>* oldState) override;
  void ExitTo(State<SlotController>* newState) override;
};

}  // namespace Kestrom
