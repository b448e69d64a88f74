#pragma once
// Vector, quaternion and colour types shared by the engine and the game.
#define GLM_FORCE_CTOR_INIT
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace eng {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
  static Color Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

// Parses "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" and the common colour names
// ("red", "white", ...). Returns false and leaves `out` untouched on bad input.
bool TryParseHtmlColor(std::string_view text, Color& out);

namespace math {
inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;
inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
inline float MoveTowards(float current, float target, float maxDelta) {
  return std::fabs(target - current) <= maxDelta ? target : current + std::copysign(maxDelta, target - current);
}
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.17549435e-38f * 8);
}
// Rotation from Euler angles in degrees, applied Z, then X, then Y (the engine's convention).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Euler angles in degrees, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
// One step of a critically damped spring from `current` towards `target`: `velocity` carries the
// speed between steps (and is updated), `smoothTime` is roughly the time to reach the target
// (at least 0.0001), the target is never overshot, and the distance the spring pulls over is
// capped so that the speed stays near `maxSpeed` at most. A `deltaTime` of 0 or less returns
// `current` and leaves the velocity alone.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
}  // namespace math

}  // namespace eng
