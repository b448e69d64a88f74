/*
 * Forwards the static physics calls to the engine's PhysicsService, which holds the settings and
 * the physics worlds. Nothing is stored here, so callers share the same gravity, layer matrix and
 * ignored pairs. The raycasts go through the main scene's handle instead, and so get its argument
 * checks and its sync of pending changes.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsService.h"

namespace eng {

using detail::PhysicsService;

Vector3 Physics::Gravity() { return PhysicsService::Get().Gravity(); }
void Physics::SetGravity(const Vector3& gravity) { PhysicsService::Get().SetGravity(gravity); }
bool Physics::QueriesHitTriggers() { return PhysicsService::Get().QueriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsService::Get().SetQueriesHitTriggers(hit); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  PhysicsService::Get().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) { return PhysicsService::Get().GetIgnoreLayerCollision(a, b); }

void Physics::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  PhysicsService::Get().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
  return PhysicsService::Get().CollisionIgnored(a, b);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return MainScene().Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return MainScene().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// Passing the span selects the overload that collects several hits and returns their count; with
// room for 4 hits the result is at most 4.
int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
  return MainScene().Raycast(ray.origin, ray.direction, hits, maxDistance, layerMask, triggers);
}

PhysicsScene Physics::MainScene() { return PhysicsService::Get().MainScene(); }
PhysicsScene Physics::CreateLocalPhysicsScene(Scene& scene) { return PhysicsService::Get().CreateLocal(scene); }
PhysicsScene Physics::GetPhysicsScene(const Scene& scene) { return PhysicsService::Get().SceneFor(scene); }
// Syncs even when nothing is marked as changed, since moving a transform leaves no such mark and a
// query alone would not pick it up.
void Physics::SyncTransforms() { PhysicsService::Get().Sync(); }

}  // namespace eng
