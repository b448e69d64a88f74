/*
 * Checks how the brain picks a virtual camera and moves the real camera to it. The fixture puts
 * the camera and its brain on one object; the tests add virtual cameras, change their priority,
 * lens or target, and run frames to see the result. The first live camera is taken over at once,
 * while a later change of the live one is blended.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VectorExpect.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ExpectNear;

using eng::GameObject;
using eng::Vector3;
using eng::VirtualCamera;

class CameraBrainTest : public testing_support::EngineTest {
 protected:
  CameraBrainTest() {
    GameObject& go = GameObject::Create("Main Camera");
    camera = &go.AddComponent<eng::Camera>();
    brain = &go.AddComponent<eng::CameraBrain>();
  }
  VirtualCamera& MakeVcam(const char* name, int priority, const Vector3& position, float fov) {
    auto& vcam = GameObject::Create(name).AddComponent<VirtualCamera>();
    vcam.SetPriority(priority);
    vcam.GetTransform().SetPosition(position);
    vcam.SetFieldOfView(fov);
    return vcam;
  }
  Vector3 Pos() const { return camera->GetTransform().Position(); }

  eng::Camera* camera = nullptr;
  eng::CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, HighestPriorityDrivesTheCameraAndATieGoesToTheLastRaised) {
  VirtualCamera& low = MakeVcam("Low", 5, {1, 0, 0}, 40);
  VirtualCamera& high = MakeVcam("High", 10, {0, 2, 0}, 70);
  high.GetTransform().SetEulerAngles({70, 0, 0});
  Frames(1);
  // The first live camera is taken at once, pose and lens.
  EXPECT_EQ(brain->ActiveVirtualCamera(), &high);
  ExpectNear(Pos(), {0, 2, 0});
  EXPECT_NEAR(camera->GetTransform().EulerAngles().x, 70, 1e-2);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 70);

  // Live answers from the current priorities straight away, without a frame in between.
  low.SetPriority(10);  // equal, raised later
  EXPECT_EQ(VirtualCamera::Live(), &low);
  // Setting the same value again counts as raising: high already has 10, yet it moves ahead of
  // low.
  high.SetPriority(10);
  EXPECT_EQ(VirtualCamera::Live(), &high);
  // An inactive object and a disabled component both take a virtual camera out of the choice.
  high.GetGameObject().SetActive(false);
  EXPECT_EQ(VirtualCamera::Live(), &low);
  low.SetEnabled(false);
  EXPECT_EQ(VirtualCamera::Live(), nullptr);
  // Without a live camera the camera stays where it was.
  Frames(2);
  ExpectNear(Pos(), {0, 2, 0});
}

TEST_F(CameraBrainTest, ARaisedPriorityBlendsPoseAndFieldOfViewOverHalfASecond) {
  MakeVcam("Player", 10, {0, 0, 0}, 40);
  Frames(1, 0.05);
  VirtualCamera& treasure = MakeVcam("Treasure", 5, {10, 0, 0}, 80);
  // Treasure has 5 against Player's 10, so the camera stays with Player until the priority is
  // raised.
  Frames(1, 0.05);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 40);

  treasure.SetPriority(20);
  Frames(1, 0.05);  // the switch frame shows the starting pose
  EXPECT_TRUE(brain->IsBlending());
  ExpectNear(Pos(), {0, 0, 0});
  Frames(5, 0.05);  // 0.25 s: half way on the ease in-out
  // Half way from 0 to 10, and the field of view is half way from 40 to 80.
  ExpectNear(Pos(), {5, 0, 0});
  EXPECT_NEAR(camera->FieldOfView(), 60, 1e-3);
  Frames(2, 0.05);  // 0.35 s: the ease slows down towards the end
  // A straight line would be at 7 after 0.35 s of 0.5 s, so a value above 8 shows the ease.
  EXPECT_GT(Pos().x, 8.f);
  EXPECT_LT(Pos().x, 10.f);
  Frames(3, 0.05);  // 0.5 s
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(Pos(), {10, 0, 0});
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 80);
}

TEST_F(CameraBrainTest, TheCameraFollowsTheLiveLensAndItsFollowTarget) {
  GameObject& npc = GameObject::Create("Npc");
  VirtualCamera& vcam = MakeVcam("Player", 10, {0, 3, -5}, 50);
  vcam.SetFollow(&npc.GetTransform());
  Frames(1);
  npc.GetTransform().SetPosition({2, 0, 4});
  vcam.SetFieldOfView(65);
  Frames(1);
  // The offset from the target is kept: (0, 3, -5) added to the new position (2, 0, 4) gives (2,
  // 3, -1).
  ExpectNear(Pos(), {2, 3, -1});
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 65);
  // Cleared, the camera stays where it was put.
  vcam.SetFollow(nullptr);
  vcam.GetTransform().SetPosition({0, 5, 0});
  // Moves the former target, so a link that was still in place would show in the camera's
  // position.
  npc.GetTransform().SetPosition({9, 9, 9});
  Frames(1);
  ExpectNear(Pos(), {0, 5, 0});
  EXPECT_THROW(vcam.SetFieldOfView(0), std::invalid_argument);
}

}  // namespace
