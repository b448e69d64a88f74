#pragma once
// One vertex of a UI graphic's triangle list, as mesh modifiers see it: position, normal, tangent,
// colour in 8-bit channels and four sets of texture coordinates.
#include "engine/core/Math.h"

#include <cstdint>

namespace eng {

struct UIVertex {
  struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
  };

  Vector3 position{0.f, 0.f, 0.f};
  Vector3 normal{0.f, 0.f, -1.f};
  Vector4 tangent{1.f, 0.f, 0.f, -1.f};
  Color32 color;
  Vector4 uv0{0.f}, uv1{0.f}, uv2{0.f}, uv3{0.f};

  // Each channel clamped to 0..1, times 255, rounded to the nearest whole number (halves to even).
  static Color32 ToColor32(const Color& color);
  static Color ToColor(const Color32& color);
};

}  // namespace eng
