#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A capsule along one local axis. Height is the full length, caps included; a height below
// twice the radius makes a sphere. The radius follows the larger scale of the two other axes,
// the height the scale of its own axis.
class CapsuleCollider : public Collider {
 public:
  ENG_CLONEABLE(CapsuleCollider)
  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider&) = default;

  enum Axis { X = 0, Y = 1, Z = 2 };

  const Vector3& Center() const { return center_; }
  void SetCenter(const Vector3& center);
  float Radius() const { return radius_; }
  // Throws std::invalid_argument for a negative or non-finite value.
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  // 0 = X, 1 = Y, 2 = Z. Throws std::invalid_argument for any other value.
  int Direction() const { return direction_; }
  void SetDirection(int axis);

  Bounds GetBounds() const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  Vector3 LocalCenter() const override { return center_; }
  float Volume(const Vector3& scale) const override;

 private:
  // Scaled radius and scaled half length of the straight part.
  void Scaled(const Vector3& scale, float& radius, float& halfSegment) const;

  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = Y;
};

}  // namespace eng
