#pragma once
// The package's progress bar: a PSlider whose amount is the fill of its image (when set).
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/slot/kestrom/PSlider.h"

namespace Kestrom {

class ProgressSlider : public PSlider {
 public:
  eng::Ref<eng::Image> fillImage;

 protected:
  void ShowFill(float amount) override {
    if (eng::Image* image = fillImage.TryGet()) image->SetFillAmount(amount);
  }
};

}  // namespace Kestrom
