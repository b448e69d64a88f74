/*
 * Converts colours between float channels and 8-bit ones.
 */
#include "engine/ui/UIVertex.h"

#include <algorithm>
#include <cmath>

namespace eng {

UIVertex::Color32 UIVertex::ToColor32(const Color& color) {
  auto channel = [](float v) {
    // NaN becomes 0 here, because clamp would let it through to the integer cast. A channel of 0.5
    // gives 127.5, which rounds to 128.
    const float scaled = std::clamp(std::isnan(v) ? 0.f : v, 0.f, 1.f) * 255.f;
    return static_cast<std::uint8_t>(std::nearbyint(scaled));
  };
  return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

Color UIVertex::ToColor(const Color32& c) {
  return {static_cast<float>(c.r) / 255.f, static_cast<float>(c.g) / 255.f, static_cast<float>(c.b) / 255.f,
          static_cast<float>(c.a) / 255.f};
}

}  // namespace eng
