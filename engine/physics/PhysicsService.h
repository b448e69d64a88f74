#pragma once
// The physics of one engine (a per-engine service): its worlds, the bodies and colliders in
// them, the shared settings, and the frame-loop step of the main world. Internal to the
// physics layer; game code uses Physics, PhysicsScene, Rigidbody and the colliders.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/PhysicsScene.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace eng {
class Collider;
class Engine;
class GameObject;
class PhysicsRaycaster;
class Rigidbody;
class Scene;
}  // namespace eng

namespace eng::detail {

class PhysicsWorld;

class PhysicsService {
 public:
  static constexpr int kMainWorld = 1;

  explicit PhysicsService(Engine& engine);
  ~PhysicsService();
  PhysicsService(const PhysicsService&) = delete;
  PhysicsService& operator=(const PhysicsService&) = delete;

  // The running engine's service (made on first use); TryGet does not make it.
  static PhysicsService& Get();
  static PhysicsService* TryGet();

  // ---- Components
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  // The collider is being destroyed: drops its ignored pairs.
  void Forget(const Collider& collider);
  void Register(PhysicsRaycaster& raycaster);
  void Unregister(PhysicsRaycaster& raycaster);
  std::vector<PhysicsRaycaster*> Raycasters();
  // Something changed that the worlds must see before the next query.
  void MarkDirty() { dirty_ = true; }

  // Brings the worlds up to date with the components and their transforms.
  void Sync();
  void SyncIfDirty() {
    if (dirty_) Sync();
  }

  // ---- Worlds
  PhysicsScene MainScene() const { return PhysicsScene(kMainWorld); }
  PhysicsScene CreateLocal(Scene& scene);
  PhysicsScene SceneFor(const Scene& scene) const;
  bool IsValid(int worldId) const;
  // Throws std::logic_error for a world that is gone.
  PhysicsWorld& World(int worldId);
  void Simulate(int worldId, float step);

  // ---- Settings
  const Vector3& Gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  void IgnoreLayerCollision(int a, int b, bool ignore);
  // Throws std::invalid_argument for a layer outside 0..31.
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool LayersIgnored(int a, int b) const { return ((layerIgnores_[static_cast<size_t>(a)] >> b) & 1u) != 0; }
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
  bool CollisionIgnored(const Collider& a, const Collider& b) const;
  // Whether two colliders neither touch nor report contacts (layers or an ignored pair).
  bool Ignores(const Collider& a, const Collider& b) const;

  // ---- Used by the components
  // Sets the body's mass, inertia, gravity, constraints and sleep settings on its Bullet body.
  void ApplyBodySettings(Rigidbody& body);
  // Teleports the Bullet body to a pose of its transform origin, keeping its velocity, and
  // wakes what touches it.
  static void PlaceBody(Rigidbody& body, const Vector3& position, const Quaternion& rotation);

 private:
  int WorldIdFor(const GameObject& go) const;
  void DropUnloadedWorlds();
  void Deliver(const std::vector<ContactEvent>& events);
  // The registered body a collider belongs to: the first on its object or nearest parent.
  // Uses the index that IndexBodies builds.
  Rigidbody* FindBody(const Collider& collider) const;
  void IndexBodies();

  void EnterWorld(Rigidbody& body, int worldId);
  void LeaveWorld(Rigidbody& body);
  void RebuildParts(Rigidbody& body);
  void Teleport(Rigidbody& body);
  void Detach(Collider& collider);
  void CreateOwnObject(Collider& collider, int worldId);
  void RemoveOwnObject(Collider& collider);
  void PlaceOwnObject(Collider& collider);
  void ReshapeOwnObject(Collider& collider, int worldId);

  Engine& engine_;
  int hook_ = 0;
  std::map<int, std::unique_ptr<PhysicsWorld>> worlds_;
  std::map<int, int> sceneWorlds_;  // scene handle -> world id
  int nextWorldId_ = kMainWorld + 1;
  std::vector<Ref<Rigidbody>> bodies_;
  std::vector<Ref<Collider>> colliders_;
  std::vector<Ref<PhysicsRaycaster>> raycasters_;
  // The registered bodies by object (sorted by object): built and used inside Sync only.
  std::vector<std::pair<const GameObject*, Rigidbody*>> bodyObjects_;
  bool dirty_ = true;

  Vector3 gravity_{0, -9.81f, 0};
  bool queriesHitTriggers_ = true;
  std::array<std::uint32_t, 32> layerIgnores_{};
  std::set<std::pair<int, int>> ignoredPairs_;  // collider instance ids, lower first
};

}  // namespace eng::detail
