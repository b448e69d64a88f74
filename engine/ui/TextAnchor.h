#pragma once
// Nine alignment points of a box: of a text in its rectangle, of a layout's children in the group.
namespace eng {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Horizontal part: 0 left, 0.5 centre, 1 right.
inline float HorizontalAlignment(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// Vertical part measured from the top: 0 upper, 0.5 middle, 1 lower.
inline float VerticalAlignmentFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace eng
