/*
 * Puts rigid bodies through the fixture's physics world and compares what can be read back
 * afterwards: velocity, spin, position, sleep state and the transform. A test builds its objects
 * with the fixture's helpers, changes them through the body or the transform, advances time with
 * Steps or RunUntil, and then checks. Forces and torques wait for the next step, while SetVelocity
 * and SetPosition can be read back at once, so the place of a Steps call between a change and its
 * check matters. Tests that loop over cases destroy their objects at the end of a case, because
 * the cases share one world.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsTest.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

namespace {

using namespace physics_test;
using eng::ForceMode;
using eng::Rigidbody;
using eng::RigidbodyConstraints;

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, DroppedShapesComeToRestAtTheirHeightAndReadZeroVelocity) {
  struct Case {
    const char* name;
    // Adds and sizes the collider on an otherwise bare object; the loop adds the body afterwards,
    // the same way for all shapes.
    std::function<void(GameObject&)> addShape;
    float restHeight;  // of the transform origin above the ground's top
    float tolerance;
  };
  const Case cases[] = {
      {"sphere", [](GameObject& go) { go.AddComponent<eng::SphereCollider>().SetRadius(0.5f); }, 0.5f, 0.01f},
      {"box",
       [](GameObject& go) {
         go.AddComponent<eng::BoxCollider>().SetSize({2, 1, 2});
       },
       0.5f, 0.01f},
      {"capsule lying",
       [](GameObject& go) {
         auto& capsule = go.AddComponent<eng::CapsuleCollider>();
         capsule.SetHeight(3);
         // Lying along x, the capsule rests on its side, so the expected height is its radius of
         // 0.5. Standing upright with height 3 it would rest at 1.5.
         capsule.SetDirection(eng::CapsuleCollider::X);
       },
       0.5f, 0.01f},
      {"box off centre",
       [](GameObject& go) {
         auto& box = go.AddComponent<eng::BoxCollider>();
         // The collider's middle is 1 below the transform and its underside another 0.5 below
         // that, so the origin comes to rest at 1.5.
         box.SetCenter({0, -1, 0});
       },
       1.5f, 0.01f},
      {"convex cube",
       [](GameObject& go) {
         std::vector<Vector3> corners;
         // The three low bits of i choose the sign of x, y and z. For example i = 5 (binary 101)
         // gives (0.5, -0.5, 0.5), and the eight values give the eight corners.
         for (int i = 0; i < 8; ++i)
           corners.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
         go.AddComponent<eng::MeshCollider>().SetPoints(corners);
       },
       0.51f, 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& ground = Ground(0);
    GameObject& go = GameObject::Create(c.name);
    go.GetTransform().SetPosition({0, 3, 0});
    c.addShape(go);
    Rigidbody& body = go.AddComponent<Rigidbody>();
    // Falling 3 m takes under 0.8 s; settling and the sleep delay must follow within 2 s more.
    Steps(10);
    // Ten steps are 0.2 s, enough for gravity to build up about 2 m/s. Seeing the fall first
    // proves that the zero velocity read later comes from landing, not from a body that never
    // moved.
    ASSERT_LT(body.Velocity().y, -1.f);
    ASSERT_TRUE(RunUntil([&] { return body.IsSleeping(); }, 2.8));
    // Compared exactly: a sleeping body has to report a true zero, not the small remainder a
    // resting contact can leave.
    EXPECT_EQ(body.Velocity(), Vector3(0));
    EXPECT_EQ(body.AngularVelocity(), Vector3(0));
    // The transform and the body are read separately, so a simulated pose that is not written back
    // to the transform shows up here.
    EXPECT_NEAR(go.GetTransform().Position().y, c.restHeight, c.tolerance);
    EXPECT_NEAR(body.Position().y, c.restHeight, c.tolerance);
    EXPECT_NEAR(go.GetTransform().Position().x, 0.f, 0.05f);
    // It stays put, asleep, and reads zero from then on.
    Steps(50);
    EXPECT_EQ(body.Velocity(), Vector3(0));
    EXPECT_NEAR(go.GetTransform().Position().y, c.restHeight, c.tolerance);
    // Destroyed at once rather than at the end of the frame, so the next case does not land on the
    // ground or the shape of this one.
    eng::DestroyImmediate(go);
    eng::DestroyImmediate(ground);
  }
}

TEST_F(RigidbodyTest, ForceModesScaleWithMassOrNotAndApplyAtTheNextStep) {
  struct Case {
    ForceMode mode;
    bool byMass;    // divided by the mass
    bool overStep;  // multiplied by the step length
  };
  const Case cases[] = {
      {ForceMode::Force, true, true},
      {ForceMode::Acceleration, false, true},
      {ForceMode::Impulse, true, false},
      {ForceMode::VelocityChange, false, false},
  };
  for (const Case& c : cases) {
    for (float mass : {1.f, 4.f}) {
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " mass " << mass);
      GameObject& go = Ball({0, 10, 0}, 0.5f, mass);
      Rigidbody& body = Body(go);
      // With gravity and angular drag out of the way, the force and the torque are the only things
      // that can change the velocities measured below.
      body.SetUseGravity(false);
      body.SetAngularDrag(0);
      Steps(1);
      body.AddForce({4, 0, 0}, c.mode);
      // The push is along x and the turn is about y, so the two results can be read from one step
      // without mixing.
      body.AddTorque({0, 1, 0}, c.mode);
      EXPECT_EQ(body.Velocity(), Vector3(0)) << "applied only at the step";
      Steps(1);
      // For Force with mass 4 this is 4 / 4 * 0.02 = 0.02 m/s, and for VelocityChange it is 4 m/s
      // whatever the mass.
      float expected = 4.f / (c.byMass ? mass : 1.f) * (c.overStep ? 0.02f : 1.f);
      // The tolerance is a share of the expected value, because the expected speeds range from
      // 0.02 to 4 and a fixed tolerance would be far too loose for the small ones.
      EXPECT_NEAR(body.Velocity().x, expected, expected * 1e-5f);
      // A sphere of radius 0.5 has the moment of inertia 0.4 m r^2 = 0.1 m.
      float expectedSpin = 1.f / (c.byMass ? 0.1f * mass : 1.f) * (c.overStep ? 0.02f : 1.f);
      // For Force with mass 4 the inertia is 0.4, which gives 1 / 0.4 * 0.02 = 0.05 rad/s.
      EXPECT_NEAR(body.AngularVelocity().y, expectedSpin, expectedSpin * 1e-4f);
      // Applied once: the next step keeps the velocity.
      Steps(1);
      EXPECT_NEAR(body.Velocity().x, expected, expected * 1e-5f);
      eng::DestroyImmediate(go);
    }
  }
}

TEST_F(RigidbodyTest, VelocitySetAfterAnImpulseAddsToIt) {
  // A spilled pickup: thrown with an impulse, then given a velocity in the same frame.
  GameObject& go = Ball({0, 10, 0}, 0.5f, 2);
  Rigidbody& body = Body(go);
  body.SetUseGravity(false);
  body.AddForce({0, 4, 0}, ForceMode::Impulse);
  // This replaces the current velocity but must leave the waiting impulse alone. The getter shows
  // only (1, 0, 0) until the step adds 4 / 2 = 2 m/s upwards for the mass of 2.
  body.SetVelocity({1, 0, 0});
  EXPECT_EQ(body.Velocity(), Vector3(1, 0, 0));
  Steps(1);
  EXPECT_NEAR(body.Velocity().x, 1.f, 1e-6f);
  EXPECT_NEAR(body.Velocity().y, 2.f, 1e-6f);
}

TEST_F(RigidbodyTest, ForceAtThePositionOfTheCentreOfMassDoesNotSpin) {
  GameObject& go = GameObject::Create("Offset");
  go.GetTransform().SetPosition({0, 5, 0});
  auto& box = go.AddComponent<eng::BoxCollider>();
  // Shifting the only collider shifts the centre of mass to (1, 5, 0), while the transform stays
  // at (0, 5, 0). The two points have to differ for the pushes below to tell them apart.
  box.SetCenter({1, 0, 0});
  Rigidbody& body = go.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  Steps(1);
  EXPECT_NEAR(glm::distance(body.WorldCenterOfMass(), Vector3(1, 5, 0)), 0.f, 1e-5f);
  // The line of the push runs through the centre of mass, so it has no lever arm and may change
  // only the linear velocity.
  body.AddForceAtPosition({0, 0, 1}, body.WorldCenterOfMass(), ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.f, 1e-6f);
  // The arm from the centre of mass is (-1, 0, 0), apart from some drift along z that is parallel
  // to the push. Crossed with (0, 0, 1) it gives a torque of (0, 1, 0).
  body.AddForceAtPosition({0, 0, 1}, {0, 5, 0}, ForceMode::Impulse);  // off the centre: turns about y
  Steps(1);
  EXPECT_GT(std::fabs(body.AngularVelocity().y), 0.1f);
  // In the body's own axes: turned 90 degrees about y, its +x is world -z.
  GameObject& turned = Ball({5, 5, 0});
  Body(turned).SetUseGravity(false);
  turned.GetTransform().SetEulerAngles({0, 90, 0});
  // No step runs between the new rotation and this call, so the result is right only if the
  // transform's latest rotation is used to turn the force into world axes.
  Body(turned).AddRelativeForce({1, 0, 0}, ForceMode::VelocityChange);
  Steps(1);
  const Vector3 expected = turned.GetTransform().Rotation() * Vector3(1, 0, 0);
  EXPECT_NEAR(glm::distance(Body(turned).Velocity(), expected), 0.f, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicBodyPushesADynamicOne) {
  Ground(0);
  GameObject& crate = Crate({0, 0.5f, 0});
  GameObject& pusher = Crate({-2, 0.5f, 0}, {1, 1, 1}, 1, "Pusher");
  Rigidbody& kinematic = Body(pusher);
  // Made kinematic before the first step, so the pusher holds its place while the crate settles.
  kinematic.SetIsKinematic(true);
  Steps(20);  // the crate settles
  for (int i = 1; i <= 50; ++i) {
    // The target moves 0.05 m per 0.02 s step, or 2.5 m/s. It is computed from i instead of being
    // summed up, so rounding does not pile up and the last target is -2 + 2.5 = 0.5.
    kinematic.MovePosition({-2 + 0.05f * static_cast<float>(i), 0.5f, 0});
    Steps(1);
  }
  // The pusher went exactly where it was told; the crate was shoved along ahead of it.
  EXPECT_NEAR(pusher.GetTransform().Position().x, 0.5f, 1e-5f);
  EXPECT_NEAR(pusher.GetTransform().Position().y, 0.5f, 1e-5f);
  // With both boxes a metre wide, a pusher at 0.5 puts the crate's centre near 1.5. The limit of
  // 1.3 leaves room for a little overlap in the contact.
  EXPECT_GT(crate.GetTransform().Position().x, 1.3f);
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
  // A kinematic body ignores forces and velocities.
  kinematic.AddForce({100, 0, 0}, ForceMode::VelocityChange);
  kinematic.SetVelocity({5, 0, 0});
  // At 5 m/s these five steps would carry the body 0.5 m, so a velocity that did get through could
  // not hide within the tolerance.
  Steps(5);
  EXPECT_NEAR(pusher.GetTransform().Position().x, 0.5f, 1e-5f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyKeepingItsVelocity) {
  GameObject& go = Ball({0, 0, 0});
  Rigidbody& body = Body(go);
  body.SetUseGravity(false);
  body.SetVelocity({3, 0, 0});
  Steps(1);
  go.GetTransform().SetPosition({10, 2, 0});
  Steps(1);
  // The step takes up the new position first and then moves on with the old velocity: 10 + 3 *
  // 0.02 = 10.06.
  EXPECT_NEAR(go.GetTransform().Position().x, 10.06f, 1e-4f);
  EXPECT_NEAR(go.GetTransform().Position().y, 2.f, 1e-5f);
  EXPECT_NEAR(body.Velocity().x, 3.f, 1e-5f);
  // Moving a parent moves the body too.
  GameObject& parent = GameObject::Create("Parent");
  GameObject& child = Ball({0, 0, 0}, 0.5f, 1, "Child");
  child.GetTransform().SetParent(&parent.GetTransform());
  Body(child).SetUseGravity(false);
  Steps(1);
  // Only the parent is written to. The child's local position is unchanged, so the body has to
  // follow its world position.
  parent.GetTransform().SetPosition({0, 0, 7});
  Steps(1);
  EXPECT_NEAR(Body(child).Position().z, 7.f, 1e-5f);
  // Setting the body's position moves the transform at once.
  body.SetPosition({-4, 0, 0});
  // No step has run since SetPosition, so both reads must already agree, and exactly.
  EXPECT_EQ(go.GetTransform().Position(), Vector3(-4, 0, 0));
  EXPECT_EQ(body.Position(), Vector3(-4, 0, 0));
}

TEST_F(RigidbodyTest, ConstraintsGravityAndDrag) {
  GameObject& frozen = Ball({0, 5, 0}, 0.5f, 1, "Frozen");
  // Gravity stays on for this ball, so the frozen y axis has to hold against it as well as against
  // the upward velocity set next.
  Body(frozen).SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  Body(frozen).SetVelocity({1, 3, 0});
  Body(frozen).AddTorque({1, 1, 1}, ForceMode::VelocityChange);
  GameObject& floating = Ball({5, 5, 0}, 0.5f, 1, "Floating");
  Body(floating).SetUseGravity(false);
  GameObject& dragged = Ball({10, 5, 0}, 0.5f, 1, "Dragged");
  Body(dragged).SetUseGravity(false);
  Body(dragged).SetDrag(2);
  Body(dragged).SetVelocity({10, 0, 0});
  Steps(1);
  // Drag divides the velocity instead of subtracting from it: 10 / 1.04 = 9.6154, whereas 10 * (1
  // - 0.04) would give 9.6. The tolerance is tight enough to tell the two apart.
  EXPECT_NEAR(Body(dragged).Velocity().x, 10.f / (1 + 2 * 0.02f), 1e-4f);
  Steps(9);
  // Exact on purpose: a frozen axis must not drift even by a rounding error.
  EXPECT_EQ(frozen.GetTransform().Position().y, 5.f);
  EXPECT_EQ(Body(frozen).Velocity().y, 0.f);
  EXPECT_NEAR(Body(frozen).Velocity().x, 1.f, 1e-5f);
  EXPECT_EQ(Body(frozen).AngularVelocity(), Vector3(0));
  EXPECT_EQ(floating.GetTransform().Position(), Vector3(5, 5, 0));
  // Gravity is (0, -9.81, 0): after turning it on, a body gains 9.81 m/s each second.
  Body(floating).SetUseGravity(true);
  // Fifty steps of 0.02 s make the one second in which the full 9.81 m/s is gained.
  Steps(50);
  EXPECT_NEAR(Body(floating).Velocity().y, -9.81f, 1e-3f);
}

TEST_F(RigidbodyTest, BodiesLeaveWhenDisabledAndSleepersFallWhenTheirSupportGoes) {
  GameObject& ground = Ground(0);
  // Starts 0.1 above its rest height, so it lands and falls asleep quickly.
  GameObject& ball = Ball({0, 0.6f, 0});
  Rigidbody& body = Body(ball);
  ASSERT_TRUE(RunUntil([&] { return body.IsSleeping(); }, 3));
  // The ground goes away under a sleeping body: it wakes and falls.
  ground.GetComponent<eng::BoxCollider>()->SetEnabled(false);
  // In 0.2 s a free fall covers about 0.2 m, from 0.5 down to about 0.3. A body that woke even a
  // few steps late would still be above the limit.
  Steps(10);
  EXPECT_LT(ball.GetTransform().Position().y, 0.3f);
  EXPECT_FALSE(body.IsSleeping());
  // An inactive body keeps its place and velocity and goes on from there when active again.
  const float y = ball.GetTransform().Position().y;
  const float vy = body.Velocity().y;
  ball.SetActive(false);
  Steps(10);
  EXPECT_EQ(ball.GetTransform().Position().y, y);
  ball.SetActive(true);
  // Read before the next step, so this is the velocity kept through the inactive time and not one
  // gained since.
  EXPECT_FLOAT_EQ(body.Velocity().y, vy);
  Steps(1);
  EXPECT_LT(ball.GetTransform().Position().y, y);
  // The ground comes back: the ball lands on it again when dropped from above.
  ground.GetComponent<eng::BoxCollider>()->SetEnabled(true);
  // The ball is partly below the ground's top by now. Moving it before a step runs keeps it from
  // being simulated inside the ground that has just come back.
  body.SetPosition({0, 2, 0});
  // Clears the speed gathered in the fall, so the drop starts from rest and fits the 3 s limit.
  body.SetVelocity({0, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return body.IsSleeping(); }, 3));
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.01f);
  // Waking by hand, and putting to sleep by hand.
  body.WakeUp();
  EXPECT_FALSE(body.IsSleeping());
  body.SetVelocity({1, 0, 0});
  // Putting the body to sleep discards the velocity set just before, which is why a true zero is
  // read afterwards.
  body.Sleep();
  EXPECT_TRUE(body.IsSleeping());
  EXPECT_EQ(body.Velocity(), Vector3(0));
}

TEST_F(RigidbodyTest, ClonedObjectsCarryTheirBodyAndColliders) {
  Ground(0);
  GameObject& original = Ball({0, 5, 0}, 0.5f, 3);
  // Keeps the original hanging in the air, so the final check can show that the copy's fall did
  // not touch it.
  Body(original).SetIsKinematic(true);
  Body(original).SetDrag(0.5f);
  GameObject& copy = GameObject::Instantiate(original, Vector3(3, 5, 0), eng::Quaternion(1, 0, 0, 0));
  Rigidbody* body = copy.GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(copy.GetComponent<eng::SphereCollider>(), nullptr);
  EXPECT_EQ(body->Mass(), 3.f);
  EXPECT_EQ(body->Drag(), 0.5f);
  // Releases only the copy. If the two shared their state, the original would start to fall as
  // well.
  body->SetIsKinematic(false);
  ASSERT_TRUE(RunUntil([&] { return body->IsSleeping(); }, 3));
  EXPECT_NEAR(copy.GetTransform().Position().y, 0.5f, 0.01f);
  EXPECT_EQ(original.GetTransform().Position(), Vector3(0, 5, 0));
}

TEST_F(RigidbodyTest, BadValuesAreRefusedWithTheirName) {
  GameObject& go = Ball({0, 0, 0});
  Rigidbody& body = Body(go);
  auto& box = go.AddComponent<eng::BoxCollider>();
  auto& capsule = go.AddComponent<eng::CapsuleCollider>();
  auto& mesh = go.AddComponent<eng::MeshCollider>();
  const float nan = std::nanf("");
  struct Case {
    const char* expected;
    // The refused call. It must throw std::invalid_argument with a message that contains the
    // expected text; another type of exception would leave the loop and fail the test.
    std::function<void()> call;
  };
  const Case cases[] = {
      {"SetMass", [&] { body.SetMass(0); }},
      {"SetMass", [&] { body.SetMass(nan); }},
      {"SetDrag", [&] { body.SetDrag(-1); }},
      {"SetSleepThreshold", [&] { body.SetSleepThreshold(-0.1f); }},
      {"AddForce",
       [&] {
         body.AddForce({nan, 0, 0});
       }},
      {"SetVelocity",
       [&] {
         body.SetVelocity({0, INFINITY, 0});
       }},
      {"SetSize",
       [&] {
         box.SetSize({1, -1, 1});
       }},
      {"SetDirection", [&] { capsule.SetDirection(3); }},
      {"SetPoints",
       [&] {
         // Two points span no volume, so no convex shape can be built from them.
         mesh.SetPoints({{0, 0, 0}, {1, 0, 0}});
       }},
      {"bounciness", [&] { box.SetMaterial({.bounciness = 2}); }},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.expected << ": no error";
    } catch (const std::invalid_argument& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(c.expected));
    }
  }
  // The refused SetMass calls have left the earlier mass in place.
  EXPECT_EQ(body.Mass(), 1.f);
  // A mesh collider without points touches nothing and does no harm.
  GameObject& empty = GameObject::Create("Empty");
  empty.AddComponent<eng::MeshCollider>();
  empty.AddComponent<Rigidbody>();
  Steps(2);
  // Without a shape there is nothing to collide with, but the body still falls under gravity.
  EXPECT_LT(empty.GetTransform().Position().y, 0.f);
}

}  // namespace
