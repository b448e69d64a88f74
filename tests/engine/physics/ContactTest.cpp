/*
 * Follows contact and trigger callbacks from the simulation to the objects that hear them. Each
 * test builds a small scene, steps it and compares what the listeners recorded, in order, with the
 * exact sequence expected. Layers and ignored pairs are checked by where bodies end up as well as
 * by callbacks. Start heights and step counts are matched to each other, so changing one usually
 * means working out the other again.
 */
#include "engine/camera/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTest.h"

#include <gmock/gmock.h>

namespace {

using namespace physics_test;
using eng::Physics;
using eng::Rigidbody;
using testing::ElementsAre;

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, BothObjectsHearOfACollisionWithPointsNormalsAndVelocity) {
  GameObject& ground = Ground(0);
  auto& groundLog = ground.AddComponent<ContactLog>();
  GameObject& ball = Ball({0, 2, 0});
  auto& ballLog = ball.AddComponent<ContactLog>();
  // Stops at the first callback, so both logs hold just the Enter and lastCollision still
  // describes the impact.
  ASSERT_TRUE(RunUntil([&] { return !ballLog.events.empty(); }, 2));

  EXPECT_THAT(ballLog.events, ElementsAre("Enter Ground"));
  EXPECT_THAT(groundLog.events, ElementsAre("Enter Ball"));
  const eng::Collision& hit = ballLog.lastCollision;
  // Each side gets its own view of the hit: collider is the other object's, thisCollider the
  // listener's own, and the normal points towards the listener.
  EXPECT_EQ(hit.collider.TryGet(), ground.GetComponent<eng::BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr);  // the ground is static
  EXPECT_EQ(&hit.GetGameObject(), &ground);
  ASSERT_GE(hit.ContactCount(), 1);
  const eng::ContactPoint& p = hit.GetContact(0);
  EXPECT_NEAR(p.point.y, 0.f, 0.05f);
  EXPECT_NEAR(p.normal.y, 1.f, 1e-4f);  // from the ground towards the ball
  EXPECT_EQ(p.thisCollider.TryGet(), ball.GetComponent<eng::SphereCollider>());
  // Valid indices end at ContactCount() - 1, so the count itself is the first one out of range.
  EXPECT_THROW(hit.GetContact(hit.ContactCount()), std::out_of_range);
  // The ball fell about 1.5 m: about 5.4 m/s, seen from the ball as the ground coming up.
  EXPECT_NEAR(hit.relativeVelocity.y, 5.4f, 0.3f);
  // The same impact from the ground's side: velocity and normal both change sign.
  EXPECT_NEAR(groundLog.lastCollision.relativeVelocity.y, -5.4f, 0.3f);
  EXPECT_NEAR(groundLog.lastCollision.GetContact(0).normal.y, -1.f, 1e-4f);
  EXPECT_GT(hit.impulse.y, 0.f);

  // Resting: Stay while awake, then silence once asleep; lifting it off gives Exit on both.
  Steps(5);
  EXPECT_EQ(ballLog.events.back(), "Stay Ground");
  ASSERT_TRUE(RunUntil([&] { return Body(ball).IsSleeping(); }, 3));
  // One more step lets a callback from the step in which the ball fell asleep arrive before the
  // count is taken.
  Steps(1);
  const size_t quiet = ballLog.events.size();
  Steps(10);
  EXPECT_EQ(ballLog.events.size(), quiet);
  // The jump ends the touch, but Exit is delivered by the next step, not by the setter.
  Body(ball).SetPosition({0, 3, 0});
  Steps(1);
  EXPECT_EQ(ballLog.events.back(), "Exit Ground");
  EXPECT_EQ(groundLog.events.back(), "Exit Ball");
  // Exit has no touching points left to report, and it replaces the collision kept from before.
  EXPECT_EQ(ballLog.lastCollision.ContactCount(), 0);
}

TEST_F(ContactTest, ChildCollidersReportToTheirOwnObjectAndToTheBody) {
  Ground(0);
  GameObject& body = GameObject::Create("Body");
  body.GetTransform().SetPosition({0, 1, 0});
  body.AddComponent<Rigidbody>();
  auto& bodyLog = body.AddComponent<ContactLog>();
  GameObject& foot = GameObject::Create("Foot", &body.GetTransform());
  foot.GetTransform().SetLocalPosition({0, -0.5f, 0});
  // Foot has no Rigidbody, so its box becomes part of the parent's body. Its underside is 0.5 +
  // 0.1 = 0.6 below the body's origin, which gives the resting height checked at the end.
  foot.AddComponent<eng::BoxCollider>().SetSize({1, 0.2f, 1});
  auto& footLog = foot.AddComponent<ContactLog>();
  ASSERT_TRUE(RunUntil([&] { return !footLog.events.empty(); }, 2));
  EXPECT_THAT(footLog.Changes(), ElementsAre("Enter Ground"));
  EXPECT_THAT(bodyLog.Changes(), ElementsAre("Enter Ground"));
  // The body's listener can still tell which of its colliders was touched: thisCollider is the one
  // on the child.
  EXPECT_EQ(bodyLog.lastCollision.thisCollider.TryGet(), foot.GetComponent<eng::BoxCollider>());
  // The body rests on its foot: the transform is 0.6 above the ground.
  ASSERT_TRUE(RunUntil([&] { return Body(body).IsSleeping(); }, 3));
  EXPECT_NEAR(body.GetTransform().Position().y, 0.6f, 0.01f);
}

TEST_F(ContactTest, TriggerReportsEnterAndExitOfABodyPassingThrough) {
  GameObject& zone = GameObject::Create("Zone");
  zone.GetTransform().SetPosition({0, 5, 0});
  auto& box = zone.AddComponent<eng::BoxCollider>();
  box.SetSize({4, 1, 4});
  box.SetIsTrigger(true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  GameObject& ball = Ball({0, 8, 0}, 0.25f);
  auto& ballLog = ball.AddComponent<ContactLog>();
  Body(ball).SetVelocity({0, -10, 0});
  // 60 steps are 1.2 s, far more than the ball needs to cross the zone between y = 4.5 and 5.5. It
  // moves about 0.24 a step there, so it overlaps for several steps and Stay is seen too.
  Steps(60);
  EXPECT_LT(ball.GetTransform().Position().y, 0.f) << "a trigger stops nothing";
  EXPECT_THAT(zoneLog.Changes(), ElementsAre("TriggerEnter Ball", "TriggerExit Ball"));
  EXPECT_THAT(ballLog.Changes(), ElementsAre("TriggerEnter Zone", "TriggerExit Zone"));
  EXPECT_GE(zoneLog.Count("TriggerStay Ball"), 1);

  // A static trigger does not see a static collider.
  GameObject& wall = Ground(5, "Wall", {1, 1, 1});
  Steps(2);
  (void)wall;
  EXPECT_EQ(zoneLog.Count("TriggerEnter Wall"), 0);

  // A trigger on a kinematic body sees static colliders and follows its body.
  GameObject& sensor = GameObject::Create("Sensor");
  sensor.AddComponent<Rigidbody>().SetIsKinematic(true);
  GameObject& sensorChild = GameObject::Create("SensorChild", &sensor.GetTransform());
  auto& sensorBox = sensorChild.AddComponent<eng::SphereCollider>();
  sensorBox.SetIsTrigger(true);
  auto& sensorLog = sensor.AddComponent<ContactLog>();
  // Placed far above the zone before the first step, so the sensor has touched nothing when it is
  // moved down later.
  sensor.GetTransform().SetPosition({0, 20, 0});
  Steps(2);
  EXPECT_TRUE(sensorLog.events.empty());
  // At y = 5 the sphere of radius 0.5 overlaps both the zone and the wall. The zone is a trigger
  // itself, so this also covers one trigger seeing another. The listener sits on the body while
  // the collider is on the child.
  Body(sensor).MovePosition({0, 5, 0});
  Steps(2);
  EXPECT_THAT(sensorLog.Changes(), ElementsAre("TriggerEnter Zone", "TriggerEnter Wall"));
}

TEST_F(ContactTest, LayerMatrixAndIgnoredPairsLetBodiesPassThrough) {
  const int player = eng::Layers::Register("Player");
  const int enemy = eng::Layers::Register("Enemy");
  const int currency = eng::Layers::Register("CurrencyParticle");
  // The pair is set in one order and read back in the other: the matrix is symmetric. Layer
  // numbers end at 31, so 32 is rejected.
  Physics::IgnoreLayerCollision(currency, enemy);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(enemy, currency));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(player, enemy));
  EXPECT_THROW(Physics::IgnoreLayerCollision(32, 0), std::invalid_argument);

  GameObject& ground = Ground(0);
  ground.SetLayer(enemy);
  auto& groundLog = ground.AddComponent<ContactLog>();
  GameObject& drill = Ball({-3, 1, 0}, 0.5f, 1, "Drill");
  drill.SetLayer(player);
  GameObject& coin = Ball({0, 1, 0}, 0.5f, 1, "Coin");
  coin.SetLayer(currency);
  GameObject& ghost = Ball({3, 1, 0}, 0.5f, 1, "Ghost");
  // Ghost stays on the default layer; only this one pair of colliders is exempt, again in either
  // order.
  Physics::IgnoreCollision(*ghost.GetComponent<eng::Collider>(), *ground.GetComponent<eng::Collider>());
  EXPECT_TRUE(Physics::GetIgnoreCollision(*ground.GetComponent<eng::Collider>(), *ghost.GetComponent<eng::Collider>()));
  // One second of falling takes a body about 4.9 down, so coin and ghost are well below the ground
  // while the drill rests at its radius.
  Steps(50);
  EXPECT_NEAR(drill.GetTransform().Position().y, 0.5f, 0.01f);
  EXPECT_LT(coin.GetTransform().Position().y, -1.f);
  EXPECT_LT(ghost.GetTransform().Position().y, -1.f);
  EXPECT_THAT(groundLog.Changes(), ElementsAre("Enter Drill"));

  // Changing the layer of a resting body while it touches takes effect at the next step.
  ASSERT_TRUE(RunUntil([&] { return Body(drill).IsSleeping(); }, 3));
  drill.SetLayer(currency);
  // The drill is asleep, and it has to be awake to start falling through the ground.
  Body(drill).WakeUp();
  // 0.4 s of free fall is about 0.78, enough to bring the centre from 0.5 to below 0.
  Steps(20);
  EXPECT_LT(drill.GetTransform().Position().y, 0.f);
  EXPECT_EQ(groundLog.Changes().back(), "Exit Drill");
  // Back on a layer that collides: it lands again when dropped.
  drill.SetLayer(player);
  // The coin keeps its layer; clearing the matrix entry is what lets it land.
  Physics::IgnoreLayerCollision(currency, enemy, false);
  Body(coin).SetPosition({0, 2, 0});
  // The coin has been falling all this time, and a new position does not stand in for a new
  // velocity.
  Body(coin).SetVelocity({0, 0, 0});
  Steps(60);
  EXPECT_NEAR(coin.GetTransform().Position().y, 0.5f, 0.01f);
}

TEST_F(ContactTest, CapsuleTouchingABlockTopExactlyCountsAsContact) {
  // The drill's descent ends with the capsule's bottom exactly on the block's top.
  GameObject& block = GameObject::Create("Block");
  GameObject& model = GameObject::Create("Ground", &block.GetTransform());
  model.AddComponent<eng::BoxCollider>().SetSize({6, 2, 6});
  model.GetTransform().SetPosition({0, -1, 0});
  GameObject& drill = GameObject::Create("Drill");
  auto& capsule = drill.AddComponent<eng::CapsuleCollider>();
  capsule.SetRadius(1);
  // Half of 4.1 is 2.05, the height the drill is placed at, so the bottom is at y = 0. The block's
  // box is 2 high around y = -1 and has its top there too.
  capsule.SetHeight(4.1f);
  Rigidbody& body = drill.AddComponent<Rigidbody>();
  body.SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
  auto& log = drill.AddComponent<ContactLog>();
  drill.GetTransform().SetPosition({0, 2.05f, 0});
  Steps(1);
  EXPECT_THAT(log.Changes(), ElementsAre("Enter Ground"));
  // The collision names the child that holds the collider; the block is reached through its
  // parent.
  EXPECT_EQ(log.lastCollision.GetGameObject().Parent(), &block);
}

TEST_F(ContactTest, CallbackThatDestroysObjectsDoesNotDisturbTheRest) {
  struct Breaker : eng::Component, eng::ContactListener {
    void OnCollisionEnter(const eng::Collision& c) override { eng::DestroyImmediate(c.GetGameObject()); }
  };
  Ground(0);
  // A and B both start 5 mm above the ground, so they touch it in the same step. A's callback runs
  // first and destroys the ground before B is told.
  GameObject& a = Ball({-1, 0.505f, 0}, 0.5f, 1, "A");
  a.AddComponent<Breaker>();
  GameObject& b = Ball({1, 0.505f, 0}, 0.5f, 1, "B");
  auto& log = b.AddComponent<ContactLog>();
  Steps(3);
  EXPECT_EQ(GameObject::Find("Ground"), nullptr);
  EXPECT_THAT(log.Changes(), ElementsAre());  // its contact partner was gone before its turn
  // With the ground gone B must fall on, rather than stay held by a contact with a destroyed
  // object.
  Steps(20);
  EXPECT_LT(b.GetTransform().Position().y, 0.f);
  (void)a;
}

}  // namespace
