/*
 * Stands between game code and a body's Bullet object. While the body is in a world, velocity and
 * pose are read from and written to Bullet; outside one, BodyState keeps the velocities and the
 * Transform the pose. Forces, torques and moves are gathered in BodyState for the next step.
 * Changes of mass or of the kinematic flag are marked there and left to PhysicsService, while
 * gravity, constraints and the sleep threshold reach a live body at once.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/ShapeMath.h"

namespace eng {

using detail::FromBt;
using detail::ToBt;

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {}

// The copy gets a fresh BodyState, so it shares neither the Bullet body nor the gathered forces
// and pending moves of the original.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      constraints_(other.constraints_),
      sleepThreshold_(other.sleepThreshold_),
      state_(std::make_unique<detail::BodyState>()) {}

// Defined here because the header only forward declares BodyState, and unique_ptr needs the
// complete type to delete it.
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { detail::PhysicsService::Get().Register(*this); }

void Rigidbody::OnDisable() {
  if (auto* service = detail::PhysicsService::TryGet()) service->Unregister(*this);
}

namespace {
// Chooses the source of live state for the methods below. World id 0 means no world, even when a
// Bullet body exists.
bool InWorld(const detail::BodyState& s) { return s.worldId != 0 && s.body; }
}  // namespace

// ---- Settings

void Rigidbody::SetMass(float mass) {
  if (!std::isfinite(mass) || !(mass > 0.f))
    throw std::invalid_argument(fmt::format("Rigidbody::SetMass: mass {} must be positive and finite", mass));
  mass_ = mass;
  state_->partsDirty = true;  // the inertia follows the mass
  if (auto* service = detail::PhysicsService::TryGet()) service->MarkDirty();
}

void Rigidbody::SetDrag(float drag) {
  detail::CheckNonNegative(drag, "Rigidbody::SetDrag");
  drag_ = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
  detail::CheckNonNegative(drag, "Rigidbody::SetAngularDrag");
  angularDrag_ = drag;
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (InWorld(*state_)) detail::PhysicsService::Get().ApplyBodySettings(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Without this return, setting the same value again would clear the velocities.
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  auto& s = *state_;
  s.velocity = s.angularVelocity = Vector3(0);
  // Tests the body alone, not InWorld, so that a Bullet body outside a world is cleared too.
  if (s.body) {
    s.body->setLinearVelocity(btVector3(0, 0, 0));
    s.body->setAngularVelocity(btVector3(0, 0, 0));
  }
  s.readd = true;
  if (auto* service = detail::PhysicsService::TryGet()) service->MarkDirty();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  auto& s = *state_;
  ApplyConstraintsTo(s.velocity, s.angularVelocity);
  if (InWorld(s)) {
    detail::PhysicsService::Get().ApplyBodySettings(*this);
    // The live velocities are in Bullet, not in BodyState, so they are read back, filtered and
    // written again.
    Vector3 v = FromBt(s.body->getLinearVelocity()), w = FromBt(s.body->getAngularVelocity());
    ApplyConstraintsTo(v, w);
    s.body->setLinearVelocity(ToBt(v));
    s.body->setAngularVelocity(ToBt(w));
  }
}

void Rigidbody::SetSleepThreshold(float threshold) {
  detail::CheckNonNegative(threshold, "Rigidbody::SetSleepThreshold");
  sleepThreshold_ = threshold;
  if (InWorld(*state_)) detail::PhysicsService::Get().ApplyBodySettings(*this);
}

void Rigidbody::ApplyConstraintsTo(Vector3& linear, Vector3& angular) const {
  const int c = static_cast<int>(constraints_);
  // The shifts walk the flag bits: 2, 4, 8 freeze movement along x, y, z and 16, 32, 64 freeze
  // rotation. FreezeRotationY is 32 = 16 << 1, so it zeroes angular[1].
  for (int axis = 0; axis < 3; ++axis) {
    if (c & (2 << axis)) linear[axis] = 0;
    if (c & (16 << axis)) angular[axis] = 0;
  }
}

// ---- State

Vector3 Rigidbody::Velocity() const {
  const auto& s = *state_;
  return InWorld(s) ? FromBt(s.body->getLinearVelocity()) : s.velocity;
}

Vector3 Rigidbody::AngularVelocity() const {
  const auto& s = *state_;
  return InWorld(s) ? FromBt(s.body->getAngularVelocity()) : s.angularVelocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
  detail::CheckFinite(v, "Rigidbody::SetVelocity");
  if (isKinematic_) return;
  Vector3 linear = v, unused(0);
  ApplyConstraintsTo(linear, unused);
  auto& s = *state_;
  if (!InWorld(s)) {
    s.velocity = linear;
    return;
  }
  s.body->setLinearVelocity(ToBt(linear));
  // Tested after the constraints: a zero velocity, or one only along frozen axes, does not wake a
  // sleeping body.
  if (linear != Vector3(0)) s.body->activate(true);
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  detail::CheckFinite(w, "Rigidbody::SetAngularVelocity");
  if (isKinematic_) return;
  Vector3 angular = w, unused(0);
  ApplyConstraintsTo(unused, angular);
  auto& s = *state_;
  if (!InWorld(s)) {
    s.angularVelocity = angular;
    return;
  }
  s.body->setAngularVelocity(ToBt(angular));
  if (angular != Vector3(0)) s.body->activate(true);
}

Vector3 Rigidbody::Position() const {
  const auto& s = *state_;
  if (!InWorld(s)) return GetTransform().Position();
  const btTransform& t = s.body->getWorldTransform();
  // Bullet's origin is the centre of mass, so the rotated offset is taken off. With offset (0, 1,
  // 0), a 90 degree turn about z and Bullet's origin at (5, 0, 0), the offset becomes (-1, 0, 0)
  // and the result is (6, 0, 0).
  return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * s.centerOfMass;
}

Quaternion Rigidbody::Rotation() const {
  const auto& s = *state_;
  return InWorld(s) ? FromBt(s.body->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
  detail::CheckFinite(p, "Rigidbody::SetPosition");
  // PlaceBody takes a whole pose, so the half that is not being set comes from the current one.
  const Quaternion rotation = Rotation();
  GetTransform().SetPosition(p);
  if (InWorld(*state_)) detail::PhysicsService::PlaceBody(*this, p, rotation);
}

void Rigidbody::SetRotation(const Quaternion& q) {
  const Vector3 position = Position();
  const Quaternion r = glm::normalize(q);
  GetTransform().SetRotation(r);
  if (InWorld(*state_)) detail::PhysicsService::PlaceBody(*this, position, r);
}

Vector3 Rigidbody::WorldCenterOfMass() const {
  const auto& s = *state_;
  if (InWorld(s)) return FromBt(s.body->getCenterOfMassPosition());
  return GetTransform().Position() + GetTransform().Rotation() * s.centerOfMass;
}

// ---- Forces

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  detail::CheckFinite(force, "Rigidbody::AddForce");
  if (isKinematic_) return;
  auto& s = *state_;
  switch (mode) {
    case ForceMode::Force:
      s.force += force;
      break;
    case ForceMode::Acceleration:
      // Uses the mass at the time of the call: with mass 2, an acceleration of 3 adds a force of
      // 6, and a later SetMass does not rescale it.
      s.force += force * mass_;
      break;
    case ForceMode::Impulse:
      s.impulse += force;
      break;
    case ForceMode::VelocityChange:
      s.velocityChange += force;
      break;
  }
  if (InWorld(s) && force != Vector3(0)) s.body->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(Rotation() * force, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  detail::CheckFinite(torque, "Rigidbody::AddTorque");
  if (isKinematic_) return;
  auto& s = *state_;
  switch (mode) {
    case ForceMode::Force:
      s.torque += torque;
      break;
    case ForceMode::Acceleration:
      // Kept apart from torque, since converting it would take the body's inertia, not just its
      // mass.
      s.angularAcceleration += torque;
      break;
    case ForceMode::Impulse:
      s.angularImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      s.angularVelocityChange += torque;
      break;
  }
  if (InWorld(s) && torque != Vector3(0)) s.body->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  detail::CheckFinite(position, "Rigidbody::AddForceAtPosition");
  AddForce(force, mode);
  // The lever arm starts at the centre of mass: a force (0, 10, 0) applied 2 units along x from it
  // gives the torque (0, 0, 20).
  AddTorque(glm::cross(position - WorldCenterOfMass(), force), mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
  detail::CheckFinite(position, "Rigidbody::MovePosition");
  // Only stores the target, so a second call before the step replaces the first.
  state_->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) { state_->moveRotation = glm::normalize(rotation); }

// ---- Sleep

bool Rigidbody::IsSleeping() const {
  const auto& s = *state_;
  return InWorld(s) && !isKinematic_ && s.body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  auto& s = *state_;
  if (!InWorld(s) || isKinematic_) return;
  s.body->setActivationState(ISLAND_SLEEPING);
  // Changing the activation state leaves Bullet's velocities as they were, so they are zeroed by
  // hand.
  s.body->setLinearVelocity(btVector3(0, 0, 0));
  s.body->setAngularVelocity(btVector3(0, 0, 0));
}

void Rigidbody::WakeUp() {
  auto& s = *state_;
  if (InWorld(s) && !isKinematic_) s.body->activate(true);
}

}  // namespace eng
