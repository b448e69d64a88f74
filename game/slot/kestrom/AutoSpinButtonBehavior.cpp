/*
 * Ties a button object to the slot controls: their mode event latches or lifts the pressed look,
 * and a scene button's click passes through PointerUp to ClickEvent. The object may carry an
 * engine button, a scene button or both, and each step acts on those present. Start adds the two
 * listeners and OnDestroy removes them, since their callbacks capture `this`.
 */
#include "game/slot/kestrom/AutoSpinButtonBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/slot/kestrom/ButtonExtensions.h"
#include "game/slot/kestrom/SlotControls.h"

namespace Kestrom {

void AutoSpinButtonBehavior::Start() {
  if (SlotControls* controls = slotControls.TryGet()) {
    modeListener_ = controls->ChangeAutoSpinModeEvent.Add([this](bool pressed) { SetPressed(pressed); });
    // Read here so that the SetPressed below shows a mode set before the listener was added.
    auto_ = controls->Auto;
  }
  autoSpinButton = GetGameObject().GetComponent<eng::Button>();
  sceneAutoSpinButton = GetGameObject().GetComponent<SceneButton>();
  if (SceneButton* b = sceneAutoSpinButton.TryGet()) clickListener_ = b->clickEvent.Add([this] { PointerUp(); });
  // Must follow the two component lookups: before them SetPressed finds no button to change.
  SetPressed(auto_);
  eng::Log::Info("SetPressed(auto) {0}", auto_ ? "True" : "False");
}

void AutoSpinButtonBehavior::OnDestroy() {
  if (SlotControls* controls = slotControls.TryGet()) controls->ChangeAutoSpinModeEvent.Remove(modeListener_);
  if (SceneButton* b = sceneAutoSpinButton.TryGet()) b->clickEvent.Remove(clickListener_);
}

// The interface is drawn after the frame's updates: the mirror follows the controls there.
void AutoSpinButtonBehavior::LateUpdate() {
  if (const SlotControls* controls = slotControls.TryGet()) auto_ = controls->Auto;
}

void AutoSpinButtonBehavior::SetPressed(bool pressed) {
  if (eng::Button* b = autoSpinButton.TryGet()) {
    if (pressed)
      ButtonExtensions::SetPressed(b);
    else
      ButtonExtensions::Release(b);
  }
  if (SceneButton* b = sceneAutoSpinButton.TryGet()) {
    if (pressed)
      b->SetPressed();
    else
      b->Release();
  }
}

void AutoSpinButtonBehavior::PointerUp() {
  // Set before the check, so a release is recorded even while clicks are refused.
  up = true;
  if (!IsInteractable()) return;
  std::string line = GetGameObject().Name() + " Was up.";
  if (const SlotControls* controls = slotControls.TryGet())
    line += std::string(" SpinMode: auto - ") + (controls->Auto ? "True" : "False");
  eng::Log::Info(line);
  ClickEvent.Invoke();
}

bool AutoSpinButtonBehavior::IsInteractable() const {
  // With both buttons present the engine one decides alone; SetInteractable writes both to keep
  // them in step.
  if (const eng::Button* b = autoSpinButton.TryGet()) return b->Interactable();
  if (const SceneButton* b = sceneAutoSpinButton.TryGet()) return b->interactable;
  return true;
}

void AutoSpinButtonBehavior::SetInteractable(bool interactable) {
  if (eng::Button* b = autoSpinButton.TryGet()) b->SetInteractable(interactable);
  if (SceneButton* b = sceneAutoSpinButton.TryGet()) b->interactable = interactable;
}

}  // namespace Kestrom
