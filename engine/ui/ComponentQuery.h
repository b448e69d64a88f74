#pragma once
// Finding the components of an object that take part in UI work: enabled, on an active object,
// and implementing a given interface.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace eng::ui {

// Whether an interface pointer belongs to a component that is enabled on an active object.
template <class I>
bool IsUsable(const I* item) {
  const auto* c = dynamic_cast<const Component*>(item);
  return c && c->IsAlive() && c->IsActiveAndEnabled();
}

// The usable components of `go` that implement I, in component order.
template <class I>
std::vector<I*> UsableComponents(const GameObject& go) {
  std::vector<I*> out;
  if (!go.ActiveInHierarchy()) return out;
  for (I* item : go.GetComponents<I>())
    if (IsUsable(item)) out.push_back(item);
  return out;
}

template <class I>
bool HasUsable(const GameObject& go) {
  if (!go.ActiveInHierarchy()) return false;
  for (I* item : go.GetComponents<I>())
    if (IsUsable(item)) return true;
  return false;
}

}  // namespace eng::ui
