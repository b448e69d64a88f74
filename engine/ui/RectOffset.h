#pragma once
// Padding of a layout group: distances from each edge of its rectangle.
namespace eng {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
  friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace eng
