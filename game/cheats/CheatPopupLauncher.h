#pragma once
// Opens the testers' cheat panel: a component placed in a scene, whose OpenCheatPopup a control
// of that scene calls (the stage scene's "BaseCanvas/CheatButton"). At most one panel exists.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Transform;
}

class CheatPopupLauncher : public eng::Component {
 public:
  ENG_CLONEABLE(CheatPopupLauncher)
  CheatPopupLauncher() = default;
  CheatPopupLauncher(const CheatPopupLauncher&) = default;

  static constexpr const char* BUTTON_NAME = "CheatButton";

  // With a panel in the loaded scenes: logs that it is open and does nothing else. Otherwise makes
  // "XXX_CheatPopup" in the active scene with the panel on it.
  void OpenCheatPopup();
  // The launcher of the loaded scenes opens it, or the same steps run without one.
  static void Open();

  // A small button "CheatButton" under `canvas` (in the top bar, clear of the HUD's controls)
  // with a launcher that its click calls.
  static CheatPopupLauncher& BuildButton(eng::Transform& canvas);

 private:
  static void OpenPanel();
};
