#pragma once
// Run-time physics state of a collider. Internal to the physics layer.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Bullet.h"
#include "engine/physics/PhysicsProxy.h"

#include <cstdint>
#include <memory>

namespace eng {
class Rigidbody;
}

namespace eng::detail {

struct ColliderState {
  bool registered = false;  // enabled on an active object

  // Attachment found by the last sync: part of a body's compound, or an object of its own
  // (static colliders, and triggers, which follow their body).
  Ref<Rigidbody> attached;
  bool asPart = false;
  int worldId = 0;  // world of the collider's own object; 0 when it has none
  bool attachedOnce = false;

  // The collider's own collision object (when not a part).
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<PhysicsProxy> proxy;
  btTransform relative = btTransform::getIdentity();  // trigger of a body: pose in the body's frame

  // What the current shape and pose were built from.
  std::uint64_t signature = 0;
  Vector3 scale{1, 1, 1};
  unsigned builtVersion = 0;
};

}  // namespace eng::detail
