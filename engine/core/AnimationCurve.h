#pragma once
// An easing curve: keyframes (time, value, in and out slopes) joined by cubic Hermite segments,
// evaluated at a time. Before the first key and after the last the curve holds the end values;
// a curve without keys evaluates to 0.
//
// EaseInOut(0, 0, 1, 1) is the curve flat at both ends, 3t^2 - 2t^3.
#include <vector>

namespace eng {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time; std::invalid_argument for a key whose time or value is not finite.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // From (timeStart, valueStart) to (timeEnd, valueEnd) with zero slope at both ends.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // A straight line between the two points.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

  float Evaluate(float time) const;

  // Adds a key in time order; a key at a time already taken replaces it.
  void AddKey(const Keyframe& key);
  const std::vector<Keyframe>& Keys() const { return keys_; }
  int Length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace eng
