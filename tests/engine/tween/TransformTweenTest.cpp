/*
 * Runs tweens against real transforms and compares the pose after a known amount of simulated
 * time. Each test makes its objects, starts a tween and steps the engine with Frames, which
 * advances 1/60 s per frame unless given another step, so Frames(30) is half a second. Most pose
 * checks use linear easing, so the expected value is simply the elapsed fraction of the way. Where
 * one transform is reused, the earlier tween has to be finished or killed before the pose is set
 * again, or both would write to it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VectorExpect.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace eng;
using testing_support::EngineTest;

namespace {

using testing_support::ExpectNear;

class TransformTweenTest : public EngineTest {
 protected:
  Transform& NewTransform(const char* name = "Object", Transform* parent = nullptr) {
    return GameObject::Create(name, parent).GetTransform();
  }
};

// The same orientation (q and -q are one rotation).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, const char* what) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so this
  // limit lets through a difference of about half a degree.
  EXPECT_GT(std::fabs(glm::dot(a, b)), 1 - 1e-5f) << what;
}

}  // namespace

TEST_F(TransformTweenTest, MovesAndScalesReachTheirTargets) {
  Transform& parent = NewTransform("Parent");
  parent.SetPosition({10, 0, 0});
  Transform& t = NewTransform("Child", &parent);
  struct Case {
    const char* name;
    std::function<Tween()> make;
    std::function<Vector3()> read;
    Vector3 expected;
  };
  const Case cases[] = {
      {"Move (world)",
       [&] {
         return Tweens::Move(t, {0, 0, 0}, 0.5f);
       },
       [&] { return t.Position(); },
       {0, 0, 0}},
      {"MoveY keeps x and z", [&] { return Tweens::MoveY(t, 5, 0.5f); }, [&] { return t.Position(); }, {11, 5, 3}},
      {"LocalMove",
       [&] {
         return Tweens::LocalMove(t, {0, 1, 0}, 0.5f);
       },
       [&] { return t.LocalPosition(); },
       {0, 1, 0}},
      {"LocalMoveX", [&] { return Tweens::LocalMoveX(t, -1, 0.5f); }, [&] { return t.LocalPosition(); }, {-1, 2, 3}},
      {"Scale uniform", [&] { return Tweens::Scale(t, 2.f, 0.5f); }, [&] { return t.LocalScale(); }, {2, 2, 2}},
      {"ScaleY", [&] { return Tweens::ScaleY(t, 3, 0.5f); }, [&] { return t.LocalScale(); }, {1, 3, 1}},
  };
  for (const auto& c : cases) {
    // Every case starts from the same local pose. Under the parent at x = 10 this is world (11, 2,
    // 3), which is why MoveY to 5 is expected to end at (11, 5, 3).
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalScale({1, 1, 1});
    Tween tween = c.make();
    Frames(30);
    ExpectNear(c.read(), c.expected, 1e-5f, c.name);
    EXPECT_FALSE(tween.IsActive()) << c.name;
  }
}

TEST_F(TransformTweenTest, RotationModes) {
  Transform& t = NewTransform();
  Tweens::Rotate(t, {0, 0, 350}, 1).SetEase(Ease::Linear);
  Frames(4, 0.125);
  // 350 degrees is the same heading as -10, so half of the one-second turn is at -5, not at 175.
  ExpectSameRotation(t.Rotation(), math::Euler(0, 0, -5), "Fast turns the shortest way");
  Frames(4, 0.125);

  t.SetRotation(math::Euler(0, 0, 0));
  Tweens::Rotate(t, {0, 0, 720}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Frames(1, 0.125);
  // An eighth of 720 degrees is 90. A shortest-way turn would not move at all here, as 720 is the
  // starting orientation again.
  ExpectSameRotation(t.Rotation(), math::Euler(0, 0, 90), "FastBeyond360 turns through whole turns");
  Frames(7, 0.125);

  t.SetLocalRotation(math::Euler(0, 0, 0));
  Tween spin = Tweens::LocalRotate(t, {0, 360, 0}, 0.25f, RotateMode::LocalAxisAdd)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Incremental);
  Frames(3, 0.125);
  // 0.375 s is one and a half runs of 0.25 s, so the total is 540 degrees, seen as 180.
  ExpectSameRotation(t.LocalRotation(), math::Euler(0, 180, 0), "each run continues from the last");
  // With endless loops it does not finish by itself and would go on turning t during the next
  // check.
  spin.Kill();

  t.SetRotation(math::Euler(0, 0, 0));
  Tweens::RotateQuaternion(t, glm::angleAxis(glm::radians(90.f), Vector3(1, 0, 0)), 1).SetEase(Ease::Linear);
  Frames(4, 0.125);
  ExpectSameRotation(t.Rotation(), glm::angleAxis(glm::radians(45.f), Vector3(1, 0, 0)), "quaternion target");
}

TEST_F(TransformTweenTest, PunchesSwingAndEndWhereTheyStarted) {
  Transform& t = NewTransform();
  Tween punch = Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 1, 2, 0).SetEase(Ease::Linear);
  float highest = 1, lowest = 1;
  // The loop ends because a completed tween is killed automatically; each pass samples the scale
  // after one frame.
  while (punch.IsActive()) {
    Frames(1);
    highest = std::max(highest, t.LocalScale().x);
    lowest = std::min(lowest, t.LocalScale().x);
  }
  EXPECT_GT(highest, 1.4f);
  EXPECT_GE(lowest, 1.f - 1e-6f) << "elasticity 0: no backswing";
  // Compared without a tolerance: the end has to put back the start value itself, not a swing that
  // has almost died down.
  EXPECT_EQ(t.LocalScale(), Vector3(1, 1, 1));

  t.SetLocalRotation(math::Euler(0, 30, 0));
  Tween turn = Tweens::PunchRotation(t, {0, 0, 20}, 0.3f, 5, 0.5f);
  Frames(30);
  EXPECT_FALSE(turn.IsActive());
  ExpectSameRotation(t.LocalRotation(), math::Euler(0, 30, 0), "punch rotation returns");
}

TEST_F(TransformTweenTest, ShakesStayWithinTheirStrengthAreSeededAndReturn) {
  Transform& t = NewTransform();
  t.SetLocalPosition({1, 1, 1});
  auto run = [&](uint32_t seed, Vector3 strength, float randomness) {
    // Seeding before each run makes the random draws repeatable, so two runs with equal arguments
    // can be compared sample by sample.
    TweenManager::Get().SeedRandom(seed);
    std::vector<Vector3> offsets;
    Tween shake = Tweens::ShakePosition(t, 0.5f, strength, 20, randomness).SetEase(Ease::Linear);
    while (shake.IsActive()) {
      Frames(1);
      offsets.push_back(t.LocalPosition() - Vector3(1, 1, 1));
    }
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 1, 1)) << "ends exactly where it started";
    return offsets;
  };
  const auto vertical = run(7, {0, 0.25f, 0}, 0);
  bool up = false, down = false;
  for (const Vector3& o : vertical) {
    EXPECT_EQ(o.x, 0);
    EXPECT_EQ(o.z, 0);
    EXPECT_LE(std::fabs(o.y), 0.25f + 1e-6f);
    up = up || o.y > 0.05f;
    down = down || o.y < -0.05f;
  }
  EXPECT_TRUE(up && down) << "randomness 0 alternates the direction";

  const auto a = run(42, {0.5f, 0.5f, 0.5f}, 90);
  const auto b = run(42, {0.5f, 0.5f, 0.5f}, 90);
  EXPECT_EQ(a, b) << "the same seed shakes the same way";
  // The strength limits each axis on its own, so the length of an offset may exceed 0.5 when
  // several axes are displaced together.
  for (const Vector3& o : a) EXPECT_LE(std::max({std::fabs(o.x), std::fabs(o.y), std::fabs(o.z)}), 0.5f + 1e-6f);
}

TEST_F(TransformTweenTest, JumpAndPath) {
  Transform& t = NewTransform();
  Tweens::Jump(t, {10, 0, 0}, 2, 1, 1).SetEase(Ease::Linear);
  Frames(2, 0.125);
  // The height follows a parabola over the straight line: 4 * 2 * 0.25 * 0.75 = 1.5.
  ExpectNear(t.Position(), {2.5f, 1.5f, 0}, 1e-5f, "a quarter into the arc");
  Frames(2, 0.125);
  ExpectNear(t.Position(), {5, 2, 0}, 1e-5f, "the peak is jumpPower above the line");
  Frames(4, 0.125);
  EXPECT_EQ(t.Position(), Vector3(10, 0, 0));

  t.SetPosition({0, 0, 0});
  Tweens::Path(t, {{1, 0, 0}, {1, 1, 0}}, 1).SetEase(Ease::Linear);
  Frames(4, 0.125);
  // The path begins at the current position, so it has two legs of length 1. Half the time covers
  // 1 unit, the corner, and three quarters covers 1.5, halfway up the second leg.
  ExpectNear(t.Position(), {1, 0, 0}, 1e-5f, "constant speed: halfway is the corner");
  Frames(2, 0.125);
  ExpectNear(t.Position(), {1, 0.5f, 0}, 1e-5f, "three quarters");
  // Completes the full second, so this tween is gone before the position is reset.
  Frames(2, 0.125);

  t.SetPosition({0, 0, 0});
  Tween curve = Tweens::Path(t, {{1, 0, 0}, {1, 1, 0}}, 1, PathType::CatmullRom).SetEase(Ease::Linear);
  float nearest = 10;
  while (curve.IsActive()) {
    Frames(1);
    nearest = std::min(nearest, glm::distance(t.Position(), Vector3(1, 0, 0)));
  }
  // The position is sampled once a frame. Over 2 units in 60 frames is a step of about 0.033, so
  // the closest sample can miss the waypoint by part of a step.
  EXPECT_LT(nearest, 0.03f) << "the curve passes through its waypoints";
  EXPECT_EQ(t.Position(), Vector3(1, 1, 0));
}

TEST_F(TransformTweenTest, ADestroyedTransformKillsItsTweensWithoutTouchingIt) {
  GameObject& go = GameObject::Create("Doomed");
  int kills = 0;
  Tweens::Move(go.GetTransform(), {5, 0, 0}, 1).OnKill([&] { ++kills; });
  Tweens::Scale(go.GetTransform(), 2.f, 1).OnKill([&] { ++kills; });
  float other = 0;
  Sequence s = Sequence::Create();
  s.Append(Tweens::MoveX(go.GetTransform(), 3, 0.5f))
      .Append(Tweens::To([&] { return other; }, [&](float x) { other = x; }, 1.f, 0.5f));
  Tween late = Tweens::Move(go.GetTransform(), {9, 9, 9}, 1).OnKill([&] { ++kills; });
  Frames(10);
  DestroyImmediate(go);
  late.Complete();  // before the next update: still never touches the dead transform
  Frames(60);       // the graveyard is freed at the end of the frame: any touch would be a use after free
  // Move, Scale and late each report one kill. The MoveX inside the sequence has no callback and
  // is not counted.
  EXPECT_EQ(kills, 3);
  EXPECT_FLOAT_EQ(other, 1) << "the sequence carries on without its dead element";

  Transform& t = NewTransform();
  Tween move = Tweens::Move(t, {1, 1, 1}, 1);
  Tween scale = Tweens::Scale(t, 2.f, 1);
  // No target was set by hand: tweens made from a transform can be found by that transform.
  EXPECT_EQ(Tweens::KillAll(t), 2);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(scale.IsActive());
}

TEST_F(TransformTweenTest, BadEffectSettingsAreRefused) {
  Transform& t = NewTransform();
  // Each call has one setting out of range, such as elasticity 2, randomness 200 or an empty list
  // of waypoints.
  EXPECT_THROW(Tweens::PunchScale(t, {1, 1, 1}, 1, 0), std::invalid_argument);
  EXPECT_THROW(Tweens::PunchScale(t, {1, 1, 1}, 1, 5, 2), std::invalid_argument);
  EXPECT_THROW(Tweens::ShakePosition(t, 1, 1.f, 10, 200), std::invalid_argument);
  EXPECT_THROW(Tweens::Jump(t, {1, 0, 0}, 1, 0, 1), std::invalid_argument);
  EXPECT_THROW(Tweens::Path(t, {}, 1), std::invalid_argument);
}
