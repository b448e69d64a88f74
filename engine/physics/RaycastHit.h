#pragma once
// One hit of a ray query.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point{0, 0, 0};    // where the ray meets the collider's surface
  Vector3 normal{0, 0, 0};   // the surface normal there (unit length)
  float distance = 0;        // from the ray's origin
  Ref<Collider> collider;    // the collider hit
  Ref<Rigidbody> rigidbody;  // the body the collider belongs to, when it has one

  // The collider, or null when it is gone (or the hit is empty).
  Collider* GetCollider() const { return collider.TryGet(); }
  // The collider's object, or null.
  GameObject* GetGameObject() const;
  // The body's transform when the collider belongs to a body, else the collider's; null when gone.
  Transform* GetTransform() const;
};

}  // namespace eng
