#pragma once
// A contact callback waiting to be delivered after a step. Internal to the physics layer.
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

namespace eng {
class Collider;
}

namespace eng::detail {

struct ContactEvent {
  enum class Phase { Enter, Stay, Exit };
  Phase phase = Phase::Enter;
  bool trigger = false;
  // The two colliders, the earlier-created one first.
  Ref<Collider> first, second;
  // For collisions: what each side is told.
  Collision forFirst, forSecond;
};

}  // namespace eng::detail
