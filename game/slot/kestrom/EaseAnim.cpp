/*
 * Supplies easing curves as plain function pointers chosen by enum value. Each curve maps progress
 * u, from 0 to 1, to a fraction of the change; Scaled wraps it to take time, change and duration,
 * and the wrapped forms fill the table that GetEaseFunction reads. Nothing here keeps state
 * between calls.
 */
#include "game/slot/kestrom/EaseAnim.h"

#include <cmath>

namespace Kestrom {
namespace {

constexpr float kPI = 3.14159274f;  // single-precision pi
constexpr float kPId2 = kPI / 2.f;
// Sets how far the back curves overshoot: InBack at u = 0.5 is about -0.088, below its start.
constexpr float kBack = 1.70158f;
// kBack times 1.525, for the curve that overshoots at both ends.
constexpr float kBackInOut = 2.5949095f;

float Linear(float u) { return u; }
float InSine(float u) { return 1.f - std::cos(u * kPId2); }
float OutSine(float u) { return std::sin(u * kPId2); }
float InOutSine(float u) { return -0.5f * (std::cos(kPI * u) - 1.f); }
float InQuad(float u) { return u * u; }
float OutQuad(float u) { return -u * (u - 2.f); }
float InOutQuad(float u) {
  float t = u * 2.f;
  if (t < 1.f) return 0.5f * t * t;
  t -= 1.f;
  return -0.5f * (t * (t - 2.f) - 1.f);
}
float InCubic(float u) { return u * u * u; }
float OutCubic(float u) {
  const float t = u - 1.f;
  return t * t * t + 1.f;
}
float InOutCubic(float u) {
  float t = u * 2.f;
  if (t < 1.f) return 0.5f * t * t * t;
  // Shifts the second half to run from -1 to 0, so the cube rises to 0 and the result to 1: u =
  // 0.75 gives t = -0.5 and 0.9375.
  t -= 2.f;
  return 0.5f * (t * t * t + 2.f);
}
float InQuart(float u) { return u * u * u * u; }
float OutQuart(float u) {
  const float t = u - 1.f;
  // An even power loses the sign of t, so the result is negated here where the cubic and quintic
  // forms add 1.
  return -(t * t * t * t - 1.f);
}
float InOutQuart(float u) {
  float t = u * 2.f;
  if (t < 1.f) return 0.5f * t * t * t * t;
  t -= 2.f;
  return -0.5f * (t * t * t * t - 2.f);
}
float InQuint(float u) { return u * u * u * u * u; }
float OutQuint(float u) {
  const float t = u - 1.f;
  return t * t * t * t * t + 1.f;
}
float InOutQuint(float u) {
  float t = u * 2.f;
  if (t < 1.f) return 0.5f * t * t * t * t * t;
  t -= 2.f;
  return 0.5f * (t * t * t * t * t + 2.f);
}
// The power alone would give about 0.001 at u = 0, so the start is pinned to exactly 0.
float InExpo(float u) { return u == 0.f ? 0.f : std::pow(2.f, 10.f * (u - 1.f)); }
float OutExpo(float u) { return u == 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * u); }
float InOutExpo(float u) {
  if (u == 0.f) return 0.f;
  if (u == 1.f) return 1.f;
  float t = u * 2.f;
  if (t < 1.f) return 0.5f * std::pow(2.f, 10.f * (t - 1.f));
  t -= 1.f;
  return 0.5f * (2.f - std::pow(2.f, -10.f * t));
}
// u must not pass 1, where the root's argument turns negative and the result is NaN.
float InCirc(float u) { return 1.f - std::sqrt(1.f - u * u); }
float OutCirc(float u) {
  const float t = u - 1.f;
  return std::sqrt(1.f - t * t);
}
float InOutCirc(float u) {
  float t = u * 2.f;
  if (t < 1.f) return -0.5f * (std::sqrt(1.f - t * t) - 1.f);
  t -= 2.f;
  return 0.5f * (std::sqrt(1.f - t * t) + 1.f);
}
float InBack(float u) { return u * u * ((kBack + 1.f) * u - kBack); }
float OutBack(float u) {
  const float t = u - 1.f;
  return t * t * ((kBack + 1.f) * t + kBack) + 1.f;
}
float InOutBack(float u) {
  float t = u * 2.f;
  if (t < 1.f) return 0.5f * (t * t * ((kBackInOut + 1.f) * t - kBackInOut));
  t -= 2.f;
  return 0.5f * (t * t * ((kBackInOut + 1.f) * t + kBackInOut) + 2.f);
}
// The package's own elastic curves.
float InElastic(float u) {
  // Avoids dividing by zero; the formula itself tends to 0 here.
  if (u == 0.f) return 0.f;
  return (0.04f - 0.04f / u) * std::sin(25.f * u) + 1.f;
}
float OutElastic(float u) {
  if (u == 1.f) return 0.f;
  return 0.04f * u / (u - 1.f) * std::sin(25.f * (u - 1.f));
}
float InOutElastic(float u) {
  const float v = u - 0.5f;
  if (v == 0.f) return 0.f;
  if (v < 0.f) return std::sin(50.f * v) * (0.02f + 0.01f / v);
  return (0.02f - 0.01f / v) * std::sin(50.f * v) + 1.f;
}
// Four arcs of one parabola width: the first climbs to 1, the later ones dip to 0.75, 0.9375 and
// 0.984375 and return to 1. For u = 0.5 the second arc gives 0.765625.
float OutBounce(float u) {
  if (u < 1.f / 2.75f) return 7.5625f * u * u;
  if (u < 2.f / 2.75f) {
    const float t = u - 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (u < 2.5f / 2.75f) {
    const float t = u - 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  const float t = u - 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
// OutBounce run backwards and upside down: u = 0.5 gives 1 - 0.765625 = 0.234375.
float InBounce(float u) { return 1.f - OutBounce(1.f - u); }
float InOutBounce(float u) {
  if (u < 0.5f) return 0.5f * InBounce(u * 2.f);
  return 0.5f + 0.5f * OutBounce(u * 2.f - 1.f);
}

// Gives the change since the start, with no start value added: InQuad with t = 1, c = 10, d = 2
// gives 2.5. `d` must not be zero.
template <float (*F)(float)>
float Scaled(float t, float c, float d) {
  return c * F(t / d);
}

// Indexed by the enum's numeric value, so the entries must stay in EaseAnim's order.
constexpr EaseFunction kCurves[kEaseAnimCount] = {
    Scaled<Linear>,      Scaled<InSine>,     Scaled<OutSine>,      Scaled<InOutSine>, Scaled<InQuad>,
    Scaled<OutQuad>,     Scaled<InOutQuad>,  Scaled<InCubic>,      Scaled<OutCubic>,  Scaled<InOutCubic>,
    Scaled<InQuart>,     Scaled<OutQuart>,   Scaled<InOutQuart>,   Scaled<InQuint>,   Scaled<OutQuint>,
    Scaled<InOutQuint>,  Scaled<InExpo>,     Scaled<OutExpo>,      Scaled<InOutExpo>, Scaled<InCirc>,
    Scaled<OutCirc>,     Scaled<InOutCirc>,  Scaled<InBack>,       Scaled<OutBack>,   Scaled<InOutBack>,
    Scaled<InElastic>,   Scaled<OutElastic>, Scaled<InOutElastic>, Scaled<InBounce>,  Scaled<OutBounce>,
    Scaled<InOutBounce>,
};

}  // namespace

EaseFunction GetEaseFunction(EaseAnim ease) {
  const int i = static_cast<int>(ease);
  // A value outside the table falls back to the linear curve, so the result is never null.
  return i >= 0 && i < kEaseAnimCount ? kCurves[i] : kCurves[0];
}

}  // namespace Kestrom
