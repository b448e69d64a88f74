#pragma once
// What a collision callback is told about the contact with another collider.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0, 0, 0};
  // Unit normal pointing from the other collider towards this one.
  Vector3 normal{0, 0, 0};
  // Distance between the surfaces at this point: negative while they overlap.
  float separation = 0;
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

// Told to one side of a contact; "other" is the collider it touched.
struct Collision {
  Ref<Collider> collider;      // the other collider
  Ref<Rigidbody> rigidbody;    // the other collider's body, when it has one
  Ref<Collider> thisCollider;  // this side's collider
  // The contact points of this step (empty for an exit).
  std::vector<ContactPoint> contacts;
  // Velocity of the other body relative to this one, as they were before the step (m/s).
  Vector3 relativeVelocity{0, 0, 0};
  // Total impulse the solver applied to this side in the step (N s).
  Vector3 impulse{0, 0, 0};

  int ContactCount() const { return static_cast<int>(contacts.size()); }
  // Throws std::out_of_range for an index outside [0, ContactCount()).
  const ContactPoint& GetContact(int index) const;
  // The other collider's object. Throws MissingReference when it is gone.
  GameObject& GetGameObject() const;
  // The other body's transform when it has a body, else the other collider's.
  Transform& GetTransform() const;
};

}  // namespace eng
