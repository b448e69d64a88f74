// Sections:
//   Registration; Worlds; Settings; Sync; Bodies; Colliders with their own object;
//   Contact callbacks.

#include "engine/physics/PhysicsService.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeMath.h"
#include "engine/physics/TransformSignature.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace eng::detail {

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  Ref<T> ref(item);
  if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}

// Also drops references whose object is gone, so the lists shed dead entries along the way.
template <class T>
void EraseItem(std::vector<Ref<T>>& list, const T& item) {
  std::erase_if(list, [&](const Ref<T>& r) { return !r || r.TryGet() == &item; });
}

// The smaller id comes first, so ids 7 and 3 give the key (3, 7) in either order. std::minmax
// returns a pair of references; the declared return type copies the values out, which `auto` would
// not do.
std::pair<int, int> PairOf(const Collider& a, const Collider& b) { return std::minmax(a.InstanceId(), b.InstanceId()); }

void CheckLayer(int layer, const char* what) {
  if (layer < 0 || layer > 31) throw std::invalid_argument(fmt::format("{}: layer {} is outside 0..31", what, layer));
}

}  // namespace

// The hook drives the main world only: transforms are synced in, the world steps, and the contact
// events of that step are delivered last. Local worlds go through Simulate.
PhysicsService::PhysicsService(Engine& engine) : engine_(engine) {
  worlds_[kMainWorld] = std::make_unique<PhysicsWorld>(*this, kMainWorld, 0);
  worlds_[kMainWorld]->SetGravity(gravity_);
  hook_ = engine_.AddHook(FrameHook::PhysicsStep, [this] {
    Sync();
    Deliver(worlds_.at(kMainWorld)->Step(static_cast<float>(Engine::kFixedDeltaTime)));
  });
}

PhysicsService::~PhysicsService() {
  // The hook captures `this`, so it has to go first.
  engine_.RemoveHook(hook_);
  // Objects are gone by now; take out whatever is left before the worlds go.
  for (auto& ref : bodies_)
    if (Rigidbody* b = ref.TryGet()) LeaveWorld(*b);
  for (auto& ref : colliders_)
    if (Collider* c = ref.TryGet()) RemoveOwnObject(*c);
}

PhysicsService& PhysicsService::Get() { return Engine::Get().Service<PhysicsService>(); }

PhysicsService* PhysicsService::TryGet() {
  Engine* e = Engine::TryGet();
  return e ? e->TryService<PhysicsService>() : nullptr;
}

// ---- Registration

void PhysicsService::Register(Rigidbody& body) {
  // Registration only marks the body; the next Sync puts it into a world. That way its colliders
  // can register in any order before the shape is built.
  body.state_->registered = true;
  body.state_->partsDirty = true;
  AddOnce(bodies_, body);
  dirty_ = true;
}

// LeaveWorld saves the velocities, so a body that is enabled again resumes with them. Colliders
// that were attached to it find their new body, or become static, at the next Sync.
void PhysicsService::Unregister(Rigidbody& body) {
  LeaveWorld(body);
  body.state_->registered = false;
  EraseItem(bodies_, body);
  dirty_ = true;
}

void PhysicsService::Register(Collider& collider) {
  collider.state_->registered = true;
  AddOnce(colliders_, collider);
  dirty_ = true;
}

// Detach reads the old attachment and so comes before the flags are cleared. With attachedOnce
// false, the Sync after a later enabling attaches the collider anew, even if its body and world
// are the same as before.
void PhysicsService::Unregister(Collider& collider) {
  Detach(collider);
  collider.state_->registered = false;
  collider.state_->attachedOnce = false;
  EraseItem(colliders_, collider);
  dirty_ = true;
}

// The collider can be either half of a pair, so the whole set is searched.
void PhysicsService::Forget(const Collider& collider) {
  const int id = collider.InstanceId();
  std::erase_if(ignoredPairs_, [id](const std::pair<int, int>& p) { return p.first == id || p.second == id; });
}

void PhysicsService::Register(PhysicsRaycaster& raycaster) { AddOnce(raycasters_, raycaster); }
void PhysicsService::Unregister(PhysicsRaycaster& raycaster) { EraseItem(raycasters_, raycaster); }

std::vector<PhysicsRaycaster*> PhysicsService::Raycasters() {
  // Dead references go first, so the returned list holds no null. It is a copy, which a caller can
  // walk while raycasters register or unregister.
  std::erase_if(raycasters_, [](const Ref<PhysicsRaycaster>& r) { return !r; });
  std::vector<PhysicsRaycaster*> out;
  for (auto& r : raycasters_) out.push_back(r.TryGet());
  return out;
}

// ---- Worlds

PhysicsScene PhysicsService::CreateLocal(Scene& scene) {
  // A scene has at most one local world; asking again returns the existing one.
  if (auto it = sceneWorlds_.find(scene.Handle()); it != sceneWorlds_.end()) return PhysicsScene(it->second);
  const int id = nextWorldId_++;
  worlds_[id] = std::make_unique<PhysicsWorld>(*this, id, scene.Handle());
  worlds_[id]->SetGravity(gravity_);
  sceneWorlds_[scene.Handle()] = id;
  // Objects of the scene still sit in their old world. The next Sync sees that WorldIdFor now
  // gives another id for them and moves them over.
  dirty_ = true;
  return PhysicsScene(id);
}

PhysicsScene PhysicsService::SceneFor(const Scene& scene) const {
  auto it = sceneWorlds_.find(scene.Handle());
  return PhysicsScene(it == sceneWorlds_.end() ? kMainWorld : it->second);
}

// A world outlives its scene until the next Sync drops it, so being in the map is not enough: its
// scene must still be among the loaded ones. Scene handle 0 marks the main world, which belongs to
// no single scene.
bool PhysicsService::IsValid(int worldId) const {
  auto it = worlds_.find(worldId);
  if (it == worlds_.end()) return false;
  if (it->second->SceneHandle() == 0) return true;
  for (const auto& s : engine_.Scenes())
    if (s->Handle() == it->second->SceneHandle()) return true;
  return false;
}

PhysicsWorld& PhysicsService::World(int worldId) {
  if (!IsValid(worldId))
    throw std::logic_error(
        fmt::format("PhysicsScene {}: its scene is no longer loaded (or it never existed)", worldId));
  return *worlds_.at(worldId);
}

void PhysicsService::Simulate(int worldId, float step) {
  if (!std::isfinite(step) || step < 0.f)
    throw std::invalid_argument(fmt::format("PhysicsScene::Simulate: step {} must be finite and not negative", step));
  PhysicsWorld& world = World(worldId);
  if (world.SceneHandle() == 0)
    throw std::logic_error("PhysicsScene::Simulate: the main physics scene is stepped by the frame loop");
  // Comes after the checks, so a step of 0 on the main scene or on a dead handle still throws.
  if (step == 0.f) return;
  Sync();
  // The world is looked up again because Sync can erase worlds from the map.
  Deliver(World(worldId).Step(step));
}

int PhysicsService::WorldIdFor(const GameObject& go) const {
  auto it = sceneWorlds_.find(go.GetScene().Handle());
  return it == sceneWorlds_.end() ? kMainWorld : it->second;
}

// Bodies and colliders that survived their scene are taken out before the world is destroyed,
// which leaves their worldId at 0. The rest of Sync then finds no matching world for them and
// places them again. Erasing hands back the next iterator, so the loop advances by hand only for
// worlds that stay.
void PhysicsService::DropUnloadedWorlds() {
  for (auto it = sceneWorlds_.begin(); it != sceneWorlds_.end();) {
    const int id = it->second;
    if (IsValid(id)) {
      ++it;
      continue;
    }
    for (auto& ref : bodies_)
      if (Rigidbody* b = ref.TryGet(); b && b->state_->worldId == id) LeaveWorld(*b);
    for (auto& ref : colliders_)
      if (Collider* c = ref.TryGet(); c && c->state_->worldId == id) RemoveOwnObject(*c);
    worlds_.erase(id);
    it = sceneWorlds_.erase(it);
  }
}

// ---- Settings

void PhysicsService::SetGravity(const Vector3& g) {
  CheckFinite(g, "Physics::SetGravity");
  gravity_ = g;
  for (auto& [id, world] : worlds_) world->SetGravity(g);
  // Bullet keeps gravity per body, so the new value is also written to the bodies themselves; this
  // reaches sleeping ones and those outside a world.
  for (auto& ref : bodies_)
    if (Rigidbody* b = ref.TryGet(); b && b->state_->body) ApplyBodySettings(*b);
}

void PhysicsService::IgnoreLayerCollision(int a, int b, bool ignore) {
  CheckLayer(a, "Physics::IgnoreLayerCollision");
  CheckLayer(b, "Physics::IgnoreLayerCollision");
  // Sets or clears bit y in row x. Calling it both ways keeps the matrix symmetric: for layers 3
  // and 5, row 3 gets bit 5 (value 32) and row 5 gets bit 3 (value 8). The unsigned 1u keeps the
  // shift well defined up to layer 31.
  auto set = [&](int x, int y) {
    if (ignore)
      layerIgnores_[static_cast<size_t>(x)] |= 1u << y;
    else
      layerIgnores_[static_cast<size_t>(x)] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
}

bool PhysicsService::GetIgnoreLayerCollision(int a, int b) const {
  CheckLayer(a, "Physics::GetIgnoreLayerCollision");
  CheckLayer(b, "Physics::GetIgnoreLayerCollision");
  return LayersIgnored(a, b);
}

void PhysicsService::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  if (ignore)
    ignoredPairs_.insert(PairOf(a, b));
  else
    ignoredPairs_.erase(PairOf(a, b));
}

bool PhysicsService::CollisionIgnored(const Collider& a, const Collider& b) const {
  return ignoredPairs_.count(PairOf(a, b)) != 0;
}

// A layer outside 0..31 skips the matrix here instead of throwing as the setters do, because it
// would index and shift out of range. The emptiness test saves the pair lookup when no pair is
// ignored.
bool PhysicsService::Ignores(const Collider& a, const Collider& b) const {
  const int la = a.GetGameObject().Layer(), lb = b.GetGameObject().Layer();
  if (la >= 0 && la < 32 && lb >= 0 && lb < 32 && LayersIgnored(la, lb)) return true;
  return !ignoredPairs_.empty() && CollisionIgnored(a, b);
}

// ---- Sync

void PhysicsService::IndexBodies() {
  // Builds a list sorted by object address that FindBody can search in O(log n) for each ancestor.
  // std::less is used because the built-in < gives no guaranteed order for unrelated pointers.
  bodyObjects_.clear();
  for (auto& ref : bodies_)
    if (Rigidbody* b = ref.TryGet(); b && b->state_->registered) bodyObjects_.emplace_back(&b->GetGameObject(), b);
  std::sort(bodyObjects_.begin(), bodyObjects_.end(),
            [](const auto& a, const auto& b) { return std::less<const GameObject*>()(a.first, b.first); });
}

Rigidbody* PhysicsService::FindBody(const Collider& collider) const {
  const auto before = [](const std::pair<const GameObject*, Rigidbody*>& entry, const GameObject* go) {
    return std::less<const GameObject*>()(entry.first, go);
  };
  // Starts at the collider's own object and climbs, so the nearest registered body wins. An object
  // without an entry in the index is passed over.
  for (const GameObject* go = &collider.GetGameObject(); go; go = go->Parent()) {
    auto it = std::lower_bound(bodyObjects_.begin(), bodyObjects_.end(), go, before);
    if (it == bodyObjects_.end() || it->first != go) continue;
    // Entries of one object are neighbours after the sort, so a different object in the next entry
    // means this body is the only one there.
    if (std::next(it) == bodyObjects_.end() || std::next(it)->first != go) return it->second;
    // Several bodies on one object: the first in component order.
    for (Rigidbody* body : go->GetComponents<Rigidbody>())
      if (body->state_->registered) return body;
  }
  return nullptr;
}

void PhysicsService::Sync() {
  // Brings the Bullet worlds in line with the components. The order matters: dead references are
  // purged first, so the loops below can dereference without a check; bodies leave their worlds
  // before colliders are matched to them; and the part lists are complete before step 3 builds
  // shapes from them.
  dirty_ = false;
  DropUnloadedWorlds();
  std::erase_if(bodies_, [](const Ref<Rigidbody>& r) { return !r; });
  std::erase_if(colliders_, [](const Ref<Collider>& r) { return !r; });
  IndexBodies();

  // 1. Bodies that changed scene, or switched between kinematic and dynamic, leave their world.
  std::vector<const Rigidbody*> readded;
  for (auto& ref : bodies_) {
    Rigidbody& b = *ref.TryGet();
    auto& s = *b.state_;
    // Remembered for step 2, because the flag itself is cleared a few lines down.
    if (s.readd) readded.push_back(&b);
    if (s.worldId != 0 && (s.readd || s.worldId != WorldIdFor(b.GetGameObject()))) LeaveWorld(b);
    s.readd = false;
  }

  // 2. Colliders: which body they belong to, and whether their shape or pose changed.
  for (auto& ref : colliders_) {
    Collider& c = *ref.TryGet();
    auto& s = *c.state_;
    Rigidbody* body = FindBody(c);
    // A solid collider becomes part of its body's shape. A trigger keeps an object of its own even
    // under a body, and so does a collider without a body.
    const bool part = body && !c.isTrigger_;
    const int worldId = WorldIdFor(c.GetGameObject());
    // A trigger's object takes over from its body, at creation, whether that body is kinematic.
    // When the body switches, the trigger's object has to be made again.
    const bool followsReadded = !part && body && std::find(readded.begin(), readded.end(), body) != readded.end();
    // Any change of owner, role or world detaches the collider and attaches it afresh. The world
    // test skips parts, since they have no object of their own and go wherever their body goes.
    if (!s.attachedOnce || s.attached.TryGet() != body || s.asPart != part || followsReadded ||
        (!part && s.worldId != worldId)) {
      Detach(c);
      s.attached = Ref<Rigidbody>(body);
      s.asPart = part;
      s.attachedOnce = true;
      if (part) {
        AddOnce(body->state_->parts, c);
        body->state_->partsDirty = true;
      } else {
        CreateOwnObject(c, worldId);
      }
      continue;
    }
    // The signature stops at the body's transform, so moving a body does not count as a change of
    // its colliders; only a move relative to the body does.
    const Transform* stop = body ? &body->GetTransform() : nullptr;
    const std::uint64_t signature = TransformSignature(c.GetTransform(), stop);
    if (part) {
      if (signature != s.signature || s.builtVersion != c.shapeVersion_) body->state_->partsDirty = true;
    } else if (signature != s.signature || s.builtVersion != c.shapeVersion_ ||
               (body && AbsScale(c.GetTransform()) != s.scale)) {  // a trigger's body may change scale
      // A new shape is needed only when the settings or the scale changed; a plain move keeps the
      // shape and just places the object.
      if (s.builtVersion != c.shapeVersion_ || AbsScale(c.GetTransform()) != s.scale) {
        ReshapeOwnObject(c, worldId);
      } else {
        PlaceOwnObject(c);
      }
    }
  }

  // 3. Bodies: rebuild changed shapes, enter worlds, follow moved transforms.
  for (auto& ref : bodies_) {
    Rigidbody& b = *ref.TryGet();
    auto& s = *b.state_;
    // Covers new bodies as well as those taken out in step 1. EnterWorld builds pending parts and
    // records the signature itself, hence the `continue`.
    if (s.worldId == 0) {
      EnterWorld(b, WorldIdFor(b.GetGameObject()));
      continue;
    }
    const std::uint64_t signature = TransformSignature(b.GetTransform());
    // Collider shapes have the scale built in, so a rescaled body needs its parts rebuilt, while a
    // move or turn needs only a teleport. RebuildParts places the body at the end, so it covers a
    // move made at the same time.
    if (signature != s.signature && b.GetTransform().LossyScale() != s.scale) s.partsDirty = true;
    if (s.partsDirty)
      RebuildParts(b);
    else if (signature != s.signature)
      Teleport(b);
  }
  bodyObjects_.clear();  // its pointers hold only for this sync
}

// ---- Bodies

void PhysicsService::ApplyBodySettings(Rigidbody& b) {
  auto& s = *b.state_;
  btRigidBody& rb = *s.body;
  // (Bullet marks a body of mass 0 static; a kinematic body must not be.)
  const int flags =
      rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  // setMassProps with mass 0 sets Bullet's static flag. The flags were therefore read beforehand
  // and are written back afterwards, without it.
  if (b.isKinematic_) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.setMassProps(b.mass_, ToBt(s.inertia));
    rb.setCollisionFlags(flags);
    // A body that was kinematic still carries the state that forbids sleeping. setActivationState
    // refuses to leave that state, so it is forced; other states stay, and a sleeping body is not
    // woken by a change of settings.
    if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
  }
  rb.updateInertiaTensor();
  const bool gravity = b.useGravity_ && !b.isKinematic_;
  // The flag keeps Bullet from putting the world's gravity on a body that should have none.
  rb.setFlags(gravity ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(gravity ? ToBt(gravity_) : btVector3(0, 0, 0));
  Vector3 linear(1), angular(1);
  b.ApplyConstraintsTo(linear, angular);
  rb.setLinearFactor(ToBt(linear));
  rb.setAngularFactor(ToBt(angular));
  // The threshold is kinetic energy per unit of mass, e = v²/2, so the speed is sqrt(2e): 0.005
  // gives 0.1. The same number serves as the limit for linear and angular speed.
  const float threshold = std::sqrt(2.f * b.sleepThreshold_);
  rb.setSleepingThresholds(threshold, threshold);
  rb.setDamping(0, 0);  // drag is applied by the step, without Bullet's clamping
  s.proxy->dynamic = !b.isKinematic_;
}

void PhysicsService::PlaceBody(Rigidbody& b, const Vector3& position, const Quaternion& rotation) {
  auto& s = *b.state_;
  btRigidBody& rb = *s.body;
  // Bullet puts a body's origin at its centre of mass, not at the transform. With the transform at
  // (2, 0, 0), no rotation and a centre of mass of (0, 1, 0), the Bullet pose sits at (2, 1, 0).
  const btTransform pose = ToBt(position + rotation * s.centerOfMass, rotation);
  // For a kinematic body setCenterOfMassTransform would keep the old pose as the interpolation
  // pose, and Bullet would read the jump as speed. Writing both poses makes it a plain teleport.
  if (b.isKinematic_) {
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
  } else {
    rb.setCenterOfMassTransform(pose);
    rb.activate(true);
  }
  rb.updateInertiaTensor();
  if (s.worldId != 0)
    if (auto* service = TryGet(); service && service->worlds_.count(s.worldId)) {
      // Refreshes the broadphase box at once, so a query made before the next step finds the body
      // in its new place.
      service->worlds_.at(s.worldId)->Bullet().updateSingleAabb(&rb);
      service->worlds_.at(s.worldId)->WakeTouching(rb);
    }
  // Recorded so that the next Sync does not take this placement for another move.
  s.signature = TransformSignature(b.GetTransform());
  s.scale = b.GetTransform().LossyScale();
}

void PhysicsService::Teleport(Rigidbody& b) {
  const Transform& t = b.GetTransform();
  PlaceBody(b, t.Position(), t.Rotation());
}

void PhysicsService::RebuildParts(Rigidbody& b) {
  auto& s = *b.state_;
  if (!s.proxy) s.proxy = std::make_unique<PhysicsProxy>();
  // Keeps only the colliders that are still registered and still attached to this very body as
  // parts.
  std::erase_if(s.parts, [&](const Ref<Collider>& r) {
    const Collider* c = r.TryGet();
    return !c || !c->state_->registered || !c->state_->asPart || c->state_->attached.TryGet() != &b;
  });

  const Transform& bt = b.GetTransform();
  const Vector3 origin = bt.Position();
  const Quaternion rotation = bt.Rotation();
  const Quaternion inverse = glm::inverse(rotation);
  struct Child {
    std::unique_ptr<btCollisionShape> shape;
    Vector3 position;
    Quaternion rotation;
    float volume;
  };
  std::vector<Child> children;
  std::vector<Ref<Collider>> used;
  for (auto& ref : s.parts) {
    Collider& c = *ref.TryGet();
    const Transform& ct = c.GetTransform();
    // Recorded even when no shape comes back below; otherwise a mesh collider without points would
    // mark the body dirty at every Sync.
    c.state_->signature = TransformSignature(ct, &bt);
    c.state_->builtVersion = c.shapeVersion_;
    const Vector3 scale = AbsScale(ct);
    auto shape = c.BuildShape(scale);
    if (!shape) continue;
    // Moves the collider's centre into the body's frame, without dividing by scale, so offsets
    // stay in world units. With an unrotated body at x = 5 and a collider centre at x = 7, the
    // position is 2.
    children.push_back({std::move(shape), inverse * (ct.TransformPoint(c.LocalCenter()) - origin),
                        glm::normalize(inverse * ct.Rotation()), std::max(0.f, c.Volume(scale))});
    used.emplace_back(c);
  }

  // Centre of mass and principal moments (products of inertia are left out).
  float totalVolume = 0;
  for (const Child& ch : children) totalVolume += ch.volume;
  // Mass is split by volume: volumes 1 and 3 with a mass of 8 give 2 and 6. If the volumes add up
  // to 0, as with flat meshes, the parts get equal shares.
  const auto share = [&](const Child& ch) {
    return totalVolume > 0 ? ch.volume / totalVolume : 1.f / static_cast<float>(children.size());
  };
  Vector3 com(0);
  // The centres are weighted by the same shares: with shares 0.25 and 0.75 at x = 0 and x = 4, the
  // centre of mass is at x = 3.
  for (const Child& ch : children) com += ch.position * share(ch);
  Vector3 inertia(0);
  for (const Child& ch : children) {
    const float m = b.mass_ * share(ch);
    btVector3 local;
    ch.shape->calculateLocalInertia(m, local);
    const glm::mat3 r = glm::mat3_cast(ch.rotation);
    const Vector3 d = ch.position - com;
    // The inner loop turns the part's own moments into the body's axes; glm stores columns first,
    // so r[k][i] is row i, column k. The parallel axis theorem then adds the offset: a mass of 2
    // at d = (3, 0, 0) adds 0 about x and 18 about y and z.
    for (int i = 0; i < 3; ++i) {
      float moment = 0;
      for (int k = 0; k < 3; ++k) moment += r[k][i] * r[k][i] * local[k];
      inertia[i] += moment + m * (glm::dot(d, d) - d[i] * d[i]);
    }
  }
  // This is the inertia of a unit cube, m/12 · (1 + 1) = m/6. Left at zero, Bullet would take it
  // as infinite resistance and the body could not be turned.
  if (children.empty()) inertia = Vector3(b.mass_ / 6.f);

  // One collider in line with the body is its shape as it stands; anything else is a compound.
  // (A compound tests its children only once their boxes overlap, so a direct shape also gets
  // contacts a little before touching, as the solver wants.)
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  btCollisionShape* shape = nullptr;
  // q and -q are the same rotation, so |w| near 1 means no rotation. A lone part is also its own
  // centre of mass, so its shape can sit at the body's origin with no offset.
  if (children.size() == 1 && std::fabs(std::fabs(children[0].rotation.w) - 1.f) < 1e-6f) {
    shapes.push_back(std::move(children[0].shape));
    shape = shapes[0].get();
  } else {
    compound = std::make_unique<btCompoundShape>(false, static_cast<int>(children.size()));
    for (Child& ch : children) {
      // The compound does not own its children; `shapes` keeps them alive. Children are added in
      // the order of `used`, which becomes the proxy's parts, so a child index from Bullet leads
      // to the right collider.
      compound->addChildShape(ToBt(ch.position - com, ch.rotation), ch.shape.get());
      shapes.push_back(std::move(ch.shape));
    }
    compound->recalculateLocalAabb();
    shape = compound.get();
  }
  if (s.body) {
    s.body->setCollisionShape(shape);
    // Cached pairs hold collision data made for the old shape and its child indices. Clearing them
    // makes Bullet set them up again for the new one.
    if (auto it = worlds_.find(s.worldId); s.worldId != 0 && it != worlds_.end()) {
      btDiscreteDynamicsWorld& world = it->second->Bullet();
      world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(s.body->getBroadphaseHandle(),
                                                                            world.getDispatcher());
    }
  }
  // The old shapes go only now that nothing uses them.
  s.compound = std::move(compound);
  s.childShapes = std::move(shapes);
  s.shape = shape;
  s.proxy->parts = std::move(used);
  s.centerOfMass = com;
  s.inertia = inertia;
  s.partsDirty = false;
  // Mass properties and the centre of mass may have changed, so both the settings and the Bullet
  // pose have to be written again. A body not yet created gets them in EnterWorld.
  if (s.body) {
    ApplyBodySettings(b);
    PlaceBody(b, origin, rotation);
  }
}

void PhysicsService::EnterWorld(Rigidbody& b, int worldId) {
  auto& s = *b.state_;
  // The shape, inertia and proxy used below come from RebuildParts, so it has to run first.
  if (s.partsDirty || !s.shape) RebuildParts(b);
  if (!s.body) {
    // There is no motion state (nullptr); poses are written to the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, s.shape, ToBt(s.inertia));
    info.m_friction = 0.5f;
    s.body = std::make_unique<btRigidBody>(info);
    // RebuildParts creates the proxy once and afterwards only changes its contents, so this raw
    // pointer holds across rebuilds.
    s.body->setUserPointer(s.proxy.get());
  }
  s.proxy->body = Ref<Rigidbody>(b);
  s.proxy->bodyId = b.InstanceId();
  s.proxy->trigger = false;
  // The flags must be right before the body is added, because Bullet files static bodies
  // differently at that moment.
  ApplyBodySettings(b);
  const Transform& t = b.GetTransform();
  const btTransform pose = ToBt(t.Position() + t.Rotation() * s.centerOfMass, t.Rotation());
  s.body->setWorldTransform(pose);
  s.body->setInterpolationWorldTransform(pose);
  // These are the velocities stored while the body was outside a world, such as those saved by
  // LeaveWorld.
  s.body->setLinearVelocity(ToBt(s.velocity));
  s.body->setAngularVelocity(ToBt(s.angularVelocity));
  s.body->setInterpolationLinearVelocity(ToBt(s.velocity));
  s.body->setInterpolationAngularVelocity(ToBt(s.angularVelocity));
  s.body->setDeactivationTime(0);
  if (!b.isKinematic_) s.body->forceActivationState(ACTIVE_TAG);
  s.body->updateInertiaTensor();
  // Forces gathered before the body last left a world must not act in the new one.
  s.body->clearForces();
  worlds_.at(worldId)->AddBody(b);
  // Bullet sets the world's gravity on a body that is added; put back the body's own.
  ApplyBodySettings(b);
  s.worldId = worldId;
  s.signature = TransformSignature(t);
  s.scale = t.LossyScale();
}

void PhysicsService::LeaveWorld(Rigidbody& b) {
  auto& s = *b.state_;
  // Makes a second call harmless, and covers a body that has not been created yet.
  if (s.worldId == 0 || !s.body) {
    s.worldId = 0;
    return;
  }
  // The Bullet body itself is kept for a later EnterWorld, but its velocities are saved, since
  // that call writes the stored ones back.
  s.velocity = FromBt(s.body->getLinearVelocity());
  s.angularVelocity = FromBt(s.body->getAngularVelocity());
  if (auto it = worlds_.find(s.worldId); it != worlds_.end()) {
    // Wakes the neighbours while the contacts still exist; after the removal, a sleeping body that
    // rested on this one would stay hanging in the air.
    it->second->WakeTouching(*s.body);
    it->second->RemoveBody(b);
  }
  s.worldId = 0;
}

// ---- Colliders with their own object

void PhysicsService::Detach(Collider& c) {
  // For a part, only the body's list and its dirty mark change here; the shape is rebuilt in step
  // 3 of a Sync. A collider with an object of its own loses it at once.
  auto& s = *c.state_;
  if (s.asPart) {
    if (Rigidbody* body = s.attached.TryGet()) {
      EraseItem(body->state_->parts, c);
      body->state_->partsDirty = true;
    }
  } else {
    RemoveOwnObject(c);
  }
  s.attached.Reset();
  s.asPart = false;
}

void PhysicsService::CreateOwnObject(Collider& c, int worldId) {
  auto& s = *c.state_;
  const Transform& ct = c.GetTransform();
  Rigidbody* body = s.attached.TryGet();
  // Noted before the shape is built, so a collider without a shape is not tried again at every
  // Sync, only once its settings or scale change.
  s.builtVersion = c.shapeVersion_;
  s.signature = TransformSignature(ct, body ? &body->GetTransform() : nullptr);
  s.scale = AbsScale(ct);
  s.worldId = worldId;
  s.shape = c.BuildShape(s.scale);
  if (!s.shape) return;
  s.proxy = std::make_unique<PhysicsProxy>();
  s.proxy->parts.emplace_back(c);
  s.proxy->trigger = c.isTrigger_;
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.get());
  s.object->setUserPointer(s.proxy.get());
  const btTransform pose = ToBt(ct.TransformPoint(c.LocalCenter()), ct.Rotation());
  // Bullet still finds contacts for such an object but does not push anything because of them.
  int flags = c.isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  // Only triggers get here with a body, since solid colliders become parts.
  if (body) {
    s.proxy->body = Ref<Rigidbody>(body);
    s.proxy->bodyId = body->InstanceId();
    s.proxy->dynamic = !body->isKinematic_;
    const btTransform bodyPose = ToBt(body->GetTransform().Position(), body->GetTransform().Rotation());
    // The trigger's pose in the body's frame: for unrotated objects with the body at x = 10 and
    // the trigger at x = 12, it is 2 along x. It lets the trigger be placed from the body's pose
    // after the body moves.
    s.relative = bodyPose.inverse() * pose;
    s.object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    s.object->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    s.object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    // Bullet skips a pair when both objects are inactive, so a static collider does not keep a
    // sleeping body's contacts busy.
    s.object->forceActivationState(ISLAND_SLEEPING);
  }
  s.object->setWorldTransform(pose);
  s.object->setInterpolationWorldTransform(pose);
  s.object->setFriction(0.5f);
  worlds_.at(worldId)->AddObject(c);
}

void PhysicsService::PlaceOwnObject(Collider& c) {
  auto& s = *c.state_;
  const Transform& ct = c.GetTransform();
  Rigidbody* body = s.attached.TryGet();
  // Stored before the early return, so that a collider without an object does not look moved each
  // time.
  s.signature = TransformSignature(ct, body ? &body->GetTransform() : nullptr);
  if (!s.object) return;
  const btTransform pose = ToBt(ct.TransformPoint(c.LocalCenter()), ct.Rotation());
  if (body) {
    s.relative = ToBt(body->GetTransform().Position(), body->GetTransform().Rotation()).inverse() * pose;
    return;  // the world places it after the body
  }
  PhysicsWorld& world = *worlds_.at(s.worldId);
  // Wakes the neighbours before the move, while their contacts with the old place still stand.
  world.WakeTouching(*s.object);
  s.object->setWorldTransform(pose);
  s.object->setInterpolationWorldTransform(pose);
  world.Bullet().updateSingleAabb(s.object.get());
}

void PhysicsService::ReshapeOwnObject(Collider& c, int worldId) {
  auto& s = *c.state_;
  const Vector3 scale = AbsScale(c.GetTransform());
  // The proxy is read only when there is an object, as the two are created and reset together. The
  // old shape stays in use until the new one is set below.
  auto shape = s.object && s.proxy->trigger == c.isTrigger_ ? c.BuildShape(scale) : nullptr;
  if (!shape) {
    // No object yet, no shape any more, or the trigger flag changed: make it anew.
    RemoveOwnObject(c);
    CreateOwnObject(c, worldId);
    return;
  }
  PhysicsWorld& world = *worlds_.at(s.worldId);
  world.WakeTouching(*s.object);
  s.object->setCollisionShape(shape.get());
  // Collision data cached for the old shape would be wrong for the new one.
  world.Bullet().getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(s.object->getBroadphaseHandle(),
                                                                                 world.Bullet().getDispatcher());
  // Frees the old shape, which the object let go of at setCollisionShape.
  s.shape = std::move(shape);
  s.scale = scale;
  s.builtVersion = c.shapeVersion_;
  PlaceOwnObject(c);
  // For a trigger on a body, PlaceOwnObject only stores the relative pose, so the object itself is
  // moved here.
  if (s.attached) world.UpdateFollowers();
}

// Also works for a collider without an object: the resets then do nothing. The object is freed
// before the proxy and the shape, because it holds raw pointers to both.
void PhysicsService::RemoveOwnObject(Collider& c) {
  auto& s = *c.state_;
  if (s.object && s.worldId != 0)
    if (auto it = worlds_.find(s.worldId); it != worlds_.end()) {
      it->second->WakeTouching(*s.object);
      it->second->RemoveObject(c);
    }
  s.object.reset();
  s.proxy.reset();
  s.shape.reset();
  s.worldId = 0;
}

// ---- Contact callbacks

namespace {

// Listener components of the objects that hear about a collider's contacts: the collider's
// object and its body's object.
std::vector<Ref<Component>> Listeners(const Collider& collider) {
  // Returns references rather than raw pointers, because a callback may destroy components that
  // are still waiting for their turn.
  std::vector<Ref<Component>> out;
  const GameObject& own = collider.GetGameObject();
  const GameObject* bodyObject = nullptr;
  if (const Rigidbody* body = collider.AttachedRigidbody()) bodyObject = &body->GetGameObject();
  auto collect = [&](const GameObject& go) {
    if (!go.ActiveInHierarchy()) return;
    for (const auto& c : go.Components())
      if (dynamic_cast<ContactListener*>(c.get())) out.emplace_back(c.get());
  };
  collect(own);
  // When the body sits on the collider's own object, that object is not collected twice.
  if (bodyObject && bodyObject != &own) collect(*bodyObject);
  return out;
}

const char* Name(ContactEvent::Phase phase, bool trigger) {
  switch (phase) {
    case ContactEvent::Phase::Enter:
      return trigger ? "OnTriggerEnter" : "OnCollisionEnter";
    case ContactEvent::Phase::Stay:
      return trigger ? "OnTriggerStay" : "OnCollisionStay";
    case ContactEvent::Phase::Exit:
      break;
  }
  return trigger ? "OnTriggerExit" : "OnCollisionExit";
}

}  // namespace

// For each event the earlier-created side hears first. Callbacks can run any game code, so nothing
// is taken to be alive: both colliders and each listener are resolved again through their
// references just before use.
void PhysicsService::Deliver(const std::vector<ContactEvent>& events) {
  for (const ContactEvent& e : events) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = (side == 0 ? e.first : e.second).TryGet();
      if (!self) continue;
      const Ref<Collider>& other = side == 0 ? e.second : e.first;
      const Collision& collision = side == 0 ? e.forFirst : e.forSecond;
      // The list is made once per side, before its first callback, so a listener added by one of
      // these callbacks does not hear this side of the event.
      for (const Ref<Component>& ref : Listeners(*self)) {
        Component* c = ref.TryGet();
        // The cast of a null pointer gives null, so a component destroyed in the meantime is
        // skipped by the test below.
        auto* listener = dynamic_cast<ContactListener*>(c);
        Collider* o = other.TryGet();
        if (!o) break;  // an earlier callback destroyed the other collider
        if (!listener) continue;
        try {
          // The flag decides which arguments are used: trigger callbacks get just the other
          // collider, collision callbacks this side's own Collision.
          if (e.trigger) {
            switch (e.phase) {
              case ContactEvent::Phase::Enter:
                listener->OnTriggerEnter(*o);
                break;
              case ContactEvent::Phase::Stay:
                listener->OnTriggerStay(*o);
                break;
              case ContactEvent::Phase::Exit:
                listener->OnTriggerExit(*o);
                break;
            }
          } else {
            switch (e.phase) {
              case ContactEvent::Phase::Enter:
                listener->OnCollisionEnter(collision);
                break;
              case ContactEvent::Phase::Stay:
                listener->OnCollisionStay(collision);
                break;
              case ContactEvent::Phase::Exit:
                listener->OnCollisionExit(collision);
                break;
            }
          }
        } catch (const std::exception& ex) {
          // An exception derived from std::exception is logged and stops here, so one failing
          // listener does not keep the others from their callbacks.
          Log::Error("[{}] {}: {}", c->TypeName(), Name(e.phase, e.trigger), ex.what());
        }
      }
    }
  }
}

}  // namespace eng::detail
