/*
 * Exercises physics scenes that are stepped by hand beside the main one, and checks that equal
 * steps give equal results. Objects are built in a local scene by making it the active one for a
 * moment; from then on only Simulate moves them, while frames move the main scene. Poses are
 * recorded after each step and compared bit for bit, so both runs need the same objects, the same
 * step length and the same number of steps.
 */
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "tests/engine/physics/PhysicsTest.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using namespace physics_test;
using eng::ForceMode;
using eng::Physics;
using eng::PhysicsScene;
using eng::Quaternion;
using eng::Scene;

struct Pose {
  Vector3 position;
  Quaternion rotation;
  bool operator==(const Pose& o) const {
    // Compares bytes, which is stricter than comparing floats: 0 and -0 count as different, and no
    // tolerance hides a drift.
    return std::memcmp(&position, &o.position, sizeof position) == 0 &&
           std::memcmp(&rotation, &o.rotation, sizeof rotation) == 0;
  }
};

// The throw area: a floor and two walls, and a die thrown with an impulse and a spin.
GameObject& BuildThrow(const char* prefix) {
  auto box = [&](const char* name, Vector3 position, Vector3 size) {
    // The prefix keeps the names of two copies apart, so that a query can show which scene its hit
    // came from.
    GameObject& go = GameObject::Create(std::string(prefix) + name);
    go.GetTransform().SetPosition(position);
    go.AddComponent<eng::BoxCollider>().SetSize(size);
  };
  box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  box("WallLeft", {-4, 2, 0}, {1, 4, 20});
  box("WallRight", {4, 2, 0}, {1, 4, 20});
  GameObject& die = GameObject::Create(std::string(prefix) + "Die");
  die.GetTransform().SetPosition({-2, 3, 0});
  die.GetTransform().SetEulerAngles({10, 20, 30});
  auto& collider = die.AddComponent<eng::BoxCollider>();
  collider.SetSize({0.8f, 0.8f, 0.8f});
  collider.SetMaterial({.dynamicFriction = 0.4f, .staticFriction = 0.4f, .bounciness = 0.3f});
  auto& body = die.AddComponent<eng::Rigidbody>();
  body.SetMass(0.2f);
  // An impulse is divided by the mass: 1.5 on a mass of 0.2 gives 7.5 m/s along x, towards the
  // right wall.
  body.AddForce({1.5f, 0.5f, 0.3f}, ForceMode::Impulse);
  body.AddTorque({0.05f, -0.02f, 0.04f}, ForceMode::Impulse);
  return die;
}

class PhysicsSceneTest : public PhysicsTest {
 protected:
  // Makes objects in `scene` (the engine has no call yet to move an object between scenes).
  template <class F>
  GameObject* In(Scene& scene, F&& make) {
    // New objects go into the active scene, so it is switched around the call and put back, or
    // later objects would land in the local scene. The callable must return GameObject&, which is
    // why the lambdas spell out their return type.
    Scene& previous = Engine().ActiveScene();
    Engine().SetActiveScene(scene);
    GameObject& made = make();
    Engine().SetActiveScene(previous);
    return &made;
  }
  static Pose PoseOf(GameObject& go) { return {go.GetTransform().Position(), go.GetTransform().Rotation()}; }
};

TEST_F(PhysicsSceneTest, ThrowSimulatedByHandLandsLikeTheSameThrowInTheMainScene) {
  Scene& prediction = Engine().CreateScene("PredictionScene");
  const PhysicsScene local = Physics::CreateLocalPhysicsScene(prediction);
  // Asking again for the same scene gives the scene that exists already, not a second one.
  EXPECT_EQ(Physics::CreateLocalPhysicsScene(prediction), local);
  EXPECT_EQ(Physics::GetPhysicsScene(prediction), local);
  EXPECT_EQ(Physics::GetPhysicsScene(Engine().ActiveScene()), Physics::MainScene());
  EXPECT_TRUE(local.IsValid());
  EXPECT_FALSE(local.IsMain());

  GameObject* twin = In(prediction, []() -> GameObject& { return BuildThrow("Twin"); });
  GameObject& die = BuildThrow("");
  auto& twinBody = *twin->GetComponent<eng::Rigidbody>();

  // The frame loop leaves the prediction scene alone.
  Steps(5);
  EXPECT_EQ(twin->GetTransform().Position(), Vector3(-2, 3, 0));
  EXPECT_NE(die.GetTransform().Position(), Vector3(-2, 3, 0));

  // Record the twin by hand until it rests; then the main die the same number of steps.
  std::vector<Pose> twinPoses;
  // Catches up with the main die without recording, so the first pose in both lists is the one
  // after step 6.
  for (int i = 0; i < 5; ++i) {
    local.Simulate(static_cast<float>(eng::Engine::kFixedDeltaTime));
  }
  int steps = 5;
  // Exact zero is meant: a body that still creeps is not at rest. The limit of 500 steps, or 10 s,
  // keeps a restless die from looping for ever.
  while (!(twinBody.Velocity() == Vector3(0) && twinBody.AngularVelocity() == Vector3(0)) && steps < 500) {
    local.Simulate(static_cast<float>(eng::Engine::kFixedDeltaTime));
    twinPoses.push_back(PoseOf(*twin));
    ++steps;
  }
  ASSERT_LT(steps, 500) << "the die never came to rest";
  // Guards against a throw that ends at once, which would leave too few poses to prove anything.
  ASSERT_GT(steps, 30);
  std::vector<Pose> mainPoses;
  // Starts at 5 because the main die has had those steps, so both lists hold steps - 5 poses.
  for (int i = 5; i < steps; ++i) {
    Steps(1);
    mainPoses.push_back(PoseOf(die));
  }
  ASSERT_EQ(mainPoses.size(), twinPoses.size());
  EXPECT_TRUE(mainPoses == twinPoses) << "same throw, same steps: the same poses";
  // Lying flat, the 0.8 cube has its centre half a side above the floor.
  EXPECT_NEAR(die.GetTransform().Position().y, 0.4f, 0.01f);

  // Each scene's queries see only its own colliders.
  eng::RaycastHit hit;
  ASSERT_TRUE(local.Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.GetGameObject()->Name(), "TwinFloor");
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.GetGameObject()->Name(), "Floor");
}

TEST_F(PhysicsSceneTest, SimulateChecksItsArgumentsAndItsScene) {
  // The frame loop owns the main scene's steps, so stepping it by hand is refused.
  EXPECT_THROW(Physics::MainScene().Simulate(0.02f), std::logic_error);
  Scene& scene = Engine().CreateScene("Local");
  const PhysicsScene local = Physics::CreateLocalPhysicsScene(scene);
  EXPECT_THROW(local.Simulate(-0.02f), std::invalid_argument);
  EXPECT_THROW(local.Simulate(NAN), std::invalid_argument);
  GameObject* ball = In(scene, [&]() -> GameObject& { return Ball({0, 0, 0}); });
  // Zero is a valid step that moves nothing; negative and NaN are rejected.
  local.Simulate(0);
  EXPECT_EQ(ball->GetTransform().Position(), Vector3(0));
  local.Simulate(0.1f);
  // Velocity is updated before position: 0.1 s of gravity gives -0.981 m/s, and 0.1 s at that
  // speed gives -0.0981. The exact fall would be only half as far.
  EXPECT_NEAR(ball->GetTransform().Position().y, -0.0981f, 1e-5f);

  Engine().UnloadScene(scene);
  // The handle outlives its scene and knows it: it reports itself invalid, and using it throws.
  EXPECT_FALSE(local.IsValid());
  EXPECT_THROW(local.Simulate(0.02f), std::logic_error);
  eng::RaycastHit hit;
  EXPECT_THROW(local.Raycast({0, 0, 0}, {0, 0, 1}, hit), std::logic_error);
  EXPECT_FALSE(PhysicsScene().IsValid());
  Steps(2);  // the main scene goes on
}

TEST_F(PhysicsSceneTest, ContactCallbacksOfALocalSceneComeFromSimulate) {
  Scene& scene = Engine().CreateScene("Local");
  const PhysicsScene local = Physics::CreateLocalPhysicsScene(scene);
  GameObject* ball = In(scene, [&]() -> GameObject& { return Ball({0, 0.505f, 0}); });
  In(scene, [&]() -> GameObject& { return Ground(0); });
  auto& log = ball->AddComponent<ContactLog>();
  Steps(10);
  EXPECT_TRUE(log.events.empty());
  // A single step drops the ball about 4 mm of its 5 mm gap, and Enter is expected already. A
  // higher start could need more steps.
  local.Simulate(0.02f);
  EXPECT_THAT(log.Changes(), testing::ElementsAre("Enter Ground"));
}

// Runs a pile of bodies for 3 s in a fresh engine and returns every pose.
std::vector<Pose> RunPile() {
  // Each run has an engine of its own, so nothing carries over from the one before. The poses are
  // copied out as values because the objects do not outlive the harness.
  testing_support::EngineHarness harness;
  GameObject& floor = GameObject::Create("Floor");
  floor.GetTransform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<eng::BoxCollider>().SetSize({20, 1, 20});
  std::vector<GameObject*> bodies;
  // The start positions are uneven on purpose: x repeats every three bodies and z every two, so
  // the pile topples and makes many contacts. Body 5, for example, starts at {0.6, 6.5, 0.2}.
  for (int i = 0; i < 12; ++i) {
    GameObject& go = GameObject::Create("Body");
    go.GetTransform().SetPosition(
        {0.3f * static_cast<float>(i % 3), 1.f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2)});
    go.GetTransform().SetEulerAngles({7.f * static_cast<float>(i), 11.f * static_cast<float>(i), 0});
    if (i % 2)
      go.AddComponent<eng::SphereCollider>();
    else
      go.AddComponent<eng::BoxCollider>();
    // VelocityChange ignores the inertia, so body i starts with a spin of 0.1 * i rad/s whatever
    // its shape.
    go.AddComponent<eng::Rigidbody>().AddTorque({0.1f * static_cast<float>(i), 0, 0}, ForceMode::VelocityChange);
    bodies.push_back(&go);
  }
  harness.Frames(150, 0.02);
  std::vector<Pose> poses;
  for (GameObject* go : bodies) poses.push_back({go->GetTransform().Position(), go->GetTransform().Rotation()});
  return poses;
}

// A plain TEST, since the fixture would bring up a second engine next to the one in RunPile.
TEST(PhysicsDeterminism, TheSameSceneSteppedTheSameWayEndsInTheSameStateBitForBit) {
  const std::vector<Pose> a = RunPile();
  const std::vector<Pose> b = RunPile();
  EXPECT_TRUE(a == b);
  // Two piles that both fell through the floor would be equal too; the last body must still be
  // above it.
  EXPECT_GT(a.back().position.y, 0.f);
}

}  // namespace
