/*
 * Computes easing curves as plain functions of normalised time, with no state kept between calls.
 * Evaluate settles both ends of the range itself, then switches on the ease, works in double and
 * narrows the result to float. The power, bounce, elastic and flash families go through the
 * helpers above it; the rest are written out in their cases. Name and TryParse both scan kNames,
 * so a new ease needs a case in Evaluate and a row in that table.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace eng::easing {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
constexpr double kTwoPi = kPi * 2;

// Needs n of at least 1, since n = 0 would give x rather than 1; PowInOut passes n - 1, so its own
// n starts at 2.
double IntPow(double x, int n) {
  double r = x;
  for (int i = 1; i < n; ++i) r *= x;
  return r;
}
double PowIn(double t, int n) { return IntPow(t, n); }
double PowOut(double t, int n) { return 1 - IntPow(1 - t, n); }
double PowInOut(double t, int n) { return t < 0.5 ? IntPow(2.0, n - 1) * IntPow(t, n) : 1 - IntPow(-2 * t + 2, n) / 2; }

// Four parabolas of equal curvature, each shifted to its own low point. Because n equals d * d,
// neighbours meet at height 1: at t = 2 / d the second arc gives 0.25 + 0.75. Changing one
// constant alone opens a gap between arcs.
double BounceOut(double t) {
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// Amplitude and phase shift of the elastic eases.
std::pair<double, double> ElasticShape(double amplitude, double period) {
  // asin accepts at most 1, so a smaller amplitude is raised to 1, where the shift is a quarter
  // period. The shift makes a * sin(s * kTwoPi / period) equal 1, which brings ElasticOut to 0 at
  // t = 0 and ElasticIn to 1 at t = 1.
  if (amplitude < 1) return {1.0, period / 4};
  return {amplitude, period / kTwoPi * std::asin(1 / amplitude)};
}

double ElasticIn(double t, double amplitude, double period) {
  auto [a, s] = ElasticShape(amplitude, period);
  t -= 1;
  return -(a * std::pow(2.0, 10 * t) * std::sin((t - s) * kTwoPi / period));
}

double ElasticOut(double t, double amplitude, double period) {
  auto [a, s] = ElasticShape(amplitude, period);
  return a * std::pow(2.0, -10 * t) * std::sin((t - s) * kTwoPi / period) + 1;
}

double ElasticInOut(double t, double amplitude, double period) {
  auto [a, s] = ElasticShape(amplitude, period);
  t = t * 2 - 1;
  if (t < 0) return -0.5 * a * std::pow(2.0, 10 * t) * std::sin((t - s) * kTwoPi / period);
  return a * std::pow(2.0, -10 * t) * std::sin((t - s) * kTwoPi / period) * 0.5 + 1;
}

// Triangle wave with `flashes` peaks of height 1, the last one at t = 1.
double FlashWave(double t, float overshoot) {
  // The default overshoot of 1.70158 rounds to 2, so x runs from 0 to 1.5: peaks at t = 1/3 and t
  // = 1, zero at t = 2/3. Taking half a flash off is what ends the wave on a peak.
  const int flashes = std::max(1, static_cast<int>(std::lround(overshoot)));
  const double x = t * (flashes - 0.5);
  const double f = x - std::floor(x);
  return f <= 0.5 ? 2 * f : 2 * (1 - f);
}

constexpr std::array<std::pair<Ease, std::string_view>, 35> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
    {Ease::Flash, "Flash"},
    {Ease::InFlash, "InFlash"},
    {Ease::OutFlash, "OutFlash"},
    {Ease::InOutFlash, "InOutFlash"},
}};

}  // namespace

float Evaluate(Ease ease, float time, float overshoot, float period) {
  // The ends are returned outright because some formulas miss them: InExpo would give 2^-10 at 0.
  // Below these checks t lies strictly between 0 and 1, which keeps the square roots of the Circ
  // eases real.
  if (!(time > 0)) return 0;  // NaN counts as the start
  if (time >= 1) return 1;
  const double t = time;
  const double s = overshoot;
  switch (ease) {
    case Ease::Linear:
      return time;
    case Ease::InSine:
      return static_cast<float>(1 - std::cos(t * kHalfPi));
    case Ease::OutSine:
      return static_cast<float>(std::sin(t * kHalfPi));
    case Ease::InOutSine:
      return static_cast<float>(-(std::cos(kPi * t) - 1) / 2);
    case Ease::InQuad:
      return static_cast<float>(PowIn(t, 2));
    case Ease::OutQuad:
      return static_cast<float>(PowOut(t, 2));
    case Ease::InOutQuad:
      return static_cast<float>(PowInOut(t, 2));
    case Ease::InCubic:
      return static_cast<float>(PowIn(t, 3));
    case Ease::OutCubic:
      return static_cast<float>(PowOut(t, 3));
    case Ease::InOutCubic:
      return static_cast<float>(PowInOut(t, 3));
    case Ease::InQuart:
      return static_cast<float>(PowIn(t, 4));
    case Ease::OutQuart:
      return static_cast<float>(PowOut(t, 4));
    case Ease::InOutQuart:
      return static_cast<float>(PowInOut(t, 4));
    case Ease::InQuint:
      return static_cast<float>(PowIn(t, 5));
    case Ease::OutQuint:
      return static_cast<float>(PowOut(t, 5));
    case Ease::InOutQuint:
      return static_cast<float>(PowInOut(t, 5));
    case Ease::InExpo:
      return static_cast<float>(std::pow(2.0, 10 * t - 10));
    case Ease::OutExpo:
      return static_cast<float>(1 - std::pow(2.0, -10 * t));
    case Ease::InOutExpo:
      return static_cast<float>(t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, -20 * t + 10)) / 2);
    case Ease::InCirc:
      return static_cast<float>(1 - std::sqrt(1 - t * t));
    case Ease::OutCirc:
      return static_cast<float>(std::sqrt(1 - (t - 1) * (t - 1)));
    case Ease::InOutCirc:
      return static_cast<float>(t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                                        : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2);
    case Ease::InElastic:
      return static_cast<float>(ElasticIn(t, overshoot, period > 0 ? period : 0.3));
    case Ease::OutElastic:
      return static_cast<float>(ElasticOut(t, overshoot, period > 0 ? period : 0.3));
    case Ease::InOutElastic:
      return static_cast<float>(ElasticInOut(t, overshoot, period > 0 ? period : 0.45));
    case Ease::InBack:
      // Negative while t < s / (s + 1), about 0.63 for s = 1.70158; the lowest point is about
      // -0.1, near t = 0.42.
      return static_cast<float>(t * t * ((s + 1) * t - s));
    case Ease::OutBack: {
      const double u = t - 1;
      return static_cast<float>(1 + (s + 1) * u * u * u + s * u * u);
    }
    case Ease::InOutBack: {
      // Each half is scaled down by 2, which would halve the overshoot too; the larger s2, about
      // 2.59 by default, brings it back to roughly 10 %.
      const double s2 = s * 1.525;
      return static_cast<float>(t < 0.5 ? (std::pow(2 * t, 2) * ((s2 + 1) * 2 * t - s2)) / 2
                                        : (std::pow(2 * t - 2, 2) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2);
    }
    case Ease::InBounce:
      return static_cast<float>(1 - BounceOut(1 - t));
    case Ease::OutBounce:
      return static_cast<float>(BounceOut(t));
    case Ease::InOutBounce:
      return static_cast<float>(t < 0.5 ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2);
    case Ease::Flash:
      return static_cast<float>(FlashWave(t, overshoot));
    case Ease::InFlash:
      return static_cast<float>(FlashWave(t, overshoot) * PowIn(t, 2));
    case Ease::OutFlash:
      return static_cast<float>(FlashWave(t, overshoot) * PowOut(t, 2));
    case Ease::InOutFlash:
      return static_cast<float>(FlashWave(t, overshoot) * PowInOut(t, 2));
  }
  // Reached only by a value that matches no enumerator, which then progresses linearly.
  return time;
}

std::string_view Name(Ease ease) {
  for (const auto& [e, name] : kNames)
    if (e == ease) return name;
  // This text has no row in kNames, so TryParse does not accept it back.
  return "Unknown";
}

bool TryParse(std::string_view name, Ease& out) {
  for (const auto& [e, n] : kNames) {
    if (n == name) {
      out = e;
      return true;
    }
  }
  return false;
}

}  // namespace eng::easing
