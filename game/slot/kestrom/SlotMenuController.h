#pragma once
// The slot's menu: its UI buttons follow one control activity; Quit ends the application.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

#include <vector>

namespace Kestrom {

class SlotController;

class SlotMenuController : public eng::Component {
 public:
  eng::Ref<SlotController> slot;
  std::vector<eng::Ref<eng::Button>> buttons;
  bool ControlActivity = false;

  void SetControlActivity(bool activity);
  void Quit();

 protected:
  void Start() override;
};

}  // namespace Kestrom
