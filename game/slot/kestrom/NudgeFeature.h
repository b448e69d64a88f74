#pragma once
// Nudging one reel by one strip position after a losing spin. The buttons show after a losing
// ordinary spin outside free spins and hide at every spin start; during the nudge spin this
// object blocks the controls. The scene binds each button to ReelNudgeUp / ReelNudgeDown with
// its reel index.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/slot/kestrom/SceneButton.h"

#include <vector>

namespace Kestrom {

class SlotController;

class NudgeFeature : public eng::Component {
 public:
  std::vector<eng::Ref<SceneButton>> nudgeButtons;
  eng::Ref<SlotController> slotController;
  bool IsVisible = false;
  bool isNudgeSpin = false;

  void ReelNudgeUp(int nudge);
  void ReelNudgeDown(int nudge);
  void ShowButtons(bool show);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void LooseEventHandler();
  void StartSpinEventHandler();
  void EndSpinEventHandler();

  eng::Ref<SlotController> subscribed_;
  int looseId_ = 0, startSpinId_ = 0, endSpinId_ = 0;
};

}  // namespace Kestrom
