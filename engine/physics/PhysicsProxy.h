#pragma once
// What a Bullet collision object stands for (its user pointer). Internal to the physics layer.
#include "engine/core/Object.h"

#include <vector>

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng

namespace eng::detail {

struct PhysicsProxy {
  int bodyId = 0;        // instance id of the body it belongs to; 0 for static colliders
  bool dynamic = false;  // belongs to a non-kinematic body
  bool trigger = false;
  Ref<Rigidbody> body;
  std::vector<Ref<Collider>> parts;  // colliders by compound child index

  // The collider of a compound child; a single-collider object ignores the index.
  Collider* PartAt(int index) const {
    if (parts.size() == 1) return parts.front().TryGet();
    return index >= 0 && static_cast<size_t>(index) < parts.size() ? parts[static_cast<size_t>(index)].TryGet()
                                                                   : nullptr;
  }
};

}  // namespace eng::detail
