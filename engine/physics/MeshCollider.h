#pragma once
#include "engine/physics/Collider.h"

#include <vector>

namespace eng {

// A convex shape: the convex hull of a set of points in the transform's local space. Without
// points it has no shape and touches nothing. The hull carries a 0.01 skin beyond its points.
class MeshCollider : public Collider {
 public:
  ENG_CLONEABLE(MeshCollider)
  MeshCollider() = default;
  MeshCollider(const MeshCollider&) = default;

  const std::vector<Vector3>& Points() const { return points_; }
  // Throws std::invalid_argument for fewer than 3 points or a non-finite coordinate.
  void SetPoints(std::vector<Vector3> points);

  Bounds GetBounds() const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  float Volume(const Vector3& scale) const override;

 private:
  std::vector<Vector3> points_;
};

}  // namespace eng
