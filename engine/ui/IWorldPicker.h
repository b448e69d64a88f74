#pragma once
// Finds the 3D object under a screen point, for taps on objects of the world. The physics layer
// implements it (a raycast from the camera through the point) and registers it on the event
// system; the event system asks its pickers when a pointer goes down, moves or goes up.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <optional>

namespace eng {

class Camera;
class GameObject;

struct WorldPickHit {
  Ref<GameObject> gameObject;  // the object whose collider was hit
  Ref<Camera> camera;          // the camera the ray came from
  Vector3 point{0.f};
  Vector3 normal{0.f};
  float distance = 0.f;
};

class IWorldPicker {
 public:
  virtual ~IWorldPicker() = default;
  // The nearest object under the screen point, or nothing.
  virtual std::optional<WorldPickHit> Pick(const Vector2& screenPoint) = 0;
};

}  // namespace eng
