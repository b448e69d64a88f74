#pragma once
// What every spin state except SpinState shares: the controls, the spin and auto-spin buttons, and
// the five button handlers attached on entry and detached on exit. Entry: the log line, the base
// entry, the handlers, then the state's own entry actions.
#include "engine/core/Object.h"
#include "game/slot/kestrom/State.h"

#include <string>

namespace Kestrom {

class SlotController;
class SlotControls;
class SpinButtonBehavior;
class AutoSpinButtonBehavior;
class SlotPlayer;
class GuiController;
class SoundMaster;

class SlotButtonState : public State<SlotController> {
 public:
  SlotButtonState(SlotController& owner, StateMachine<SlotController>& machine);

  eng::Ref<SlotControls> controls;

  SpinButtonBehavior* SpinButton() const;
  AutoSpinButtonBehavior* AutoSpinButton() const;
  static GuiController* MGUI();
  static SlotPlayer* MPlayer();
  static SoundMaster* MSound();

  void EnterFrom(State<SlotController>* oldState) override;
  void ExitTo(State<SlotController>* newState) override;

  virtual void Spin_PointerDown() {}
  virtual void Spin_LongPointerDown() {}
  virtual void LongPressSpin_Click() {}
  virtual void Spin_Click() {}
  virtual void AutoSpin_Click() {}

  // Whether this state's handlers are on the buttons now.
  bool HandlersAttached() const { return attached_; }

 protected:
  virtual void LogEnter(State<SlotController>* oldState);
  virtual void EnterActions(State<SlotController>* /*oldState*/) {}
  void AttachButtons();
  void DetachButtons();
  SlotController& Slot() const { return *stateObject; }
  bool Auto() const;
  void ChangeTo(State<SlotController>& next) { stateMachine->ChangeState(next); }

 private:
  bool attached_ = false;
  int longPressId_ = 0, clickId_ = 0, downId_ = 0, longDownId_ = 0, autoClickId_ = 0;
  eng::Ref<SpinButtonBehavior> attachedSpin_;
  eng::Ref<AutoSpinButtonBehavior> attachedAuto_;
};

}  // namespace Kestrom
