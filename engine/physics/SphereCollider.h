#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A sphere; its radius grows with the largest axis of the transform's scale.
class SphereCollider : public Collider {
 public:
  ENG_CLONEABLE(SphereCollider)
  SphereCollider() = default;
  SphereCollider(const SphereCollider&) = default;

  const Vector3& Center() const { return center_; }
  void SetCenter(const Vector3& center);
  float Radius() const { return radius_; }
  // Throws std::invalid_argument for a negative or non-finite radius.
  void SetRadius(float radius);

  Bounds GetBounds() const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  Vector3 LocalCenter() const override { return center_; }
  float Volume(const Vector3& scale) const override;

 private:
  float ScaledRadius(const Vector3& scale) const;

  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

}  // namespace eng
