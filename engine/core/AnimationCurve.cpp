/*
 * Keeps keyframes sorted by time, no two at the same time, and blends neighbours with cubic
 * Hermite polynomials. The constructor and both factories add their keys through AddKey, and
 * Evaluate relies on the order it keeps for its binary search and for a segment length above zero.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

namespace {

void CheckKey(const Keyframe& k) {
  if (!std::isfinite(k.time) || !std::isfinite(k.value))
    throw std::invalid_argument("AnimationCurve: a key's time and value must be finite numbers");
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve({{timeStart, valueStart, 0.f, 0.f}, {timeEnd, valueEnd, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  const float dt = timeEnd - timeStart;
  // With equal times the second key replaces the first in AddKey, leaving a constant curve at
  // valueEnd.
  const float slope = dt != 0.f ? (valueEnd - valueStart) / dt : 0.f;
  return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
  CheckKey(key);
  auto it =
      std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time)
    *it = key;
  else
    keys_.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  // NaN would fail both range tests and send upper_bound to end(), which must not be dereferenced.
  if (std::isnan(time)) return keys_.front().value;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  const float dt = k1.time - k0.time;
  // Position within the segment, from 0 up to 1. Tangents are slopes per unit of time, hence the
  // factor dt below. From 0 to 1 with flat tangents, s = 0.5 gives h01 = -0.25 + 0.75 = 0.5.
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
  const float h10 = s3 - 2.f * s2 + s;
  const float h01 = -2.f * s3 + 3.f * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace eng
