#pragma once
// The package's slider base: a fill amount kept within 0..1; every change is reported through
// ChangeValueEvent. ProgressSlider shows the amount on an image's fill.
#include "engine/core/Component.h"
#include "game/slot/kestrom/Notification.h"

namespace Kestrom {

class PSlider : public eng::Component {
 public:
  Notification<float> ChangeValueEvent;

  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1; a new value is stored, shown and reported.
  void SetFillAmount(float amount);

 protected:
  virtual void ShowFill(float /*amount*/) {}

 private:
  float fillAmount_ = 0;
};

}  // namespace Kestrom
