/*
 * Turns a screen point into a ray through the camera on the same object and casts it in the
 * physics scene of that object's scene. RayFor does the checks and the geometry for both casts,
 * and FinalEventMask limits the layers to those the camera draws. Enabling and disabling keep the
 * service's list of raycasters current.
 */
#include "engine/physics/PhysicsRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsService.h"

#include <cmath>

namespace eng {

std::vector<PhysicsRaycaster*> PhysicsRaycaster::All() {
  auto* service = detail::PhysicsService::TryGet();
  return service ? service->Raycasters() : std::vector<PhysicsRaycaster*>{};
}

void PhysicsRaycaster::OnEnable() { detail::PhysicsService::Get().Register(*this); }

// The service may already be gone here, so its absence is not an error.
void PhysicsRaycaster::OnDisable() {
  if (auto* service = detail::PhysicsService::TryGet()) service->Unregister(*this);
}

Camera* PhysicsRaycaster::EventCamera() const { return GetComponent<Camera>(); }

int PhysicsRaycaster::FinalEventMask() const {
  const Camera* camera = EventCamera();
  return camera ? camera->CullingMask() & eventMask_ : 0;
}

bool PhysicsRaycaster::RayFor(const Vector2& screenPoint, Ray& ray, float& length) const {
  const Camera* camera = EventCamera();
  if (!camera || !camera->IsActiveAndEnabled()) return false;
  const Rect pixels = camera->PixelRect();
  if (!pixels.Contains(screenPoint)) return false;
  ray = camera->ScreenPointToRay(Vector3(screenPoint, 0));
  // From the near plane to the far plane along the ray.
  const float along = glm::dot(ray.direction, camera->GetTransform().Forward());
  // For a unit direction, `along` is the cosine of the angle to the view axis: at 0.5, planes at 1
  // and 101 give a length of 200. The negated test also turns away NaN.
  if (!(along > 0.f)) return false;
  length = (camera->FarClipPlane() - camera->NearClipPlane()) / along;
  return std::isfinite(length);
}

bool PhysicsRaycaster::Raycast(const Vector2& screenPoint, RaycastHit& hit) const {
  Ray ray;
  float length = 0;
  if (!RayFor(screenPoint, ray, length)) return false;
  return Physics::GetPhysicsScene(GetGameObject().GetScene())
      .Raycast(ray.origin, ray.direction, hit, length, FinalEventMask());
}

int PhysicsRaycaster::RaycastAll(const Vector2& screenPoint, std::span<RaycastHit> hits) const {
  Ray ray;
  float length = 0;
  if (!RayFor(screenPoint, ray, length)) return 0;
  return Physics::GetPhysicsScene(GetGameObject().GetScene())
      .Raycast(ray.origin, ray.direction, hits, length, FinalEventMask());
}

}  // namespace eng
