#pragma once
// The slot's auto-spin button: a click on release, and a latched pressed look while the controls
// are in auto mode.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/slot/kestrom/Notification.h"
#include "game/slot/kestrom/SceneButton.h"

namespace Kestrom {

class SlotControls;

class AutoSpinButtonBehavior : public eng::Component {
 public:
  static constexpr double longPressTime = 2.0;

  eng::Ref<SlotControls> slotControls;
  Notification<> ClickEvent;
  bool up = true;
  bool auto_ = false;  // mirror of the controls' Auto
  eng::Ref<eng::Button> autoSpinButton;
  eng::Ref<SceneButton> sceneAutoSpinButton;

  void SetInteractable(bool interactable);
  bool IsInteractable() const;
  void SetPressed(bool pressed);

  void PointerDown() { up = false; }
  void PointerUp();
  void PointerExit() { up = true; }

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  int modeListener_ = 0, clickListener_ = 0;
};

}  // namespace Kestrom
