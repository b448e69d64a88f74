#pragma once
// One throw of a die: the face it must show at the end and the impulses given to its twin.
#include "engine/core/Math.h"

namespace Valtrune {

struct RollData {
  // The face value that means "no face chosen: keep the simulated one".
  static constexpr int RandomFace = -1;

  int faceValue = RandomFace;
  eng::Vector3 force{0, 0, 0};
  eng::Vector3 torque{0, 0, 0};

  static RollData Default() { return {}; }
};

}  // namespace Valtrune
