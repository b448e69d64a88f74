#pragma once
// A wall just outside the left or right edge of the screen at the dice's height, so thrown dice
// stay in view. Placed when the component starts.
#include "engine/core/Component.h"

class DiceSideWall : public eng::Component {
 public:
  enum class SidePosition : int { Left = 0, Right = 1 };
  // Beyond the visible edge.
  static constexpr float EDGE_MARGIN = 1.5f;

  SidePosition sidePosition = SidePosition::Left;

  // (camera x -/+ (aspect x 20 / 2 + 1.5), own y, 0); nothing without a main camera.
  void PositionSpriteAtScreenEdges();

 protected:
  void Start() override { PositionSpriteAtScreenEdges(); }
};
