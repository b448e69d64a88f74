/*
 * Keeps a sphere in local space and turns it into world bounds, a Bullet shape and a volume, all
 * sized through ScaledRadius; both setters validate, store, then call ShapeChanged().
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/Bullet.h"
#include "engine/physics/ShapeMath.h"

#include <numbers>

namespace eng {

void SphereCollider::SetCenter(const Vector3& center) {
  detail::CheckFinite(center, "SphereCollider::SetCenter");
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  detail::CheckNonNegative(radius, "SphereCollider::SetRadius");
  radius_ = radius;
  ShapeChanged();
}

// Expects a scale without negative components, as GetBounds passes it: radius 0.5 under scale (1,
// 3, 2) gives 1.5, so the sphere stays round under uneven scaling.
float SphereCollider::ScaledRadius(const Vector3& scale) const {
  return radius_ * std::max({scale.x, scale.y, scale.z});
}

Bounds SphereCollider::GetBounds() const {
  const Transform& t = GetTransform();
  const float r = ScaledRadius(detail::AbsScale(t));
  return Bounds(t.TransformPoint(center_), Vector3(2.f * r));
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
  return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

float SphereCollider::Volume(const Vector3& scale) const {
  const float r = ScaledRadius(scale);
  return 4.f / 3.f * std::numbers::pi_v<float> * r * r * r;
}

}  // namespace eng
