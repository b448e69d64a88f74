/*
 * Implements a box collider: setters check their input, store it and call ShapeChanged, while the
 * shape, bounds and volume are worked out afresh from center_ and size_ on each call.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/Bullet.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeMath.h"

namespace eng {

void BoxCollider::SetCenter(const Vector3& center) {
  detail::CheckFinite(center, "BoxCollider::SetCenter");
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
  detail::CheckFinite(size, "BoxCollider::SetSize");
  // Zero sides pass. CheckFinite has to come first, as NaN < 0 is false.
  if (size.x < 0 || size.y < 0 || size.z < 0)
    throw std::invalid_argument(
        fmt::format("BoxCollider::SetSize: ({}, {}, {}) has a negative side", size.x, size.y, size.z));
  size_ = size;
  ShapeChanged();
}

Bounds BoxCollider::GetBounds() const { return detail::BoxBounds(GetTransform(), center_, size_ * 0.5f); }

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
  // Bullet wants half extents: size (2, 4, 6) at scale 1 gives (1, 2, 3).
  return std::make_unique<btBoxShape>(detail::ToBt(size_ * scale * 0.5f));
}

float BoxCollider::Volume(const Vector3& scale) const {
  const Vector3 s = size_ * scale;
  return s.x * s.y * s.z;
}

}  // namespace eng
