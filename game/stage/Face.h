#pragma once
// One face of a die: its pips and its outward direction in the die's own frame.
#include "engine/core/Math.h"

namespace Valtrune {

struct Face {
  int faceValue = 0;
  eng::Vector3 faceDirection{0, 0, 0};
};

}  // namespace Valtrune
