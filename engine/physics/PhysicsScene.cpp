/*
 * Implements the physics scene handle, a bare id that is resolved through PhysicsService when it
 * is used. Both raycasts share Cast, which checks the input, finds the world, applies pending
 * changes and settles the trigger setting before it asks the world for hits.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/physics/PhysicsService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeMath.h"

namespace eng {

bool PhysicsScene::IsValid() const {
  auto* service = detail::PhysicsService::TryGet();
  // The main scene's handle is valid even while there is no service; a default handle has id 0 and
  // is not valid.
  return id_ != 0 && (id_ == detail::PhysicsService::kMainWorld || (service && service->IsValid(id_)));
}

bool PhysicsScene::IsMain() const { return id_ == detail::PhysicsService::kMainWorld; }

void PhysicsScene::Simulate(float step) const { detail::PhysicsService::Get().Simulate(id_, step); }

namespace {
int Cast(int id, const Vector3& origin, const Vector3& direction, std::span<RaycastHit> hits, float maxDistance,
         int layerMask, QueryTriggerInteraction triggers, bool nearestOnly) {
  detail::CheckFinite(origin, "PhysicsScene::Raycast origin");
  detail::CheckFinite(direction, "PhysicsScene::Raycast direction");
  auto& service = detail::PhysicsService::Get();
  // World throws for a dead handle, before any syncing is done.
  detail::PhysicsWorld& world = service.World(id);
  service.SyncIfDirty();
  const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                           (triggers == QueryTriggerInteraction::UseGlobal && service.QueriesHitTriggers());
  return world.Raycast(origin, direction, maxDistance, layerMask, hitTriggers, nearestOnly, hits);
}
}  // namespace

bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) const {
  // Casting into a local leaves the caller's `hit` untouched on a miss.
  RaycastHit found;
  if (Cast(id_, origin, direction, std::span<RaycastHit>(&found, 1), maxDistance, layerMask, triggers, true) == 0)
    return false;
  hit = std::move(found);
  return true;
}

int PhysicsScene::Raycast(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> hits,
                          float maxDistance, int layerMask, QueryTriggerInteraction triggers) const {
  return Cast(id_, origin, direction, hits, maxDistance, layerMask, triggers, false);
}

}  // namespace eng
