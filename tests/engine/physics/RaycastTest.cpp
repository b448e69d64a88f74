/*
 * Casts rays at a fixed row of boxes and checks which are hit, in what order and under which
 * filters. The first tests ask the physics queries directly; the last goes through a camera, which
 * turns a screen point into a ray and adds its own limits. Boxes sit on one line, so each filter
 * shows up as the next box being hit instead.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "tests/engine/physics/PhysicsTest.h"

#include <gmock/gmock.h>

#include <array>

namespace {

using namespace physics_test;
using eng::Physics;
using eng::QueryTriggerInteraction;
using eng::Ray;
using eng::RaycastHit;

class RaycastTest : public PhysicsTest {
 protected:
  // Three unit boxes along +z at z = 5, 10, 15; the middle one is a trigger; the last on "Far".
  void SetUp() override {
    // The boxes are 1 deep, so their near faces are at z = 4.5, 9.5 and 14.5; the distances in the
    // tests come from these.
    far_ = eng::Layers::Register("Far");
    near_ = &Wall(5, "Near");
    trigger_ = &Wall(10, "Trigger");
    trigger_->GetComponent<eng::BoxCollider>()->SetIsTrigger(true);
    farWall_ = &Wall(15, "FarWall");
    farWall_->SetLayer(far_);
  }
  GameObject& Wall(float z, const char* name) {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetPosition({0, 0, z});
    go.AddComponent<eng::BoxCollider>();
    return go;
  }
  int far_ = 0;
  // Plain pointers to objects the engine owns; they are set anew for each test.
  GameObject* near_ = nullptr;
  GameObject* trigger_ = nullptr;
  GameObject* farWall_ = nullptr;
  const Ray ray_{{0, 0, 0}, {0, 0, 1}};
};

TEST_F(RaycastTest, NearestHitWithPointNormalDistanceAndObject) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray_, hit));
  EXPECT_EQ(hit.GetGameObject(), near_);
  EXPECT_EQ(hit.GetTransform(), &near_->GetTransform());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(glm::distance(hit.point, Vector3(0, 0, 4.5f)), 0.f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);

  // Too short, pointing away, masked out, or on "Ignore Raycast" by default: no hit.
  EXPECT_FALSE(Physics::Raycast(ray_, hit, 4.f));
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), hit));
  // A direction of length zero is a miss, not an error, unlike the NaN origin below.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
  ASSERT_TRUE(Physics::Raycast(ray_, hit, Physics::kInfinity, eng::LayerMask::GetMask("Far")));
  EXPECT_EQ(hit.GetGameObject(), farWall_);
  // The default mask leaves this layer out, and triggers are ignored in the next call, so the ray
  // gets through to the last box. With kAllLayers the near box is back.
  near_->SetLayer(eng::Layers::kIgnoreRaycast);
  ASSERT_TRUE(
      Physics::Raycast(ray_, hit, Physics::kInfinity, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.GetGameObject(), farWall_);
  ASSERT_TRUE(Physics::Raycast(ray_, hit, Physics::kInfinity, Physics::kAllLayers));
  EXPECT_EQ(hit.GetGameObject(), near_);
  EXPECT_THROW(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}, hit), std::invalid_argument);
}

TEST_F(RaycastTest, AllHitsGoNearestFirstIntoTheCallersBuffer) {
  std::array<RaycastHit, 8> hits;
  ASSERT_EQ(Physics::RaycastNonAlloc(ray_, hits), 3);
  EXPECT_EQ(hits[0].GetGameObject(), near_);
  EXPECT_EQ(hits[1].GetGameObject(), trigger_);
  EXPECT_EQ(hits[2].GetGameObject(), farWall_);
  EXPECT_NEAR(hits[2].distance, 14.5f, 1e-3f);

  // A buffer smaller than the hits gets the nearest ones.
  std::array<RaycastHit, 2> two;
  // The result is the number of entries written, not the number of boxes on the ray.
  ASSERT_EQ(Physics::RaycastNonAlloc(ray_, two), 2);
  EXPECT_EQ(two[0].GetGameObject(), near_);
  EXPECT_EQ(two[1].GetGameObject(), trigger_);
  EXPECT_EQ(Physics::RaycastNonAlloc(ray_, std::span<RaycastHit>()), 0);

  // Triggers: as the global setting says, or as asked.
  EXPECT_EQ(Physics::RaycastNonAlloc(ray_, hits, Physics::kInfinity, -1, QueryTriggerInteraction::Ignore), 2);
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics::RaycastNonAlloc(ray_, hits), 2);
  // A call that names its own trigger option overrides the global setting.
  EXPECT_EQ(Physics::RaycastNonAlloc(ray_, hits, Physics::kInfinity, -1, QueryTriggerInteraction::Collide), 3);
}

TEST_F(RaycastTest, QueriesSeeNewAndDisabledCollidersAtOnceAndMovedOnesAfterASync) {
  RaycastHit hit;
  // No step or sync follows: enabling, disabling and creating colliders reach the queries
  // directly.
  near_->GetComponent<eng::BoxCollider>()->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(ray_, hit, Physics::kInfinity, -1));
  EXPECT_EQ(hit.GetGameObject(), trigger_);
  GameObject& closer = Wall(2, "Closer");
  ASSERT_TRUE(Physics::Raycast(ray_, hit));
  EXPECT_EQ(hit.GetGameObject(), &closer);
  closer.GetTransform().SetPosition({10, 0, 2});
  // Moving a transform does not reach the queries by itself here; without the sync the old place
  // at z = 2 could still be hit.
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast(ray_, hit, Physics::kInfinity, -1));
  EXPECT_EQ(hit.GetGameObject(), trigger_);
  // Bodies are hit with their body.
  GameObject& ball = Ball({0, 0, 1}, 0.25f);
  ASSERT_TRUE(Physics::Raycast(ray_, hit));
  EXPECT_EQ(hit.rigidbody.TryGet(), &Body(ball));
  // The ball's centre is at 1 and its radius 0.25, so the ray enters at 0.75.
  EXPECT_NEAR(hit.distance, 0.75f, 1e-3f);
}

TEST_F(RaycastTest, PickerHitsWhatIsUnderTheScreenPoint) {
  GameObject& camObject = GameObject::Create("Camera");
  auto& camera = camObject.AddComponent<eng::Camera>();
  camera.GetTransform().SetPosition({0, 0, -10});
  auto& picker = camObject.AddComponent<eng::PhysicsRaycaster>();
  EXPECT_THAT(eng::PhysicsRaycaster::All(), testing::ElementsAre(&picker));
  // The middle of a 1080 by 1920 screen. The camera is at z = -10 on the boxes' axis, so this
  // point looks straight down the row.
  const eng::Vector2 centre(540, 960);
  RaycastHit hit;
  ASSERT_TRUE(picker.Raycast(centre, hit));
  EXPECT_EQ(hit.GetGameObject(), near_);
  EXPECT_FALSE(picker.Raycast({540, 100}, hit)) << "nothing down there";
  EXPECT_FALSE(picker.Raycast({-5, 960}, hit)) << "outside the screen";

  std::array<RaycastHit, 4> hits;
  EXPECT_EQ(picker.RaycastAll(centre, hits), 3);
  // Only what the camera draws and what the picker listens to; no farther than the far plane.
  camera.SetCullingMask(~eng::LayerMask::GetMask("Default"));
  ASSERT_TRUE(picker.Raycast(centre, hit));
  EXPECT_EQ(hit.GetGameObject(), farWall_);
  camera.SetCullingMask(-1);
  picker.SetEventMask(eng::LayerMask::GetMask("Far"));
  ASSERT_TRUE(picker.Raycast(centre, hit));
  EXPECT_EQ(hit.GetGameObject(), farWall_);
  // Measured from the camera, the far plane is now at z = 10, while the only box the event mask
  // allows starts at 14.5.
  camera.SetFarClipPlane(20);
  EXPECT_FALSE(picker.Raycast(centre, hit));

  // An orthographic camera, with a viewport in the right half of the screen.
  camera.SetFarClipPlane(1000);
  // Both limits are opened again, so that only the viewport decides what follows.
  picker.SetEventMask(-1);
  camera.SetOrthographic(true);
  camera.SetViewportRect({0.5f, 0, 0.5f, 1});
  // The viewport covers x from 540 to 1080, so 530 is just outside it and 810 is its middle.
  EXPECT_FALSE(picker.Raycast(centre - eng::Vector2(10, 0), hit));
  ASSERT_TRUE(picker.Raycast({810, 960}, hit));
  EXPECT_EQ(hit.GetGameObject(), near_);
  // Deactivating the object takes its picker off the list of active ones.
  camObject.SetActive(false);
  EXPECT_TRUE(eng::PhysicsRaycaster::All().empty());
}

}  // namespace
