#pragma once
// The stage HUD's upgrade button: opens the upgrade popup, and shows its red dot while an open
// card below level 5, or the unlocked unlimited upgrade, can be bought with the coins held.
#include "engine/core/Object.h"
#include "game/stage/StageButtonBase.h"

namespace eng {
class GameObject;
}

class UpgradeButton : public StageButtonBase {
 public:
  static constexpr const char* POPUP_KEY = "PopupMenu_Upgrade";

  eng::Ref<eng::GameObject> redDot;

  void UpdateRedDot();
  static bool CheckAnyUpgradeAvailable();

 protected:
  // Opens "PopupMenu_Upgrade".
  void ExecuteOnClick() override;
  // Binds the object's button to the base click and follows the coins with the red dot.
  void Start() override;
};
