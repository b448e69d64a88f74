#pragma once
// Light panels that blink after a win of the machine and go dark when a spin starts.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <vector>

namespace Kestrom {

class SlotController;

class LightPanelsControl : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> panels;
  eng::Ref<SlotController> slotController;
  float blinkTime = 0.5f;
  bool blink = false;

  void StartBlink();
  // Switches the panels off at once; a running routine ends after its current wait.
  void StoptBlink();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Task<void> Blink(eng::CancellationToken token);
  void SetActivePanels(bool active);

  int startId_ = 0, winId_ = 0;
};

}  // namespace Kestrom
