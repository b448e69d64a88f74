#pragma once
// A tween of one value read by a getter and written by a setter: float, int, vectors, colours,
// quaternions.
#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>

namespace eng::detail {

// Arithmetic of a tweened value type. At(start, end, change, e, k): the value at eased progress e
// of incremental loop k; exactly `end` at e = 1 of the first loop.
template <class T>
struct TweenMath {
  using Change = T;
  static Change Diff(const T& from, const T& to) { return to - from; }
  static T Relative(const T& start, const T& by) { return start + by; }
  static T At(const T& start, const T& end, const Change& change, float e, int k) {
    if (k == 0) return e == 1.f ? end : start + change * e;
    return start + change * static_cast<float>(k) + change * e;
  }
};

template <>
struct TweenMath<int> {
  using Change = int;
  static int Diff(int from, int to) { return to - from; }
  static int Relative(int start, int by) { return start + by; }
  static int At(int start, int, int change, float e, int k) {
    return static_cast<int>(std::lround(start + static_cast<double>(change) * (static_cast<double>(k) + e)));
  }
};

template <>
struct TweenMath<Color> {
  using Change = Color;
  static Color Diff(const Color& a, const Color& b) { return {b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a}; }
  static Color Relative(const Color& s, const Color& by) { return {s.r + by.r, s.g + by.g, s.b + by.b, s.a + by.a}; }
  static Color At(const Color& start, const Color& end, const Color& c, float e, int k) {
    if (k == 0 && e == 1.f) return end;
    const float f = static_cast<float>(k) + e;
    return {start.r + c.r * f, start.g + c.g * f, start.b + c.b * f, start.a + c.a * f};
  }
};

// Quaternions turn the shortest way; each incremental loop turns once more by the same rotation.
template <>
struct TweenMath<Quaternion> {
  struct Change {
    float angle = 0;  // radians
    Vector3 axis{0, 0, 1};
  };
  static Change Diff(const Quaternion& from, const Quaternion& to) {
    Quaternion d = glm::normalize(to * glm::inverse(from));
    if (d.w < 0) d = -d;
    const float w = std::clamp(d.w, -1.f, 1.f);
    const float angle = 2 * std::acos(w);
    const Vector3 v(d.x, d.y, d.z);
    const float len = glm::length(v);
    if (len < 1e-7f) return {};
    return {angle, v / len};
  }
  static Quaternion Relative(const Quaternion& start, const Quaternion& by) { return start * by; }
  static Quaternion At(const Quaternion& start, const Quaternion& end, const Change& c, float e, int k) {
    if (k == 0 && e == 1.f) return end;
    if (k == 0 && e == 0.f) return start;
    return glm::normalize(glm::angleAxis(c.angle * (static_cast<float>(k) + e), c.axis) * start);
  }
};

template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Vector4> || std::is_same_v<T, Color> || std::is_same_v<T, Quaternion>;

template <class T>
class ValueTween final : public TweenCore {
 public:
  using Math = TweenMath<T>;

  ValueTween(TweenManager* manager, std::function<T()> getter, std::function<void(T)> setter, T end, double duration,
             const char* kind = "Tween")
      : TweenCore(manager, duration, kind), getter_(std::move(getter)), setter_(std::move(setter)), endValue_(end) {
    if (!getter_ || !setter_)
      throw std::invalid_argument(std::string("[") + kind + "] A getter and a setter are needed.");
  }

  // Runs from `value` (or the current value plus `value`) to the current value, which is
  // applied at once.
  void From(bool relative) override {
    if (killed_) return;
    ThrowIfLocked("From");
    const T current = getter_();
    start_ = relative ? Math::Relative(current, endValue_) : endValue_;
    end_ = current;
    change_ = Math::Diff(start_, end_);
    fromApplied_ = true;
    setter_(start_);
  }

 protected:
  void Startup() override {
    if (fromApplied_) return;
    start_ = getter_();
    end_ = relative_ ? Math::Relative(start_, endValue_) : endValue_;
    change_ = Math::Diff(start_, end_);
  }
  void Render(int loop, double local) override {
    const int k = loopType_ == LoopType::Incremental ? loop : 0;
    setter_(Math::At(start_, end_, change_, EasedAt(loop, local), k));
  }
  void ReleaseResources() override {
    getter_ = nullptr;
    setter_ = nullptr;
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T endValue_;
  T start_{};
  T end_{};
  typename Math::Change change_{};
  bool fromApplied_ = false;
};

}  // namespace eng::detail
