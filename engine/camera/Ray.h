#pragma once
// A half-line: an origin and a unit direction.
#include "engine/core/Math.h"

namespace eng {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};

  Ray() = default;
  // The direction is normalised; a zero direction is kept as zero (such a ray hits nothing).
  Ray(const Vector3& origin_, const Vector3& direction_)
      : origin(origin_), direction(glm::length(direction_) > 0 ? glm::normalize(direction_) : Vector3(0)) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
