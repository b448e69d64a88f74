/*
 * Drives a camera through timed, speed-based and threshold moves, and a follow camera behind a
 * moving target, and checks positions frame by frame. The move methods return tasks that advance
 * with the engine's frames, but their first step already runs inside the call, so a position can
 * be checked before a frame has passed. The expected values rest on the fixed frame length kFrame,
 * which is 1/60 s.
 */
#include "game/stage/FollowCamera.h"
#include "tests/game/stage/GroundTestSupport.h"

namespace {

class CameraMovesTest : public testing_support::EngineTest {
 protected:
  CameraMovesTest() {
    eng::GameObject& go = eng::GameObject::Create("Main Camera");
    go.GetTransform().SetPosition({0.f, 10.f, -10.f});
    mover = &go.AddComponent<CameraUtils>();
    Frames(1);
  }
  eng::Transform& T() { return mover->GetTransform(); }
  CameraUtils* mover = nullptr;
};

}  // namespace

TEST_F(CameraMovesTest, AMoveStepsInsideTheCallAlongTheEaseAndEndsExactlyOnTarget) {
  const float dt = static_cast<float>(kFrame);
  auto move = mover->MoveToPosition2D({4.f, 0.f}, 0.5f);
  // One frame of a 0.5 s move gives t = 1/30. The smooth curve 3t² - 2t³ is then about 0.00326, so
  // the camera has sunk by about 0.033 of its 10 units.
  const float t = dt / 0.5f;
  EXPECT_NEAR(T().Position().y, 10.f - 10.f * (3 * t * t - 2 * t * t * t), 1e-4f) << "the first step runs in the call";
  EXPECT_EQ(T().Position().z, -10.f) << "2D moves keep the depth";
  EXPECT_FALSE(move.IsCompleted());
  ASSERT_TRUE(RunUntil([&] { return move.IsCompleted(); }, 1));
  EXPECT_EQ(T().Position(), eng::Vector3(4.f, 0.f, -10.f));

  auto jump = mover->MoveToPosition({1.f, 2.f, 3.f}, 0.f);
  EXPECT_TRUE(jump.IsCompleted()) << "a duration of 0 jumps at once";
  EXPECT_EQ(T().Position(), eng::Vector3(1.f, 2.f, 3.f));
  auto already = mover->MoveToPositionBySpeed({1.f, 2.f, 3.f}, 5.f);
  EXPECT_TRUE(already.IsCompleted()) << "already there: done at once";
  // A speed of 0 with distance still to cover could never arrive, so it is an error and not an
  // endless move.
  EXPECT_THROW(mover->MoveToPositionBySpeed({0.f, 0.f, 0.f}, 0.f).Result(), std::invalid_argument);

  // A linear curve and a time scale of 0: the scaled move waits, the unscaled one goes on.
  Engine().SetTimeScale(0);
  Frames(1);
  eng::CancellationTokenSource stop;
  auto scaled = mover->MoveToPosition({1.f, 12.f, 3.f}, 0.2f, eng::AnimationCurve::Linear(0, 0, 1, 1), stop.Token());
  Frames(3);
  // With the time scale at 0 even the step inside the call covers no distance.
  EXPECT_EQ(T().Position().y, 2.f);
  // The waiting move is cancelled first, so that two moves do not write the same transform.
  stop.Cancel();
  auto unscaled = mover->MoveToPositionUnscaled({1.f, 12.f, 3.f}, 0.2f);
  ASSERT_TRUE(RunUntil([&] { return unscaled.IsCompleted(); }, 1));
  EXPECT_EQ(T().Position().y, 12.f);
}

TEST_F(CameraMovesTest, ACancelledMoveStaysWhereItIsAndMoveTowardsSnapsWithinItsThreshold) {
  eng::CancellationTokenSource cts;
  auto move = mover->MoveToPosition({0.f, 0.f, -10.f}, 1.f, std::nullopt, cts.Token());
  Frames(10);
  cts.Cancel();
  // The frame lets the move notice the cancellation before the resting height is read.
  Frames(1);
  const float stopped = T().Position().y;
  Frames(5);
  EXPECT_TRUE(move.IsCanceled());
  EXPECT_EQ(T().Position().y, stopped);
  EXPECT_GT(stopped, 0.f);

  auto towards = mover->MoveTowardsPosition({0.f, stopped - 1.f, -10.f}, 6.f, 0.05f);
  EXPECT_NEAR(T().Position().y, stopped - 0.1f, 1e-4f) << "6 units/s, one frame inside the call";
  ASSERT_TRUE(RunUntil([&] { return towards.IsCompleted(); }, 1));
  EXPECT_EQ(T().Position().y, stopped - 1.f);
}

TEST_F(CameraMovesTest, FollowCameraHoldsInItsDeadZoneAndClosesInNoFasterThanItsCap) {
  eng::GameObject& target = eng::GameObject::Create("Target");
  target.GetTransform().SetPosition({1.f, 0.f, 0.f});
  eng::GameObject& camObject = eng::GameObject::Create("Follow");
  camObject.GetTransform().SetPosition({0.f, 0.f, -7.f});
  auto& follow = camObject.AddComponent<FollowCamera>();
  follow.target = target.GetTransform();
  Frames(1);
  eng::Transform& cam = camObject.GetTransform();
  EXPECT_EQ(cam.Position(), eng::Vector3(1.f, 2.f, -7.f)) << "placed at start: target + offset, own depth";

  // While the wanted height (with the look-ahead) stays within the soft zone (0.7), the camera stays.
  for (int i = 1; i <= 10; ++i) {
    // The target climbs 0.05 a frame up to 0.5, slowly enough to count as neither a spike nor a
    // reason to leave the zone.
    target.GetTransform().SetPosition({3.f, 0.05f * static_cast<float>(i), 0.f});
    Frames(1);
  }
  Frames(10);
  EXPECT_EQ(cam.Position().y, 2.f);
  EXPECT_EQ(cam.Position().x, 3.f) << "x follows at once";
  // A sudden jump of the target starts a short hold.
  target.GetTransform().SetPosition({3.f, 1.5f, 0.f});
  Frames(1);
  EXPECT_TRUE(follow.IsHoldingFromSpike());
  // The hold started by the one-unit jump is over within these six frames, 0.1 s.
  Frames(6);
  EXPECT_FALSE(follow.IsHoldingFromSpike());

  // Far below: every frame's goal is only 1.599 away and the speed stays under 10 units/s.
  target.GetTransform().SetPosition({3.f, -40.f, 0.f});
  float y = cam.Position().y;
  float fastest = 0.f;
  // 600 frames are 10 s. At 10 units/s that is ample for the fall of about 40 units.
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    fastest = std::max(fastest, (y - cam.Position().y) / static_cast<float>(kFrame));
    y = cam.Position().y;
  }
  // The goal is the target's -40 plus the offset of 2. The tolerance leaves room for the soft zone
  // of 0.7, inside which the camera may stop short.
  EXPECT_NEAR(y, -38.f, 0.75f);
  EXPECT_LE(fastest, 10.05f);

  eng::GameObject& lonely = eng::GameObject::Create("Lonely");
  auto& noTarget = lonely.AddComponent<FollowCamera>();
  testing_support::LogCapture logs;
  Frames(1);
  EXPECT_FALSE(noTarget.Enabled());
  EXPECT_TRUE(logs.HasWarning(FollowCamera::NO_TARGET_WARNING));
}
