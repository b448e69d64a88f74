/*
 * Converts colour text to float channels, rotations between Euler degrees and quaternions, and
 * steps a damped spring. The two rotation functions are a pair: the matrix elements read in one
 * follow from the multiplication order in the other. Nothing here keeps state; the spring's speed
 * lives with the caller.
 */
#include "engine/core/Math.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace eng {
namespace {
// Returns -1 for a character that is no hex digit, which TryParseHtmlColor uses to reject the
// text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
struct NamedColor {
  std::string_view name;
  Color color;
};
// Names must be in lower case, since the lookup compares them with lowered input.
constexpr std::array kNamed{
    NamedColor{"red", {1, 0, 0, 1}},
    NamedColor{"cyan", {0, 1, 1, 1}},
    NamedColor{"blue", {0, 0, 1, 1}},
    NamedColor{"darkblue", {0, 0, 160 / 255.f, 1}},
    NamedColor{"lightblue", {173 / 255.f, 216 / 255.f, 230 / 255.f, 1}},
    NamedColor{"purple", {128 / 255.f, 0, 128 / 255.f, 1}},
    NamedColor{"yellow", {1, 1, 0, 1}},
    NamedColor{"lime", {0, 1, 0, 1}},
    NamedColor{"fuchsia", {1, 0, 1, 1}},
    NamedColor{"magenta", {1, 0, 1, 1}},
    NamedColor{"white", {1, 1, 1, 1}},
    NamedColor{"silver", {192 / 255.f, 192 / 255.f, 192 / 255.f, 1}},
    NamedColor{"grey", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
    NamedColor{"gray", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
    NamedColor{"black", {0, 0, 0, 1}},
    NamedColor{"orange", {1, 165 / 255.f, 0, 1}},
    NamedColor{"brown", {165 / 255.f, 42 / 255.f, 42 / 255.f, 1}},
    NamedColor{"maroon", {128 / 255.f, 0, 0, 1}},
    NamedColor{"green", {0, 128 / 255.f, 0, 1}},
    NamedColor{"olive", {128 / 255.f, 128 / 255.f, 0, 1}},
    NamedColor{"navy", {0, 0, 128 / 255.f, 1}},
    NamedColor{"teal", {0, 128 / 255.f, 128 / 255.f, 1}},
    NamedColor{"aqua", {0, 1, 1, 1}},
};
}  // namespace

bool TryParseHtmlColor(std::string_view text, Color& out) {
  if (text.empty()) return false;
  if (text[0] != '#') {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& n : kNamed) {
      if (n.name == lower) {
        out = n.color;
        return true;
      }
    }
    return false;
  }
  std::string_view hex = text.substr(1);
  // All digits are checked before any is converted, so -1 never enters the arithmetic below.
  for (char c : hex)
    if (HexValue(c) < 0) return false;
  // Alpha starts at 255, so the three- and six-digit forms come out opaque.
  std::array<int, 4> ch{0, 0, 0, 255};
  if (hex.size() == 3 || hex.size() == 4) {
    // Times 17 repeats the digit: "#F80" gives 255, 136, 0, the same as "#FF8800".
    for (size_t i = 0; i < hex.size(); ++i) ch[i] = HexValue(hex[i]) * 17;
  } else if (hex.size() == 6 || hex.size() == 8) {
    for (size_t i = 0; i < hex.size() / 2; ++i) ch[i] = HexValue(hex[2 * i]) * 16 + HexValue(hex[2 * i + 1]);
  } else {
    return false;
  }
  out = {static_cast<float>(ch[0]) / 255.f, static_cast<float>(ch[1]) / 255.f, static_cast<float>(ch[2]) / 255.f,
         static_cast<float>(ch[3]) / 255.f};
  return true;
}

namespace math {
Quaternion Euler(const Vector3& d) {
  const Vector3 r = d * kDeg2Rad;
  const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
  // The rightmost factor acts first. Changing this order means deriving EulerAngles again.
  return qy * qx * qz;
}

Vector3 EulerAngles(const Quaternion& q) {
  // Inverse of Euler() for the Y * X * Z order.
  const glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]
  const float sx = std::clamp(-m[2][1], -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  // Within about 0.8 degrees of x = 90 or -90, cos(x) nearly vanishes and y and z turn about the
  // same axis. The other branch then puts the whole turn into y: Euler(90, 30, 10) reads back as
  // about (90, 20, 0).
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.f);
    if (deg < 0) deg += 360.f;
    // A tiny negative angle plus 360 can round to exactly 360, which would leave the range [0,
    // 360).
    if (deg >= 360.f - 1e-4f) deg = 0;
    return deg;
  };
  return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  // Written as a negation so that a NaN step also returns here.
  if (!(deltaTime > 0.f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float goal = target;
  const float maxChange = std::max(0.f, maxSpeed) * smoothTime;
  // Limits the distance the spring sees. From 0 to 20 with smoothTime 0.5 and maxSpeed 10,
  // maxChange is 5, so this step pulls towards 5 instead of 20.
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float pulledTarget = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = pulledTarget + (change + temp) * decay;
  // Never past the target.
  if ((goal - current > 0.f) == (output > goal)) {
    output = goal;
    velocity = (output - goal) / deltaTime;
  }
  return output;
}
}  // namespace math
}  // namespace eng
