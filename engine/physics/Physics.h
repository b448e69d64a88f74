#pragma once
// Physics settings and queries of the running engine. Queries without a scene go to the main
// physics scene. Gravity, the layer collision matrix, ignored collider pairs and the trigger
// setting of queries hold for every physics scene of the engine.
#include "engine/camera/Ray.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

#include <span>

namespace eng {

class Collider;
class Scene;

class Physics {
 public:
  static constexpr float kInfinity = PhysicsScene::kInfinity;
  static constexpr int kDefaultRaycastLayers = PhysicsScene::kDefaultRaycastLayers;
  static constexpr int kAllLayers = -1;

  // (0, -9.81, 0) by default.
  static Vector3 Gravity();
  static void SetGravity(const Vector3& gravity);

  // Whether queries with QueryTriggerInteraction::UseGlobal see triggers (true by default).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // Layer collision matrix: colliders on layers a and b neither touch nor report contacts.
  // Throws std::invalid_argument for a layer outside 0..31.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // Makes two colliders pass through each other (for as long as both exist).
  static void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);

  // Queries of the main physics scene (see PhysicsScene).
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = kInfinity,
                             int layerMask = kDefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Physics scenes. The main one holds the objects of every scene without a local one.
  static PhysicsScene MainScene();
  // Gives `scene` its own physics scene, stepped only by hand; its objects move into it at the
  // next step or query. Calling it again returns the same handle.
  static PhysicsScene CreateLocalPhysicsScene(Scene& scene);
  // The scene's local physics scene, or the main one when it has none.
  static PhysicsScene GetPhysicsScene(const Scene& scene);

  // Queries see transforms as of the last physics step (or of a collider's enabling). This
  // applies every transform change now, as a step would.
  static void SyncTransforms();
};

}  // namespace eng
