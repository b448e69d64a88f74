#pragma once
// Run-time physics state of a rigid body. Internal to the physics layer.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Bullet.h"
#include "engine/physics/PhysicsProxy.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace eng {
class Collider;
}

namespace eng::detail {

struct BodyState {
  bool registered = false;
  int worldId = 0;  // 0 when not in a world

  // The body's shape: its one collider's shape, or a compound of its colliders' shapes.
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  btCollisionShape* shape = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<PhysicsProxy> proxy;
  std::vector<Ref<Collider>> parts;  // its solid colliders
  bool partsDirty = true;
  bool readd = false;  // kinematic switched: leave and enter the world again

  Vector3 centerOfMass{0, 0, 0};  // in the transform's frame (rotation and position, no scale)
  Vector3 inertia{1, 1, 1};       // principal moments in the transform's axes

  // Velocities while the body is not in a world.
  Vector3 velocity{0, 0, 0};
  Vector3 angularVelocity{0, 0, 0};

  // Gathered for the next step.
  Vector3 force{0, 0, 0};
  Vector3 torque{0, 0, 0};
  Vector3 angularAcceleration{0, 0, 0};
  Vector3 impulse{0, 0, 0};
  Vector3 angularImpulse{0, 0, 0};
  Vector3 velocityChange{0, 0, 0};
  Vector3 angularVelocityChange{0, 0, 0};
  std::optional<Vector3> movePosition;
  std::optional<Quaternion> moveRotation;

  // Transform state the body last synced to.
  std::uint64_t signature = 0;
  Vector3 scale{1, 1, 1};

  Vector3 preStepVelocity{0, 0, 0};
  bool activeBeforeStep = false;
  bool moved = false;  // a kinematic move was applied in this step
};

}  // namespace eng::detail
