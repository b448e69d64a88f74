#pragma once
// A world pose of a die: position and rotation.
#include "engine/core/Math.h"

namespace Valtrune {

struct Pose {
  eng::Vector3 position{0, 0, 0};
  eng::Quaternion rotation{1, 0, 0, 0};

  friend bool operator==(const Pose&, const Pose&) = default;
};

}  // namespace Valtrune
