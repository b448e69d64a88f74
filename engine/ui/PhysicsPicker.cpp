/*
 * Casts the screen point through each listed physics raycaster and keeps one hit, comparing camera
 * depth first and distance second. Raycasters without a camera, a hit or a hit object are passed
 * over; with none left the result is empty.
 */
#include "engine/ui/PhysicsPicker.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

std::optional<WorldPickHit> PhysicsPicker::Pick(const Vector2& screenPoint) {
  std::optional<WorldPickHit> best;
  float bestDepth = 0;
  for (PhysicsRaycaster* raycaster : PhysicsRaycaster::All()) {
    Camera* camera = raycaster->EventCamera();
    if (!camera) continue;
    RaycastHit hit;
    if (!raycaster->Raycast(screenPoint, hit)) continue;
    GameObject* go = hit.GetGameObject();
    if (!go) continue;
    // A camera drawn later (greater depth) is in front; within one camera the nearest hit wins.
    const float depth = camera->Depth();
    // On a full tie of depth and distance the raycaster listed first keeps the hit.
    if (best && (depth < bestDepth || (depth == bestDepth && hit.distance >= best->distance))) continue;
    best = WorldPickHit{Ref<GameObject>(go), Ref<Camera>(camera), hit.point, hit.normal, hit.distance};
    bestDepth = depth;
  }
  return best;
}

}  // namespace eng
