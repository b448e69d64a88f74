/*
 * Declares a box collider given by a center and full side lengths, a unit cube by default; changes
 * go through the setters so that the base class learns of them.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
 public:
  ENG_CLONEABLE(BoxCollider)
  BoxCollider() = default;
  BoxCollider(const BoxCollider&) = default;

  const Vector3& Center() const { return center_; }
  void SetCenter(const Vector3& center);
  const Vector3& Size() const { return size_; }
  // Throws std::invalid_argument for a negative or non-finite size.
  void SetSize(const Vector3& size);

  Bounds GetBounds() const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  // BuildShape leaves the center out, so it is reported here.
  Vector3 LocalCenter() const override { return center_; }
  float Volume(const Vector3& scale) const override;

 private:
  Vector3 center_{0, 0, 0};
  Vector3 size_{1, 1, 1};
};

}  // namespace eng
