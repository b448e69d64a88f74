/*
 * Runs the background column and the ground shadow in a live scene and checks where they end up. A
 * test builds a manager, waits for its asynchronous start, changes the camera, the ground or the
 * stage, lets frames pass and then reads positions and log lines. Work is done per frame, so the
 * number of frames between a change and a check is part of what is tested.
 */
#include "tests/game/stage/GroundTestSupport.h"

namespace {

using ground_test::GroundTest;

class BgManagerTest : public GroundTest {
 protected:
  // The segment count has to be set before InitializeBackgrounds, which creates the segments. A
  // failed load also completes the task, so callers check IsInitialized themselves.
  BgManager& Build(int segments = 5) {
    BgManager& bg = BgManager::Build();
    bg.backgroundSegmentCount = segments;
    eng::Task<void> init = bg.InitializeBackgrounds();
    EXPECT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 2));
    return bg;
  }
  std::vector<float> Heights(const BgManager& bg) const {
    std::vector<float> out;
    // Sorted from top to bottom, so index 0 is the highest segment whatever order the manager's
    // list has after segments have changed places.
    for (eng::Transform* t : bg.GetSegments()) out.push_back(t->Position().y);
    std::sort(out.begin(), out.end(), std::greater<>());
    return out;
  }
  eng::Transform& Cam() { return MainCamera().GetTransform(); }
};

constexpr float H = 8.793f;

}  // namespace

TEST_F(BgManagerTest, TheColumnHangsFromHalfASegmentAboveTheCameraAndLeapFrogsTenMovesAFrame) {
  record->StageRecord.Stage = 8;  // look 3
  BgManager& bg = Build();
  ASSERT_TRUE(bg.IsInitialized());
  ASSERT_EQ(bg.GetSegments().size(), 5u);
  EXPECT_EQ(bg.GetSegments()[0]->GetGameObject().Name(), "S3_Background(Clone)");
  const std::vector<float> start = Heights(bg);
  // With the camera at height 5 the centres start at 5 + 4.3965 = 9.3965, then 0.6035, and so on,
  // one H lower each time.
  for (size_t i = 0; i < start.size(); ++i) EXPECT_NEAR(start[i], 5.f + H * 0.5f - H * static_cast<float>(i), 1e-3f);
  for (eng::Transform* t : bg.GetSegments()) EXPECT_EQ(t->LocalPosition().z, 5.f);

  // The camera drops by 20 segments at once: 10 moves this frame, the rest in the next ones.
  Cam().SetPosition({0.f, 5.f - 20.f * H, -10.f});
  Frames(1);
  // One move carries a segment past the other four, 5 H down. Ten moves take each of the five
  // segments round twice, so the whole column sinks by 10 H.
  EXPECT_NEAR(Heights(bg).front(), start.front() - 10.f * H, 1e-2f);
  Frames(3);
  const std::vector<float> settled = Heights(bg);
  const float camY = Cam().Position().y;
  EXPECT_GT(settled.front(), camY);
  EXPECT_LT(settled.back(), camY);
  for (size_t i = 1; i < settled.size(); ++i) EXPECT_NEAR(settled[i - 1] - settled[i], H, 1e-2f);

  // Back up: the bottom segments climb over the top.
  Cam().SetPosition({0.f, 5.f, -10.f});
  Frames(4);
  const std::vector<float> back = Heights(bg);
  EXPECT_GE(back.front() - H * 0.5f, 5.f) << "the column covers the camera again";
  EXPECT_LE(back.back() + H * 0.5f, 5.f);
  EXPECT_EQ(bg.GetTopSegment()->Position().y, Heights(bg).front());
  EXPECT_EQ(bg.GetBottomSegment()->Position().y, Heights(bg).back());

  // A second build on a built manager does nothing.
  eng::Task<void> again = bg.InitializeBackgrounds();
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_EQ(bg.GetSegments().size(), 5u);
}

TEST_F(BgManagerTest, TheShadowFollowsTheTopOfTheGroundAndIsClampedWithoutAnyGround) {
  BgManager& bg = Build();
  eng::GameObject& shadow = *bg.shadow;
  Frames(1);
  EXPECT_EQ(shadow.GetTransform().Position().y, -10000.f) << "no block: the lowest float, clamped";
  EXPECT_EQ(logs.Count("[BgManager] topGroundY value too large: -3.4028235e+38. Clamping to valid range."), 1);
  Frames(30);
  EXPECT_EQ(logs.Count("topGroundY value too large"), 1) << "once a stage, not every frame";
  EXPECT_EQ(shadow.GetTransform().Position().y, -10000.f);
  // A new stage number is enough to let the message be logged once more; the manager is not
  // rebuilt.
  record->StageRecord.Stage += 1;
  Frames(3);
  EXPECT_EQ(logs.Count("topGroundY value too large"), 2) << "again in the next stage";

  InitGround();
  Frames(1);
  EXPECT_NEAR(shadow.GetTransform().Position().y, -2.f, 1e-4f);
}

TEST_F(BgManagerTest, AMissingBackgroundOrNoSegmentsLeavesTheColumnOff) {
  BgManager& empty = Build(0);
  EXPECT_TRUE(empty.IsInitialized());
  EXPECT_TRUE(empty.GetSegments().empty());
  // Removed at once rather than at the end of a frame, so the next Build does not meet this
  // manager.
  eng::DestroyImmediate(empty.GetGameObject());

  Engine().Service<eng::Assets>().FailKey("S1_Background", "disk on fire");
  BgManager& failed = Build();
  EXPECT_FALSE(failed.IsInitialized());
  EXPECT_TRUE(logs.HasError("[BgManager] Error initializing backgrounds: "));
  eng::DestroyImmediate(failed.GetGameObject());

  Engine().Service<eng::Assets>().ClearFailure("S1_Background");
  BgManager& fine = Build();
  EXPECT_TRUE(fine.IsInitialized());
}

class BgManagerWithoutAssetsTest : public player_test::PlayerDataTest {};

TEST_F(BgManagerWithoutAssetsTest, ALookWithoutItsBackgroundIsReportedByKey) {
  UseRecord().StageRecord.Stage = 4;
  BgManager& bg = BgManager::Build();
  eng::Task<void> init = bg.InitializeBackgrounds();
  ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 2));
  // The failed load is caught and logged inside the task: a caller that awaits it gets no
  // exception and has to look at IsInitialized.
  EXPECT_FALSE(init.IsFaulted());
  EXPECT_FALSE(bg.IsInitialized());
  EXPECT_TRUE(logs.HasError("[BgManager] Failed to load background: S4_Background"));
}
