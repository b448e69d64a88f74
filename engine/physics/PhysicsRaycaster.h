#pragma once
// Picks 3D objects under a screen point through the camera on the same object, with physics
// raycasts. The UI event system asks every enabled raycaster (All()) for the nearest hit and
// routes pointer events to the hit collider's object.
#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

#include <span>
#include <vector>

namespace eng {

class PhysicsRaycaster : public Component {
 public:
  ENG_CLONEABLE(PhysicsRaycaster)
  PhysicsRaycaster() = default;
  PhysicsRaycaster(const PhysicsRaycaster&) = default;

  // Enabled raycasters on active objects, in order of enabling.
  static std::vector<PhysicsRaycaster*> All();

  // The camera on this object; null when there is none.
  Camera* EventCamera() const;
  // Layers that can be picked, further limited by the camera's culling mask. Every layer by default.
  int EventMask() const { return eventMask_; }
  void SetEventMask(int mask) { eventMask_ = mask; }
  int FinalEventMask() const;

  // The nearest collider under the screen point (pixels, bottom-left origin) between the camera's
  // near and far planes, in the physics scene of the camera's scene. False without a camera or
  // for a point outside the camera's viewport.
  bool Raycast(const Vector2& screenPoint, RaycastHit& hit) const;
  // Every hit under the point, nearest first, into `hits`; returns how many.
  int RaycastAll(const Vector2& screenPoint, std::span<RaycastHit> hits) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The ray and its length; false when the point cannot be cast.
  bool RayFor(const Vector2& screenPoint, Ray& ray, float& length) const;

  int eventMask_ = -1;
};

}  // namespace eng
