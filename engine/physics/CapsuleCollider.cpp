/*
 * Implements a capsule collider whose bounds, Bullet shape and volume all start from Scaled, which
 * turns radius, height and axis into a scaled radius and half segment. The setters check, store
 * and then call ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/Bullet.h"
#include "engine/physics/ShapeMath.h"

#include <numbers>

namespace eng {

void CapsuleCollider::SetCenter(const Vector3& center) {
  detail::CheckFinite(center, "CapsuleCollider::SetCenter");
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  detail::CheckNonNegative(radius, "CapsuleCollider::SetRadius");
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  detail::CheckNonNegative(height, "CapsuleCollider::SetHeight");
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2)
    throw std::invalid_argument(
        fmt::format("CapsuleCollider::SetDirection: axis {} is not 0 (X), 1 (Y) or 2 (Z)", axis));
  direction_ = axis;
  ShapeChanged();
}

void CapsuleCollider::Scaled(const Vector3& scale, float& radius, float& halfSegment) const {
  // Along Y (a = 1), radius 0.5, height 2 and scale (1, 3, 2) give radius 0.5 * 2 = 1 and half
  // segment 6 / 2 - 1 = 2. The max with 0 leaves a sphere when the caps use up the height. The
  // scale must not be negative, hence AbsScale in GetBounds.
  const int a = direction_, b = (direction_ + 1) % 3, c = (direction_ + 2) % 3;
  radius = radius_ * std::max(scale[b], scale[c]);
  halfSegment = std::max(0.f, height_ * scale[a] * 0.5f - radius);
}

Bounds CapsuleCollider::GetBounds() const {
  const Transform& t = GetTransform();
  float r = 0, h = 0;
  Scaled(detail::AbsScale(t), r, h);
  Vector3 axis(0);
  axis[direction_] = 1;
  // The straight part's ends in world space, then grown by the radius.
  const Vector3 c = t.TransformPoint(center_);
  // Rotation only, since h is already scaled.
  const Vector3 d = t.Rotation() * axis * h;
  Bounds b(c, Vector3(0));
  b.Encapsulate(c + d);
  b.Encapsulate(c - d);
  b.extents += Vector3(r);
  return b;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
  float r = 0, h = 0;
  Scaled(scale, r, h);
  // Bullet takes the length between the cap centers, not the full height.
  switch (direction_) {
    case X:
      return std::make_unique<btCapsuleShapeX>(r, 2.f * h);
    case Z:
      return std::make_unique<btCapsuleShapeZ>(r, 2.f * h);
    default:
      return std::make_unique<btCapsuleShape>(r, 2.f * h);
  }
}

float CapsuleCollider::Volume(const Vector3& scale) const {
  float r = 0, h = 0;
  Scaled(scale, r, h);
  const float pi = std::numbers::pi_v<float>;
  // A cylinder plus the two caps, which together make one sphere.
  return pi * r * r * (2.f * h) + 4.f / 3.f * pi * r * r * r;
}

}  // namespace eng
