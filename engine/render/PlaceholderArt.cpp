/*
 * Derives the colour, caption and caption colour of a placeholder picture from nothing but the
 * sprite's key and the background colour.
 */
#include "engine/render/PlaceholderArt.h"

#include <cmath>
#include <cstdint>

namespace eng {

Color PlaceholderArt::ColorFor(std::string_view key) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : key) {
    h ^= c;
    h *= 16777619u;
  }
  // Hue lands in 0..6, one unit per sixth of the colour wheel: h % 360 = 90 gives 1.5, which is
  // case 1 below.
  const float hue = static_cast<float>(h % 360u) / 60.f;
  const float s = 0.45f + 0.2f * static_cast<float>((h >> 9) % 100u) / 100.f;
  const float v = 0.72f + 0.18f * static_cast<float>((h >> 17) % 100u) / 100.f;
  const float c = v * s, x = c * (1.f - std::fabs(std::fmod(hue, 2.f) - 1.f)), m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  return {r + m, g + m, b + m, 1.f};
}

std::string PlaceholderArt::ShortName(std::string_view key) {
  // A trailing slash is not cut at, and a dot in first place starts no extension, so only an empty
  // key gives an empty name.
  const size_t slash = key.find_last_of("/\\");
  if (slash != std::string_view::npos && slash + 1 < key.size()) key.remove_prefix(slash + 1);
  const size_t dot = key.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) key = key.substr(0, dot);
  return std::string(key);
}

Color PlaceholderArt::LabelColorOn(const Color& background) {
  const float luminance = 0.299f * background.r + 0.587f * background.g + 0.114f * background.b;
  return luminance > 0.6f ? Color(0.1f, 0.1f, 0.12f, 1.f) : Color::White();
}

}  // namespace eng
