#pragma once
// The slot's spin button: a click on release, or, after holding it more than longPressTime, a long
// pointer-down while held and a long-press click on release. Dragging off the button ends the
// long-press check without a click. Its label shows the controls' spin mode.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/slot/kestrom/Notification.h"
#include "game/slot/kestrom/SceneButton.h"

#include <string>

namespace Kestrom {

class SlotControls;

class SpinButtonBehavior : public eng::Component {
 public:
  static constexpr double longPressTime = 2.0;

  eng::Ref<eng::Text> autoText;
  eng::Ref<SlotControls> slotControls;
  std::string autoSpinModeText = "AUTO";
  std::string singleSpinModeText = "Hold for AutoSpin";
  Notification<> ClickEvent;
  Notification<> LongPressClickEvent;
  Notification<> PointerDownEvent;
  Notification<> LongPointerDownEvent;

  bool up = true;
  double downTime = 0;
  bool longPress = false;
  eng::Ref<eng::Button> spinButton;
  eng::Ref<SceneButton> sceneSpinButton;

  void SetInteractable(bool interactable);
  bool IsInteractable() const;
  void SetSpinModeText(bool autoMode);

  void PointerDown();
  void PointerUp();
  void PointerExit();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Task<void> LongPressCheck(int press);
  bool ControlsAuto() const;

  int pressCount_ = 0;
  int modeListener_ = 0, downListener_ = 0, upListener_ = 0, exitListener_ = 0;
};

}  // namespace Kestrom
