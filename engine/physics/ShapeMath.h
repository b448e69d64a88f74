#pragma once
// Small helpers shared by the collider shapes. Internal to the physics layer.
#include "engine/camera/Bounds.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng::detail {

inline Vector3 AbsScale(const Transform& t) { return glm::abs(t.LossyScale()); }

inline void CheckFinite(const Vector3& v, const char* what) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
    throw std::invalid_argument(fmt::format("{}: ({}, {}, {}) is not finite", what, v.x, v.y, v.z));
}

inline void CheckNonNegative(float v, const char* what) {
  if (!std::isfinite(v) || v < 0.f)
    throw std::invalid_argument(fmt::format("{}: {} must be finite and not negative", what, v));
}

// World bounds of a local box (centre, half size) under the transform's matrix.
inline Bounds BoxBounds(const Transform& t, const Vector3& center, const Vector3& half) {
  const Matrix4 m = t.LocalToWorldMatrix();
  const Vector3 c(m * Vector4(center, 1.f));
  Vector3 e(0);
  for (int axis = 0; axis < 3; ++axis) e += glm::abs(Vector3(m[axis])) * half[axis];
  return Bounds(c, e * 2.f);
}

}  // namespace eng::detail
