/*
 * Drives the onboarding camera's Show and Return on a real camera and checks position, projection
 * and zoom. Show places the camera at a vantage derived from the target's position and axes, and
 * Return brings back the state saved by an earlier Show. That state sits in OnboardingSequence's
 * shared State, so Return depends on a Show having run before it.
 */
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/tutorial/OnboardingCameraView.h"
#include "game/tutorial/OnboardingSequence.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A main camera at the origin looking along +z (field of view 60, orthographic size 5) and a
// target object 10 units ahead.
class OnboardingCameraViewTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    eng::GameObject& go = eng::GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    camera = &go.AddComponent<eng::Camera>();
    camera->SetFieldOfView(60.f);
    camera->SetOrthographicSize(5.f);
    target = &eng::GameObject::Create("Block").GetTransform();
    target->SetPosition({0.f, 0.f, 10.f});
  }
  OnboardingAction View(float time, float fov, bool orthographic, float size) {
    OnboardingAction a;
    a.actionType = E_OnboardingActionType::ShowCameraView;
    a.cameraTargetPath = "Block";
    a.cameraTransitionTime = time;
    a.cameraFov = fov;
    a.useOrthographic = orthographic;
    a.cameraOrthographicSize = size;
    return a;
  }
  // Compares by the length of the difference, so the tolerance bounds the total distance and not
  // each axis.
  static void ExpectNear(const eng::Vector3& a, const eng::Vector3& b) {
    EXPECT_NEAR(glm::length(a - b), 0.f, 1e-3f) << a.x << "," << a.y << "," << a.z;
  }
  // Both pointers are borrowed from objects made in SetUp; the fixture never deletes them.
  eng::Camera* camera = nullptr;
  eng::Transform* target = nullptr;
};

TEST_F(OnboardingCameraViewTest, AViewMovesThenZoomsAndTheReturnRestoresTheSavedState) {
  eng::Task<void> view = OnboardingCameraView::Show(View(0.f, 40.f, false, 0.f));
  // Even with a transition time of 0 the move isn't instant: it is checked after half a second
  // plus two frames of slack. The vantage is three units back along the target's forward axis and
  // one up, so (0, 0, 10) gives (0, 1, 7).
  Advance(0.5 + 2 * kFrame);
  ExpectNear(camera->GetTransform().Position(), {0.f, 1.f, 7.f});
  EXPECT_FALSE(view.IsCompleted()) << "the zoom follows the move";
  // The view started at 60, so a value still above 40 shows that the zoom hasn't finished when the
  // move has.
  EXPECT_GT(camera->FieldOfView(), 40.f);
  ASSERT_TRUE(RunUntil([&] { return view.IsCompleted(); }, 1));
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.f);
  EXPECT_FALSE(camera->Orthographic());
  // Looking at the target from above and behind.
  const eng::Vector3 forward = camera->GetTransform().Forward();
  // From (0, 1, 7) to the target at (0, 0, 10) the offset is (0, -1, 3), normalized because
  // Forward is a unit direction.
  ExpectNear(forward, glm::normalize(eng::Vector3(0.f, -1.f, 3.f)));

  OnboardingAction back;
  back.actionType = E_OnboardingActionType::ReturnCameraView;
  eng::Task<void> returned = OnboardingCameraView::Return(back);
  ASSERT_TRUE(RunUntil([&] { return returned.IsCompleted(); }, 2));
  ExpectNear(camera->GetTransform().Position(), {0.f, 0.f, 0.f});
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.f);
  EXPECT_TRUE(logs.Contains("[Onboarding] Camera returned to original position"));
}

TEST_F(OnboardingCameraViewTest, TheVantageFollowsTheTargetsOwnAxesAndAnOrthographicViewKeepsItsSize) {
  // Turning the target makes its forward differ from world +z, so a vantage built on world axes
  // would fail here.
  target->SetRotation(eng::math::Euler(0.f, 90.f, 0.f));
  eng::Task<void> view = OnboardingCameraView::Show(View(0.2f, 0.f, true, 0.f));
  ASSERT_TRUE(RunUntil([&] { return view.IsCompleted(); }, 2));
  ExpectNear(camera->GetTransform().Position(), target->Position() - 3.f * target->Forward() + target->Up());
  EXPECT_TRUE(camera->Orthographic());
  // The requested size was 0, which keeps the camera's current 5 instead of being applied.
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5.f);

  // Returning to a perspective state leaves the orthographic size alone.
  OnboardingAction back;
  eng::Task<void> returned = OnboardingCameraView::Return(back);
  ASSERT_TRUE(RunUntil([&] { return returned.IsCompleted(); }, 2));
  EXPECT_FALSE(camera->Orthographic());
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.f);
}

TEST_F(OnboardingCameraViewTest, MissingTargetsAndAReturnWithoutAViewLeaveTheCamera) {
  OnboardingAction back;
  eng::Task<void> returned = OnboardingCameraView::Return(back);
  // No frame has run since the call, so Return must finish synchronously when nothing is saved;
  // the Show with a missing target below is held to the same.
  EXPECT_TRUE(returned.IsCompletedSuccessfully());
  EXPECT_TRUE(logs.HasWarning("[Onboarding] ReturnCameraView: no camera view was saved"));
  OnboardingAction missing = View(0.f, 0.f, false, 0.f);
  missing.cameraTargetPath = "Nowhere";
  eng::Task<void> view = OnboardingCameraView::Show(missing);
  EXPECT_TRUE(view.IsCompletedSuccessfully());
  EXPECT_TRUE(logs.HasWarning("[Onboarding] Camera target 'Nowhere' not found!"));
  ExpectNear(camera->GetTransform().Position(), {0.f, 0.f, 0.f});
  // Show caches the camera state even when its target lookup fails, so 60 is stored although the
  // camera never moved.
  EXPECT_FLOAT_EQ(OnboardingSequence::GetState().cachedCameraFov, 60.f) << "the state was saved";
  EXPECT_FLOAT_EQ(OnboardingCameraView::Smoothstep(0.5f), 0.5f);
  // Input beyond 1 is clamped: the plain curve 3t² - 2t³ would give 12 - 16 = -4 at t = 2.
  EXPECT_FLOAT_EQ(OnboardingCameraView::Smoothstep(2.f), 1.f);
}

}  // namespace
