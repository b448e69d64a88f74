#pragma once
// The slot package's 31 easing curves. An ease function takes the time run t, the change c and
// the duration d (d > 0) and returns c x f(t / d), with f(0) = 0 and f(1) = 1.
namespace Kestrom {

enum class EaseAnim {
  EaseLinear = 0,
  EaseInSine = 1,
  EaseOutSine = 2,
  EaseInOutSine = 3,
  EaseInQuad = 4,
  EaseOutQuad = 5,
  EaseInOutQuad = 6,
  EaseInCubic = 7,
  EaseOutCubic = 8,
  EaseInOutCubic = 9,
  EaseInQuart = 10,
  EaseOutQuart = 11,
  EaseInOutQuart = 12,
  EaseInQuint = 13,
  EaseOutQuint = 14,
  EaseInOutQuint = 15,
  EaseInExpo = 16,
  EaseOutExpo = 17,
  EaseInOutExpo = 18,
  EaseInCirc = 19,
  EaseOutCirc = 20,
  EaseInOutCirc = 21,
  EaseInBack = 22,
  EaseOutBack = 23,
  EaseInOutBack = 24,
  EaseInElastic = 25,
  EaseOutElastic = 26,
  EaseInOutElastic = 27,
  EaseInBounce = 28,
  EaseOutBounce = 29,
  EaseInOutBounce = 30,
};

inline constexpr int kEaseAnimCount = 31;

using EaseFunction = float (*)(float t, float c, float d);

// The curve of an ease; linear for a value outside the enumeration.
EaseFunction GetEaseFunction(EaseAnim ease);

}  // namespace Kestrom
