#pragma once
// Base of the collider shapes. A collider belongs to the nearest enabled Rigidbody on its object
// or a parent; without one it is static. Its size follows the lossy scale of its transform.
// Disabled colliders, and colliders of inactive objects, are out of the physics scene.
#include "engine/camera/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial.h"

#include <memory>

class btCollisionShape;

namespace eng {

class Rigidbody;

namespace detail {
struct ColliderState;
class PhysicsService;
class PhysicsWorld;
}  // namespace detail

class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger reports overlaps (OnTrigger...) and never pushes anything.
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  const PhysicsMaterial& Material() const { return material_; }
  // Throws std::invalid_argument for a negative or non-finite friction, or a bounciness outside [0, 1].
  void SetMaterial(const PhysicsMaterial& material);

  // The nearest enabled body on this object or a parent; null when the collider is static.
  Rigidbody* AttachedRigidbody() const;

  // The collider's world-space bounding box (its shape as placed by its transform).
  virtual Bounds GetBounds() const = 0;

 protected:
  Collider();
  Collider(const Collider& other);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Tells the physics scene that the shape's settings changed.
  void ShapeChanged();

  // The shape in the collider's own frame, its centre at the origin, scaled by `scale` (absolute
  // values). Null when the collider has no shape yet (a mesh collider without points).
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
  // The shape's centre in the transform's local space.
  virtual Vector3 LocalCenter() const { return Vector3(0); }
  // Volume of the scaled shape (it shares out a body's mass between its colliders).
  virtual float Volume(const Vector3& scale) const = 0;

 private:
  friend class detail::PhysicsService;
  friend class detail::PhysicsWorld;
  friend class Rigidbody;

  bool isTrigger_ = false;
  PhysicsMaterial material_;
  unsigned shapeVersion_ = 1;
  std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace eng
