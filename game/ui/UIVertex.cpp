/*
 * Converts a float colour to four bytes, reading NaN as 0 and clamping each channel, so 2.0 gives
 * 255.
 */
#include "game/ui/UIVertex.h"

#include <algorithm>
#include <cmath>

UIVertex::Color32 UIVertex::ToColor32(const eng::Color& color) {
  auto channel = [](float v) {
    const float scaled = std::clamp(std::isnan(v) ? 0.f : v, 0.f, 1.f) * 255.f;
    return static_cast<std::uint8_t>(std::nearbyint(scaled));
  };
  return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}
