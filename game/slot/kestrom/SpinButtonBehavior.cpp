/*
 * Turns a SceneButton's pointer events into click, long-press and pointer-down notifications and
 * keeps the spin mode label current. PointerDown opens a press and launches LongPressCheck, which
 * polls once per frame; PointerUp then picks the kind of click from the flag that check left. They
 * share up, longPress, downTime and pressCount_, so a press resets its flags before its check
 * starts.
 */
#include "game/slot/kestrom/SpinButtonBehavior.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "game/slot/kestrom/SlotControls.h"

namespace Kestrom {

bool SpinButtonBehavior::ControlsAuto() const {
  const SlotControls* controls = slotControls.TryGet();
  return controls && controls->Auto;
}

void SpinButtonBehavior::Start() {
  if (SlotControls* controls = slotControls.TryGet())
    modeListener_ = controls->ChangeAutoSpinModeEvent.Add([this](bool autoMode) { SetSpinModeText(autoMode); });
  SetSpinModeText(ControlsAuto());
  spinButton = GetGameObject().GetComponent<eng::Button>();
  sceneSpinButton = GetGameObject().GetComponent<SceneButton>();
  if (SceneButton* b = sceneSpinButton.TryGet()) {
    downListener_ = b->PointerDownEvent.Add([this](const eng::PointerEventData&) { PointerDown(); });
    upListener_ = b->PointerUpEvent.Add([this](const eng::PointerEventData&) { PointerUp(); });
    exitListener_ = b->DragExitEvent.Add([this](const eng::PointerEventData&) { PointerExit(); });
  }
}

// The listeners capture this, so they come off here; either sender may already be gone by then.
void SpinButtonBehavior::OnDestroy() {
  if (SlotControls* controls = slotControls.TryGet()) controls->ChangeAutoSpinModeEvent.Remove(modeListener_);
  if (SceneButton* b = sceneSpinButton.TryGet()) {
    b->PointerDownEvent.Remove(downListener_);
    b->PointerUpEvent.Remove(upListener_);
    b->DragExitEvent.Remove(exitListener_);
  }
}

void SpinButtonBehavior::SetSpinModeText(bool autoMode) {
  if (eng::Text* text = autoText.TryGet()) text->SetText(autoMode ? autoSpinModeText : singleSpinModeText);
}

void SpinButtonBehavior::PointerDown() {
  longPress = false;
  up = false;
  if (!IsInteractable()) return;
  PointerDownEvent.Invoke();
  downTime = eng::Time::Scaled();
  // The number ties a check to its press. If a quick second press sets up back to false while an
  // older check is waiting, that check sees a newer count and quits.
  LongPressCheck(++pressCount_).Forget();
}

eng::Task<void> SpinButtonBehavior::LongPressCheck(int press) {
  // Waiting on the destroy token keeps the loop from resuming on a destroyed component.
  const eng::CancellationToken token = DestroyToken();
  while (!up && press == pressCount_) {
    co_await eng::NextFrame(token);
    if (up || press != pressCount_) co_return;
    // Strictly more: pressed at 10.0, a frame at 12.0 keeps waiting and one at 12.1 fires.
    if (eng::Time::Scaled() - downTime > longPressTime) {
      longPress = true;
      const SlotControls* controls = slotControls.TryGet();
      if (controls && !controls->Auto && controls->holdToAutoSpin) SetSpinModeText(true);
      LongPointerDownEvent.Invoke();
      co_return;
    }
  }
}

void SpinButtonBehavior::PointerUp() {
  eng::Log::Info("spin ponter up");
  // Set ahead of the interactable test, so a button disabled during the hold still ends its check.
  up = true;
  if (!IsInteractable()) return;
  if (longPress) {
    longPress = false;
    LongPressClickEvent.Invoke();
  } else {
    ClickEvent.Invoke();
  }
  // Read after the notifications, whose handlers may change Auto; this also replaces the auto text
  // previewed during a long hold.
  SetSpinModeText(ControlsAuto());
}

void SpinButtonBehavior::PointerExit() { up = true; }

bool SpinButtonBehavior::IsInteractable() const {
  // The UI button decides when both exist; with neither, the answer is true whatever
  // SetInteractable was given.
  if (const eng::Button* b = spinButton.TryGet()) return b->Interactable();
  if (const SceneButton* b = sceneSpinButton.TryGet()) return b->interactable;
  return true;
}

void SpinButtonBehavior::SetInteractable(bool interactable) {
  if (eng::Button* b = spinButton.TryGet()) b->SetInteractable(interactable);
  if (SceneButton* b = sceneSpinButton.TryGet()) b->interactable = interactable;
}

}  // namespace Kestrom
