/*
 * Runs one Bullet world for PhysicsService and turns its results into engine terms. A step writes
 * the moves, impulses and forces queued on each BodyState into Bullet, advances the simulation
 * once, copies the poses back to the transforms and compares the contacts with those of the step
 * before to make enter, stay and exit events. Two Bullet hooks decide what can touch: a pair
 * filter ahead of the contact search and a dispatcher that prunes contact points after it. Both,
 * like the event and ray code, find the engine's collider through the PhysicsProxy in each Bullet
 * object's user pointer. Raycasts read the world as it stands and do not bring it up to date
 * first.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/camera/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TransformSignature.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {

namespace {

// The cast from void* is unchecked, so an object put in this world must have either null or a
// PhysicsProxy as its user pointer.
const PhysicsProxy* ProxyOf(const btCollisionObject* o) {
  return o ? static_cast<const PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

// Which pairs of objects Bullet may test at all: not two parts of one body; triggers only
// with a body on one side; solid pairs only with a non-kinematic body on one side.
class PairFilter : public btOverlapFilterCallback {
 public:
  // Once set on the pair cache, this replaces Bullet's own group and mask test for pairs. Two
  // kinematic bodies with solid colliders give false, since neither is dynamic, but if one of them
  // is a trigger the pair passes because a body id is present.
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    const PhysicsProxy* pa = ProxyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const PhysicsProxy* pb = ProxyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (!pa || !pb) return false;
    if (pa->bodyId != 0 && pa->bodyId == pb->bodyId) return false;
    if (pa->trigger || pb->trigger) return pa->bodyId != 0 || pb->bodyId != 0;
    return pa->dynamic || pb->dynamic;
  }
};

// After Bullet finds the contacts of a step and before it solves them: drops the contacts of
// ignored pairs (layers, ignored colliders; these can change while two objects overlap) and
// combines the two colliders' materials.
class ContactDispatcher : public btCollisionDispatcher {
 public:
  ContactDispatcher(btCollisionConfiguration* config, const PhysicsService& service)
      : btCollisionDispatcher(config), service_(service) {}

  // The base call must come first: it fills the manifolds that the loop then edits, and the solver
  // reads them afterwards. Ignored pairs are looked up anew in each step, so a changed setting
  // takes effect in the next one without rebuilding the overlapping pairs.
  void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override {
    btCollisionDispatcher::dispatchAllCollisionPairs(cache, info, dispatcher);
    for (int i = 0; i < getNumManifolds(); ++i) {
      btPersistentManifold* m = getManifoldByIndexInternal(i);
      const PhysicsProxy* p0 = ProxyOf(m->getBody0());
      const PhysicsProxy* p1 = ProxyOf(m->getBody1());
      // Runs backwards because removeContactPoint moves the last point into the freed slot; a
      // forward loop would skip that point.
      for (int j = m->getNumContacts() - 1; j >= 0; --j) {
        btManifoldPoint& pt = m->getContactPoint(j);
        const Collider* c0 = p0 ? p0->PartAt(pt.m_index0) : nullptr;
        const Collider* c1 = p1 ? p1->PartAt(pt.m_index1) : nullptr;
        if (!c0 || !c1 || service_.Ignores(*c0, *c1)) {
          m->removeContactPoint(j);
          continue;
        }
        const PhysicsMaterial& a = c0->Material();
        const PhysicsMaterial& b = c1->Material();
        // Overwrites the values Bullet combined from its own objects' friction and restitution,
        // for each point that is kept.
        pt.m_combinedFriction =
            PhysicsMaterial::Combine(a.dynamicFriction, a.frictionCombine, b.dynamicFriction, b.frictionCombine);
        pt.m_combinedRestitution =
            PhysicsMaterial::Combine(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine);
      }
    }
  }

 private:
  const PhysicsService& service_;
};

Collider* Side(const PhysicsProxy* p, int index) { return p ? p->PartAt(index) : nullptr; }

btTransform CenterOffset(const Vector3& com) { return btTransform(btQuaternion::getIdentity(), ToBt(com)); }

// Pose of a body's transform origin (Bullet's body pose is at the centre of mass).
btTransform OriginPose(const BodyState& s) {
  // The centre pose is the origin pose times the offset, so the inverse offset undoes it. With a
  // centre of mass of (0, 1, 0) and an unrotated Bullet body at (0, 5, 0), the origin is at (0, 4,
  // 0).
  return s.body->getWorldTransform() * CenterOffset(s.centerOfMass).inverse();
}

}  // namespace

PhysicsWorld::PhysicsWorld(PhysicsService& service, int id, int sceneHandle)
    : service_(service), id_(id), sceneHandle_(sceneHandle) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<ContactDispatcher>(config_.get(), service_);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  filter_ = std::make_unique<PairFilter>();
  // The pair cache keeps a raw pointer, as the world does for the dispatcher, broadphase, solver
  // and configuration, so these members must outlive the world's use of them.
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  btContactSolverInfo& info = world_->getSolverInfo();
  info.m_numIterations = kSolverIterations;
  // Constraints are solved in a fixed order instead of a shuffled one. Together with the sorted
  // overlapping pairs set below, this keeps results from depending on random or incidental
  // ordering.
  info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  // Contacts that close more slowly than this do not bounce, which lets bouncy objects come to
  // rest.
  info.m_restitutionVelocityThreshold = 2.f;
  world_->getDispatchInfo().m_deterministicOverlappingPairs = true;
}

PhysicsWorld::~PhysicsWorld() {
  // Whatever is still in the world belongs to components that outlive it; they are taken out
  // by the service before a world goes, so this only guards against leaving Bullet dangling.
  for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
    world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

void PhysicsWorld::SetGravity(const Vector3& g) { world_->setGravity(ToBt(g)); }

void PhysicsWorld::AddBody(Rigidbody& body) {
  // Bullet gives a non-static body the world's gravity when it is added, unless the body's flags
  // disable that, so gravity set on the body earlier can be replaced here. Every object uses the
  // same group and full mask; PairFilter does the selecting.
  world_->addRigidBody(body.state_->body.get(), 1, -1);
  bodies_.emplace_back(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  world_->removeRigidBody(body.state_->body.get());
  // Also clears out refs whose body is gone, so the list does not collect dead entries.
  std::erase_if(bodies_, [&](const Ref<Rigidbody>& r) { return !r || r.TryGet() == &body; });
}

void PhysicsWorld::AddObject(Collider& collider) {
  world_->addCollisionObject(collider.state_->object.get(), 1, -1);
  // The attached body must be set before this call, because a collider added without one is not
  // put among the followers and would not move with it later.
  if (collider.state_->attached) followers_.emplace_back(collider);
}

void PhysicsWorld::RemoveObject(Collider& collider) {
  world_->removeCollisionObject(collider.state_->object.get());
  std::erase_if(followers_, [&](const Ref<Collider>& r) { return !r || r.TryGet() == &collider; });
}

void PhysicsWorld::WakeTouching(const btCollisionObject& object) {
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    // Bullet keeps a manifold for pairs whose bounds merely overlap, so one without points is not
    // a touch.
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* other = nullptr;
    if (m->getBody0() == &object)
      other = m->getBody1();
    else if (m->getBody1() == &object)
      other = m->getBody0();
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

// Moves the separate objects of colliders that are attached to a body. The stored relative pose is
// in the space of the body's transform origin: with the body unrotated at (10, 0, 0) and a
// relative offset of (0, 2, 0), the object goes to (10, 2, 0). It runs before the step, to see
// moves made in PreStep, and after it, to see where Bullet left the bodies.
void PhysicsWorld::UpdateFollowers() {
  for (auto& ref : followers_) {
    Collider* c = ref.TryGet();
    if (!c) continue;
    auto& s = *c->state_;
    const Rigidbody* body = s.attached.TryGet();
    if (!body || !s.object || !body->state_->body) continue;
    const btTransform pose = OriginPose(*body->state_) * s.relative;
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    // Refreshes the bounds in the broadphase; without it, pair finding and rays would use the old
    // place.
    world_->updateSingleAabb(s.object.get());
  }
}

// ---- Step

std::vector<ContactEvent> PhysicsWorld::Step(float dt) {
  PreStep(dt);
  // Zero substeps makes Bullet advance once by exactly dt, with no time carried over to the next
  // call and no interpolation.
  world_->stepSimulation(dt, 0, dt);
  PostStep(dt);
  return CollectContacts();
}

// Applies what was queued since the last step, in a fixed order: moves, impulses and velocity
// changes, forces, then drag. Drag therefore slows velocity from this step's impulses, but not
// what its forces and gravity add, as Bullet integrates those later.
void PhysicsWorld::PreStep(float dt) {
  for (auto& ref : bodies_) {
    Rigidbody* b = ref.TryGet();
    if (!b) continue;
    BodyState& s = *b->state_;
    btRigidBody& rb = *s.body;
    s.moved = false;
    const bool move = s.movePosition || s.moveRotation;
    if (move) {
      const btTransform current = OriginPose(s);
      // A move of only one part keeps the other as it is now, so setting just the position does
      // not reset the rotation.
      const Vector3 p = s.movePosition.value_or(FromBt(current.getOrigin()));
      const Quaternion q = s.moveRotation.value_or(FromBt(current.getRotation()));
      if (b->isKinematic_) {
        // Bullet gives the body the velocity that takes it from its last pose to this one.
        rb.setWorldTransform(ToBt(p, q) * CenterOffset(s.centerOfMass));
      } else {
        PhysicsService::PlaceBody(*b, p, q);
      }
      // Makes PostStep write the pose to the transform even for a kinematic or sleeping body,
      // which it otherwise skips.
      s.moved = true;
      s.movePosition.reset();
      s.moveRotation.reset();
    }
    if (!b->isKinematic_) {
      const bool kick = s.impulse != Vector3(0) || s.angularImpulse != Vector3(0) || s.velocityChange != Vector3(0) ||
                        s.angularVelocityChange != Vector3(0) || s.force != Vector3(0) || s.torque != Vector3(0) ||
                        s.angularAcceleration != Vector3(0);
      // Wakes the body only when something is queued. Activating it in every step would restart
      // its sleep timer and it would never fall asleep.
      if (kick) {
        rb.activate(true);
        rb.applyCentralImpulse(ToBt(s.impulse));
        rb.applyTorqueImpulse(ToBt(s.angularImpulse));
        // setLinearVelocity ignores the body's axis factors, unlike applyCentralImpulse, so they
        // are applied by hand. With a factor of (1, 0, 1), a change of (2, 3, 0) adds (2, 0, 0).
        rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(s.velocityChange) * rb.getLinearFactor());
        rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(s.angularVelocityChange) * rb.getAngularFactor());
        rb.applyCentralForce(ToBt(s.force));
        btVector3 torque = ToBt(s.torque);
        if (s.angularAcceleration != Vector3(0)) {
          // Torque that gives this angular acceleration: the world inertia tensor times it.
          const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
          const btVector3 local = basis.transpose() * ToBt(s.angularAcceleration);
          // The inertia is a diagonal in body space, hence the turn into that space and back. For
          // an unrotated body with inertia (1, 2, 3), an acceleration of (0, 4, 0) needs a torque
          // of (0, 8, 0).
          torque += basis * (local * ToBt(s.inertia));
        }
        rb.applyTorque(torque);
      }
      if (rb.isActive()) {
        // Dividing rather than subtracting means that drag, however large, cannot reverse the
        // motion. Drag 2 with dt 0.02 takes a speed of 10 to 10 / 1.04, about 9.62.
        if (b->drag_ > 0) rb.setLinearVelocity(rb.getLinearVelocity() / (1.f + b->drag_ * dt));
        if (b->angularDrag_ > 0) rb.setAngularVelocity(rb.getAngularVelocity() / (1.f + b->angularDrag_ * dt));
      }
    }
    // Cleared for kinematic bodies too, so that what was queued on one is dropped rather than
    // released when it later becomes dynamic.
    s.force = s.torque = s.angularAcceleration = Vector3(0);
    s.impulse = s.angularImpulse = s.velocityChange = s.angularVelocityChange = Vector3(0);
    s.activeBeforeStep = rb.isActive();
    // Kept for the collision reports: after the step the solver has already changed the velocity,
    // and the speed of impact would be lost.
    s.preStepVelocity = FromBt(rb.getLinearVelocity());
  }
  UpdateFollowers();
}

void PhysicsWorld::PostStep(float dt) {
  // Bullet lets a body sleep after gDeactivationTime (2 s) of slowness; count faster so that it
  // sleeps after Rigidbody::kSleepDelay.
  const float extra = dt * (gDeactivationTime / Rigidbody::kSleepDelay - 1.f);
  for (auto& ref : bodies_) {
    Rigidbody* b = ref.TryGet();
    if (!b) continue;
    BodyState& s = *b->state_;
    btRigidBody& rb = *s.body;
    if (!b->isKinematic_) {
      if (rb.getActivationState() == ISLAND_SLEEPING) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
      } else if (extra > 0 && rb.getDeactivationTime() > 0) {
        // A positive timer means Bullet found the body slow in this step and already added dt. If
        // the delay were 0.5 s and dt 0.02, extra would be 0.06, so each step counts 0.08 and the
        // 2 s are reached after 25 steps, or 0.5 s. A delay of 2 s or more leaves Bullet's own
        // count alone.
        rb.setDeactivationTime(rb.getDeactivationTime() + extra);
      }
    }
    // Testing activity on both sides of the step includes a body that fell asleep during it, so
    // its final pose still reaches the transform. A kinematic body is written only after a queued
    // move.
    if (s.moved || (!b->isKinematic_ && (s.activeBeforeStep || rb.isActive()))) {
      const btTransform pose = OriginPose(s);
      Transform& t = b->GetTransform();
      t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
      s.signature = TransformSignature(t);
    }
  }
  UpdateFollowers();
}

// Walks two lists sorted by pair key side by side: the pairs of the last step and this step's
// points. With old pairs 1-2, 1-5 and 3-4 and current pairs 1-5 and 2-6, it gives exit 1-2, stay
// 1-5, enter 2-6 and exit 3-4. It replaces the remembered pairs, so it must run once per step.
std::vector<ContactEvent> PhysicsWorld::CollectContacts() {
  // Every contact point of the step, by collider pair (in manifold and point order within a pair).
  struct Point {
    PairKey key;
    Collider* first;
    Collider* second;
    const btManifoldPoint* point;
    bool firstIsBody0;
  };
  std::vector<Point> points;
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const PhysicsProxy* p0 = ProxyOf(m->getBody0());
    const PhysicsProxy* p1 = ProxyOf(m->getBody1());
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Collider* c0 = Side(p0, pt.m_index0);
      Collider* c1 = Side(p1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // The lower instance id goes first, so a pair has the same key whichever way round Bullet
      // holds its objects. The flag remembers Bullet's order, which the sign of the normal depends
      // on.
      const bool zeroFirst = c0->InstanceId() < c1->InstanceId();
      points.push_back(
          {std::minmax(c0->InstanceId(), c1->InstanceId()), zeroFirst ? c0 : c1, zeroFirst ? c1 : c0, &pt, zeroFirst});
    }
  }
  // Brings together points of one collider pair that may lie in several manifolds. The points are
  // pointers into Bullet's manifolds, which must not change until the events are built.
  std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.key < b.key; });

  auto velocityOf = [](const Collider& c) {
    const Rigidbody* body = c.state_->attached.TryGet();
    if (!body || !body->state_->body || body->state_->worldId == 0) return Vector3(0);
    // A kinematic body has the velocity Bullet derived from its move during the step, while a
    // dynamic one uses the value saved before the solver ran. If the first collider falls at (0,
    // -5, 0) onto a still one, it is told (0, 5, 0) and the other (0, -5, 0).
    return body->isKinematic_ ? FromBt(body->state_->body->getLinearVelocity()) : body->state_->preStepVelocity;
  };
  auto awake = [](const Collider& c) {
    const Rigidbody* body = c.state_->attached.TryGet();
    return body && !body->isKinematic_ && body->state_->body && body->state_->body->isActive();
  };
  // What each side of a collision is told; `from`..`to` are its points (none for an exit).
  auto describe = [&](ContactEvent& e, const Point* from, const Point* to) {
    Collider& a = *e.first;
    Collider& b = *e.second;
    const Vector3 relative = velocityOf(b) - velocityOf(a);
    e.forFirst.collider = e.second;
    e.forFirst.rigidbody = b.state_->attached;
    e.forFirst.thisCollider = e.first;
    e.forFirst.relativeVelocity = relative;
    e.forSecond.collider = e.first;
    e.forSecond.rigidbody = a.state_->attached;
    e.forSecond.thisCollider = e.second;
    e.forSecond.relativeVelocity = -relative;
    e.forFirst.contacts.reserve(static_cast<size_t>(to - from));
    e.forSecond.contacts.reserve(static_cast<size_t>(to - from));
    for (const Point* p = from; p != to; ++p) {
      const btManifoldPoint& pt = *p->point;
      // Bullet's normal points from body 1 towards body 0.
      const Vector3 normal = glm::normalize(FromBt(pt.m_normalWorldOnB)) * (p->firstIsBody0 ? 1.f : -1.f);
      ContactPoint cp;
      cp.point = (FromBt(pt.m_positionWorldOnA) + FromBt(pt.m_positionWorldOnB)) * 0.5f;
      cp.normal = normal;
      cp.separation = pt.getDistance();
      cp.thisCollider = e.first;
      cp.otherCollider = e.second;
      // Adds up along the normal that points towards the first collider, so the sum is the push it
      // received; the second gets the opposite.
      e.forFirst.impulse += normal * pt.getAppliedImpulse();
      ContactPoint other = cp;
      other.normal = -normal;
      std::swap(other.thisCollider, other.otherCollider);
      e.forFirst.contacts.push_back(std::move(cp));
      e.forSecond.contacts.push_back(std::move(other));
    }
    e.forSecond.impulse = -e.forFirst.impulse;
  };

  std::vector<ContactEvent> events;
  std::vector<Pair> now;
  auto old = pairs_.begin();
  // Reports an exit for each remembered pair that sorts before the given key, or for all that
  // remain when it is null. This relies on the remembered pairs being in key order, which holds
  // because they are stored in the order of the sorted points.
  auto exitUpTo = [&](const PairKey* key) {
    for (; old != pairs_.end() && (!key || old->key < *key); ++old) {
      if (!old->first || !old->second) continue;  // the pair ended because a collider went
      ContactEvent e;
      e.phase = ContactEvent::Phase::Exit;
      e.trigger = old->trigger;
      e.first = old->first;
      e.second = old->second;
      if (!e.trigger) describe(e, nullptr, nullptr);
      events.push_back(std::move(e));
    }
  };
  for (size_t i = 0; i < points.size();) {
    size_t end = i + 1;
    while (end < points.size() && points[end].key == points[i].key) ++end;
    const Point& p = points[i];
    exitUpTo(&p.key);
    const bool known = old != pairs_.end() && old->key == p.key;
    if (known) ++old;
    const bool trigger = p.first->IsTrigger() || p.second->IsTrigger();
    // Stored even when no event follows. A pair at rest thus stays known, and gives neither an
    // exit while asleep nor a second enter on waking.
    now.push_back(Pair{p.key, Ref<Collider>(p.first), Ref<Collider>(p.second), trigger});
    // A new pair is always reported, but a stay needs an awake, non-kinematic body on at least one
    // side.
    if (!known || awake(*p.first) || awake(*p.second)) {
      ContactEvent e;
      e.phase = known ? ContactEvent::Phase::Stay : ContactEvent::Phase::Enter;
      e.trigger = trigger;
      e.first = now.back().first;
      e.second = now.back().second;
      if (!trigger) describe(e, &points[i], &points[i] + (end - i));
      events.push_back(std::move(e));
    }
    i = end;
  }
  exitUpTo(nullptr);
  pairs_ = std::move(now);
  return events;
}

// ---- Queries

namespace {

struct RawHit {
  float fraction;
  Vector3 normal;
  Collider* collider;
};

class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(int mask, bool hitTriggers, bool nearestOnly)
      : mask_(mask), hitTriggers_(hitTriggers), nearestOnly_(nearestOnly) {}

  // Replaces Bullet's group and mask test for rays. Layers are not checked here, because one
  // Bullet object can hold several colliders and the one hit is not yet known.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return p && (hitTriggers_ || !p->trigger);
  }

  // The returned fraction is where Bullet cuts the ray off. Rejected hits return it unchanged, so
  // a collider on an unwanted layer does not hide what lies behind it; so do hits kept in the
  // collect-all mode.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const PhysicsProxy* p = ProxyOf(r.m_collisionObject);
    // For a compound shape Bullet passes the child's index in the triangle index field; -1 stands
    // for no shape information.
    Collider* c = p ? p->PartAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1) : nullptr;
    if (!c || !LayerMask(mask_).Contains(c->GetGameObject().Layer())) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0) n.normalize();
    RawHit hit{r.m_hitFraction, FromBt(n), c};
    m_collisionObject = r.m_collisionObject;
    if (!nearestOnly_) {
      hits.push_back(hit);
      return m_closestHitFraction;
    }
    // Equal fractions are settled by instance id, so the choice between reported ties does not
    // depend on the order in which Bullet visits objects.
    if (hits.empty() || Before(hit, hits.front())) hits.assign(1, hit);
    m_closestHitFraction = hits.front().fraction;
    return m_closestHitFraction;
  }

  static bool Before(const RawHit& a, const RawHit& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return a.collider->InstanceId() < b.collider->InstanceId();
  }

  std::vector<RawHit> hits;

 private:
  int mask_;
  bool hitTriggers_;
  bool nearestOnly_;
};

}  // namespace

// Fills `out` with hits from near to far and returns how many were written; if there are more hits
// than room, the farthest are dropped. The direction need not be of unit length, but a zero one
// gives no hits.
int PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                          bool hitTriggers, bool nearestOnly, std::span<RaycastHit> out) {
  // Written as a negated comparison so that a NaN distance is refused along with negative ones.
  if (out.empty() || !(maxDistance >= 0.f) || glm::length(direction) == 0.f) return 0;
  const Vector3 dir = glm::normalize(direction);
  // Gives Bullet a finite end point even when the caller asks for an infinite distance.
  const float length = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  RayCollector collector(layerMask, hitTriggers, nearestOnly);
  world_->rayTest(from, to, collector);
  std::sort(collector.hits.begin(), collector.hits.end(), RayCollector::Before);
  const size_t n = std::min(out.size(), collector.hits.size());
  for (size_t i = 0; i < n; ++i) {
    const RawHit& h = collector.hits[i];
    RaycastHit& hit = out[i];
    // Fractions are relative to the shortened ray, not to maxDistance: 0.2 of a 50 unit ray is a
    // distance of 10.
    hit.distance = h.fraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = h.normal;
    hit.collider = Ref<Collider>(h.collider);
    hit.rigidbody = h.collider->state_->attached;
  }
  return static_cast<int>(n);
}

}  // namespace eng::detail
