/*
 * Gives contact callbacks checked access to the contact points and to the object and transform on
 * the other side.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include <stdexcept>

namespace eng {

const ContactPoint& Collision::GetContact(int index) const {
  if (index < 0 || index >= ContactCount())
    throw std::out_of_range(fmt::format("Collision::GetContact: index {} is outside [0, {})", index, ContactCount()));
  return contacts[static_cast<size_t>(index)];
}

GameObject& Collision::GetGameObject() const { return collider->GetGameObject(); }

// The body wins over the collider, so touching a child collider yields the transform of the whole
// body.
Transform& Collision::GetTransform() const {
  if (const Rigidbody* body = rigidbody.TryGet()) return body->GetTransform();
  return collider->GetTransform();
}

}  // namespace eng
