/*
 * Turns a requested amount into a stored fill, drawn before listeners hear of it.
 */
#include "game/slot/kestrom/PSlider.h"

#include <algorithm>
#include <cmath>

namespace Kestrom {

void PSlider::SetFillAmount(float amount) {
  // std::clamp would let NaN through, and NaN never equals the stored value.
  const float value = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
  if (value == fillAmount_) return;
  fillAmount_ = value;
  ShowFill(value);
  ChangeValueEvent.Invoke(value);
}

}  // namespace Kestrom
