#pragma once
// The spin button of a manually stoppable machine: shows the stop picture while a spin that can
// be stopped runs, and, in manual-stop mode, keeps the controls off for a second after each press
// of the spin button (one external blocker entry per press, removed a second later).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

namespace Kestrom {

class SceneButton;
class SlotController;
class SlotControls;

class ManualStopBehaviorRealistic : public eng::Component {
 public:
  eng::Ref<SlotController> slotController;
  eng::Ref<SceneButton> spinButton;
  eng::SpritePtr stopSprite;
  bool infiniteSpin = false;
  eng::SpritePtr spinSprite;
  eng::Ref<SlotControls> slotControls;

  void StartSpinHandler();
  void EndSpinHandler();
  void SpinClickHandler();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowOnButton(const eng::SpritePtr& sprite);

  int startId_ = 0, endId_ = 0, clickId_ = 0;
};

}  // namespace Kestrom
