#pragma once
// A body moved by the physics scene. Its shape is made of the colliders on its object and its
// children (down to the next body). Forces and impulses are gathered and applied at the next
// physics step of its scene; velocities read and write at once.
//
// The body follows its transform: moving the transform (by game code or a tween) teleports the
// body there at the next step, keeping its velocity. After each step the transform is set to
// the body's pose. A kinematic body is not moved by forces or contacts; MovePosition and
// MoveRotation move it at the next step with the velocity that takes it there, so it pushes
// what is in its way.
//
// Sleep: a body whose speed stays below the sleep threshold for 0.4 s falls asleep; its
// velocities then read exactly zero until something wakes it (a force, a velocity, a move, a
// contact with an awake body, a collider under it going away).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

#include <memory>

namespace eng {

namespace detail {
struct BodyState;
class PhysicsService;
class PhysicsWorld;
}  // namespace detail

class Rigidbody : public Component {
 public:
  ENG_CLONEABLE(Rigidbody)
  // How long a body must stay slow before it falls asleep, in seconds of simulated time.
  static constexpr float kSleepDelay = 0.4f;

  Rigidbody();
  // A copy has the settings of the original and no velocity.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  // ---- Settings
  float Mass() const { return mass_; }
  // Throws std::invalid_argument unless mass is positive and finite.
  void SetMass(float mass);
  // Linear damping per second: each step the velocity is divided by (1 + drag x step).
  float Drag() const { return drag_; }
  void SetDrag(float drag);  // throws std::invalid_argument for a negative or non-finite value
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool IsKinematic() const { return isKinematic_; }
  // Switching either way clears the body's velocities.
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints Constraints() const { return constraints_; }
  // Also clears the velocity along newly frozen axes.
  void SetConstraints(RigidbodyConstraints constraints);
  // Mass-normalised kinetic energy below which a body may sleep (0.5 v^2 + 0.5 w^2).
  float SleepThreshold() const { return sleepThreshold_; }
  void SetSleepThreshold(float threshold);  // throws std::invalid_argument when negative

  // ---- State
  Vector3 Velocity() const;
  void SetVelocity(const Vector3& v);  // ignored by kinematic bodies
  Vector3 AngularVelocity() const;     // radians per second
  void SetAngularVelocity(const Vector3& w);
  // The pose of the body's transform origin.
  Vector3 Position() const;
  Quaternion Rotation() const;
  // Teleport: body and transform move at once, velocities are kept.
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  // Centre of mass in world space (the volume-weighted centre of the colliders).
  Vector3 WorldCenterOfMass() const;

  // ---- Forces. Ignored by kinematic bodies. Non-zero forces wake the body.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // The force in the body's own axes.
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // A force at a world point: the force at the centre of mass plus the torque it makes there.
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);

  // ---- Kinematic moves, applied at the next step (a non-kinematic body is teleported then).
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  // ---- Sleep
  bool IsSleeping() const;
  // Puts the body to sleep now (velocities become zero).
  void Sleep();
  void WakeUp();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsService;
  friend class detail::PhysicsWorld;

  void ApplyConstraintsTo(Vector3& linear, Vector3& angular) const;

  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  float sleepThreshold_ = 0.005f;
  std::unique_ptr<detail::BodyState> state_;
};

}  // namespace eng
