/*
 * Connects the spin and auto-spin buttons to the current state: entering adds listeners that
 * forward to the state's virtual handlers, and leaving removes them. The buttons and listener ids
 * are remembered on attaching, so detaching addresses exactly what was attached. The button
 * getters go through the controls reference and give null when the controls are gone.
 */
#include "game/slot/kestrom/SlotButtonState.h"

#include "engine/core/Log.h"
#include "game/slot/kestrom/AutoSpinButtonBehavior.h"
#include "game/slot/kestrom/GuiController.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"
#include "game/slot/kestrom/SlotPlayer.h"
#include "game/slot/kestrom/SoundMaster.h"
#include "game/slot/kestrom/SpinButtonBehavior.h"

namespace Kestrom {

SlotButtonState::SlotButtonState(SlotController& owner, StateMachine<SlotController>& machine)
    : State<SlotController>(owner, machine), controls(owner.controls) {}

SpinButtonBehavior* SlotButtonState::SpinButton() const {
  const SlotControls* c = controls.TryGet();
  return c ? c->SpinButton() : nullptr;
}
AutoSpinButtonBehavior* SlotButtonState::AutoSpinButton() const {
  const SlotControls* c = controls.TryGet();
  return c ? c->AutoSpinButton() : nullptr;
}
GuiController* SlotButtonState::MGUI() { return GuiController::Instance(); }
SlotPlayer* SlotButtonState::MPlayer() { return SlotPlayer::Instance(); }
SoundMaster* SlotButtonState::MSound() { return SoundMaster::Instance(); }

bool SlotButtonState::Auto() const {
  const SlotControls* c = controls.TryGet();
  return c && c->Auto;
}

void SlotButtonState::LogEnter(State<SlotController>* oldState) {
  if (dLog) eng::Log::Info(ToString() + " - Enter From: " + Name(oldState));
}

void SlotButtonState::EnterFrom(State<SlotController>* oldState) {
  LogEnter(oldState);
  State<SlotController>::EnterFrom(oldState);
  // Handlers go on before the entry actions because those may change state at once. In the other
  // order they would be added after the state had been left.
  AttachButtons();
  EnterActions(oldState);
}

void SlotButtonState::ExitTo(State<SlotController>* newState) {
  State<SlotController>::ExitTo(newState);
  DetachButtons();
}

void SlotButtonState::AttachButtons() {
  // Clears any earlier attachment first; otherwise a second call would lose the old ids and each
  // click would reach the handler twice.
  DetachButtons();
  if (SpinButtonBehavior* b = SpinButton()) {
    // The button is remembered because SpinButton() asks the controls afresh and may answer
    // differently by the time of leaving.
    attachedSpin_ = b;
    longPressId_ = b->LongPressClickEvent.Add([this] { LongPressSpin_Click(); });
    clickId_ = b->ClickEvent.Add([this] { Spin_Click(); });
    downId_ = b->PointerDownEvent.Add([this] { Spin_PointerDown(); });
    longDownId_ = b->LongPointerDownEvent.Add([this] { Spin_LongPointerDown(); });
  }
  if (AutoSpinButtonBehavior* b = AutoSpinButton()) {
    attachedAuto_ = b;
    autoClickId_ = b->ClickEvent.Add([this] { AutoSpin_Click(); });
  }
  attached_ = true;
}

void SlotButtonState::DetachButtons() {
  if (SpinButtonBehavior* b = attachedSpin_.TryGet()) {
    b->LongPressClickEvent.Remove(longPressId_);
    b->ClickEvent.Remove(clickId_);
    b->PointerDownEvent.Remove(downId_);
    b->LongPointerDownEvent.Remove(longDownId_);
  }
  if (AutoSpinButtonBehavior* b = attachedAuto_.TryGet()) b->ClickEvent.Remove(autoClickId_);
  // Emptied so that a second detach finds no button and removes nothing.
  attachedSpin_ = nullptr;
  attachedAuto_ = nullptr;
  longPressId_ = clickId_ = downId_ = longDownId_ = autoClickId_ = 0;
  attached_ = false;
}

}  // namespace Kestrom
