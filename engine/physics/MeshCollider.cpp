/*
 * Turns a set of local-space points into a Bullet convex hull, a world-space box and a volume
 * estimate, all of which cope with an empty set.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/Bullet.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeMath.h"

namespace eng {

namespace {
constexpr float kHullMargin = 0.01f;
}

void MeshCollider::SetPoints(std::vector<Vector3> points) {
  if (points.size() < 3)
    throw std::invalid_argument(
        fmt::format("MeshCollider::SetPoints: a convex shape needs at least 3 points, got {}", points.size()));
  for (const Vector3& p : points) detail::CheckFinite(p, "MeshCollider::SetPoints");
  points_ = std::move(points);
  ShapeChanged();
}

Bounds MeshCollider::GetBounds() const {
  const Transform& t = GetTransform();
  if (points_.empty()) return Bounds(t.Position(), Vector3(0));
  const Matrix4 m = t.LocalToWorldMatrix();
  // Starting from a real point matters: starting from zero would stretch the box to the world
  // origin.
  Vector3 lo(m * Vector4(points_.front(), 1.f)), hi = lo;
  for (const Vector3& p : points_) {
    const Vector3 w(m * Vector4(p, 1.f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds::FromMinMax(lo, hi);
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
  if (points_.empty()) return nullptr;
  auto hull = std::make_unique<btConvexHullShape>();
  // `false` puts off the box update until recalcLocalAabb, which runs after setMargin because the
  // box includes the margin.
  for (const Vector3& p : points_) hull->addPoint(detail::ToBt(p * scale), false);
  hull->setMargin(kHullMargin);
  hull->recalcLocalAabb();
  return hull;
}

float MeshCollider::Volume(const Vector3& scale) const {
  // The bounding box of the points stands in for the hull's volume.
  if (points_.empty()) return 0.f;
  Vector3 lo = points_.front() * scale, hi = lo;
  for (const Vector3& p : points_) {
    lo = glm::min(lo, p * scale);
    hi = glm::max(hi, p * scale);
  }
  const Vector3 s = hi - lo;
  // Extents of 2, 1 and 3 give 6; points in one axis-aligned plane give 0.
  return s.x * s.y * s.z;
}

}  // namespace eng
