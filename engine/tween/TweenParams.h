#pragma once
// A reusable set of easing settings that can be applied to any tween with SetAs().
#include "engine/tween/TweenCore.h"

namespace eng {

class TweenParams {
 public:
  TweenParams& SetEase(Ease ease, float overshootOrAmplitude = easing::kDefaultOvershoot, float period = 0) {
    ease_ = detail::EaseSpec{ease, overshootOrAmplitude, period, {}};
    hasEase_ = true;
    return *this;
  }
  TweenParams& SetEase(EaseCurve curve) {
    ease_ = detail::EaseSpec{Ease::Linear, easing::kDefaultOvershoot, 0, std::move(curve)};
    hasEase_ = ease_.curve != nullptr;
    return *this;
  }
  bool HasEase() const { return hasEase_; }
  const detail::EaseSpec& EaseSettings() const { return ease_; }

 private:
  detail::EaseSpec ease_;
  bool hasEase_ = false;
};

}  // namespace eng
