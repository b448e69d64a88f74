#pragma once
// Easing curves: the standard named eases, their parameters, and easing by a custom curve.
#include <functional>
#include <string_view>

namespace eng {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

// A custom easing curve: normalised time in [0, 1] to progress (it may leave [0, 1] in between).
using EaseCurve = std::function<float(float)>;

namespace easing {

inline constexpr float kDefaultOvershoot = 1.70158f;

// Progress of `ease` at normalised time `t` (clamped to [0, 1]); exactly 0 at t = 0 and 1 at t = 1.
//  - Back: `overshootOrAmplitude` is the overshoot (1.70158 gives the classic 10 % overshoot).
//  - Elastic: `overshootOrAmplitude` is the amplitude (below 1 counts as 1) and `period` the
//    oscillation period in normalised time (0: 0.3, or 0.45 for InOutElastic).
//  - Flash: the progress blinks between 0 and 1; `overshootOrAmplitude` rounded is the number of
//    flashes (at least 1), the last one ending at 1. In/Out/InOut shape the height of the flashes
//    with the quadratic ease of the same name.
//  - Other eases ignore both parameters.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);

// "Linear", "InOutSine", ...: the enumerator's name.
std::string_view Name(Ease ease);
// Parses an enumerator's name (exact, case-sensitive). Returns false and leaves `out` untouched otherwise.
bool TryParse(std::string_view name, Ease& out);

}  // namespace easing
}  // namespace eng
