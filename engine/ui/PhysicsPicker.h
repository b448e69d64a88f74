#pragma once
// Taps on 3D objects: the nearest collider under the pointer through every enabled physics
// raycaster (a PhysicsRaycaster next to a camera). The event system uses it from the start.
#include "engine/ui/IWorldPicker.h"

namespace eng {

class PhysicsPicker final : public IWorldPicker {
 public:
  std::optional<WorldPickHit> Pick(const Vector2& screenPoint) override;
};

}  // namespace eng
