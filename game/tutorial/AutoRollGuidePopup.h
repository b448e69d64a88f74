#pragma once
// The auto-roll guide ("PopupGuide_Auto"): explains holding the roll button for auto-roll. It
// cannot be dismissed for its first GUARD_MILLISECONDS of game time: its close button is hidden
// and its dimmed backdrop takes no click until then; afterwards both close it (the base popup's
// tagged buttons). Opened as a DoNotClose popup, so the back key skips it.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/ui/PopupRoot.h"

namespace eng {
class Button;
class GameObject;
class Transform;
}  // namespace eng

class AutoRollGuidePopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupGuide_Auto";
  static constexpr int GUARD_MILLISECONDS = 2000;

  eng::Ref<eng::Button> dimmedBtn;
  eng::Ref<eng::Button> closeBtn;

  AutoRollGuidePopup() { captureScreen = true; }

  // Starts the delayed reveal of the close button (not awaited).
  void ShowCloseBtn();

  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;

 private:
  eng::Task<void> ShowCloseBtnAsync();
};
