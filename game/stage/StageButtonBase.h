#pragma once
// Base of the stage HUD's other buttons (upgrade, event and collection buttons): a click acts only
// while the roll button is Normal, and a click during auto-roll stops auto-roll instead of acting.
// The roll button is cached for all stage buttons (per engine; a destroyed one is found again).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Engine;
}
class RollDiceButton;

class StageButtonBase : public eng::Component {
 public:
  // The shared cache of the roll button, owned by the running engine.
  struct Cache {
    explicit Cache(eng::Engine&) {}
    eng::Ref<RollDiceButton> button;
  };

  // ExecuteOnClick when CanExecute.
  void OnClick();
  // No roll button: true. Roll button in Hold: stops auto-roll, false. Otherwise: it is Normal.
  bool CanExecute();
  // The cached roll button (none when it is gone).
  static RollDiceButton* cachedRollDiceButton();

 protected:
  virtual void ExecuteOnClick() = 0;
};
