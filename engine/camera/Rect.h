#pragma once
// An axis-aligned rectangle: position of its minimum corner and its size.
#include "engine/core/Math.h"

namespace eng {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

  float XMin() const { return x; }
  float YMin() const { return y; }
  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vector2 Position() const { return {x, y}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Minimum edges inclusive, maximum edges exclusive.
  bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace eng
