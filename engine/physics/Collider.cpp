/*
 * Connects a collider component to the physics service over its life and keeps its trigger flag
 * and material. Enabling registers it, disabling unregisters it and destroying it makes the
 * service forget it. Geometry and trigger changes go through ShapeChanged, which raises a version
 * number and marks the service dirty.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace eng {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

// A copy gets a fresh state_, so two colliders never share run-time physics state.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger_(other.isTrigger_),
      material_(other.material_),
      state_(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() = default;

void Collider::OnEnable() { detail::PhysicsService::Get().Register(*this); }

void Collider::OnDisable() {
  // TryGet may give null; then there is nothing to leave.
  if (auto* service = detail::PhysicsService::TryGet()) service->Unregister(*this);
}

void Collider::OnDestroy() {
  if (auto* service = detail::PhysicsService::TryGet()) service->Forget(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& m) {
  auto bad = [](float v) { return !std::isfinite(v) || v < 0.f; };
  if (bad(m.dynamicFriction) || bad(m.staticFriction))
    throw std::invalid_argument(fmt::format("Collider::SetMaterial: friction {} / {} must be finite and not negative",
                                            m.dynamicFriction, m.staticFriction));
  // Negated so that NaN is refused as well.
  if (!(m.bounciness >= 0.f && m.bounciness <= 1.f))
    throw std::invalid_argument(fmt::format("Collider::SetMaterial: bounciness {} is outside [0, 1]", m.bounciness));
  material_ = m;
}

Rigidbody* Collider::AttachedRigidbody() const {
  // Starts at the collider's own object and climbs. A disabled body is passed over, so one on a
  // parent can still be found.
  for (const GameObject* go = &GetGameObject(); go; go = go->Parent())
    for (Rigidbody* body : go->GetComponents<Rigidbody>())
      if (body->IsActiveAndEnabled()) return body;
  return nullptr;
}

void Collider::ShapeChanged() {
  ++shapeVersion_;
  if (auto* service = detail::PhysicsService::TryGet()) service->MarkDirty();
}

float PhysicsMaterial::Combine(float a, PhysicsMaterialCombine ra, float b, PhysicsMaterialCombine rb) {
  // The rule with the larger enum value wins, so swapping the two materials changes nothing.
  // Averaging 0.2 and 0.6 gives 0.4.
  switch (static_cast<int>(ra) > static_cast<int>(rb) ? ra : rb) {
    case PhysicsMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicsMaterialCombine::Multiply:
      return a * b;
    case PhysicsMaterialCombine::Maximum:
      return std::max(a, b);
    case PhysicsMaterialCombine::Average:
      break;
  }
  return (a + b) * 0.5f;
}

}  // namespace eng
