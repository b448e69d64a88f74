/*
 * Resolves the references of a ray hit on each call: a missing body falls back to the collider,
 * and a missing collider gives null.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

GameObject* RaycastHit::GetGameObject() const {
  const Collider* c = collider.TryGet();
  return c ? &c->GetGameObject() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
  if (const Rigidbody* body = rigidbody.TryGet()) return &body->GetTransform();
  const Collider* c = collider.TryGet();
  return c ? &c->GetTransform() : nullptr;
}

}  // namespace eng
