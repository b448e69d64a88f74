#pragma once
// One Bullet world: the bodies and colliders of one physics scene, its step and its queries.
// Internal to the physics layer.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Bullet.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/RaycastHit.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng

namespace eng::detail {

class PhysicsService;

class PhysicsWorld {
 public:
  // Two colliders count as touching from the step on which Bullet first keeps a contact point
  // for them: a little before their surfaces meet (within its contact threshold of 0.02), so
  // that the callbacks see the speed of the impact.
  // Longest ray a query casts (an infinite distance is cut to this).
  static constexpr float kMaxRayLength = 100000.f;
  static constexpr int kSolverIterations = 10;

  PhysicsWorld(PhysicsService& service, int id, int sceneHandle);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  int Id() const { return id_; }
  // The scene whose local physics this is; 0 for the main world.
  int SceneHandle() const { return sceneHandle_; }
  btDiscreteDynamicsWorld& Bullet() { return *world_; }
  void SetGravity(const Vector3& g);

  // Membership. Bodies and trigger objects of bodies are kept in order for the step.
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddObject(Collider& collider);
  void RemoveObject(Collider& collider);
  // Wakes every body touching `object` (it is about to move or go away).
  void WakeTouching(const btCollisionObject& object);

  // Applies gathered forces and moves, steps Bullet by dt, writes poses back to the transforms
  // and returns the contact callbacks of the step.
  std::vector<ContactEvent> Step(float dt);

  // Hits of a ray, nearest first (only the nearest when nearestOnly). Returns how many were
  // written into `out`.
  int Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool hitTriggers,
              bool nearestOnly, std::span<RaycastHit> out);

  // Updates the pose of the trigger objects that follow bodies.
  void UpdateFollowers();

 private:
  using PairKey = std::pair<int, int>;  // the colliders' instance ids, lower first
  struct Pair {
    PairKey key;
    Ref<Collider> first, second;
    bool trigger = false;
  };

  void PreStep(float dt);
  void PostStep(float dt);
  std::vector<ContactEvent> CollectContacts();

  PhysicsService& service_;
  int id_;
  int sceneHandle_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<Ref<Rigidbody>> bodies_;
  std::vector<Ref<Collider>> followers_;
  std::vector<Pair> pairs_;  // the pairs touching after the last step, by key
};

}  // namespace eng::detail
