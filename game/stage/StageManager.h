#pragma once
// The stage scene's manager. Until the stage's play loop is built this is a placeholder: when the
// stage scene starts it shows the player's current stage on the HUD and logs that the stage is
// ready, so that the scene managers' slots and the popup layer can be exercised in the scene.
#include "engine/core/Object.h"
#include "game/core/SceneSingleton.h"

namespace eng {
class Text;
}

class StageManager : public SceneSingleton<StageManager> {
 public:
  // The HUD label that shows the stage.
  eng::Ref<eng::Text> stageLabel;

 protected:
  void Start() override;
};
