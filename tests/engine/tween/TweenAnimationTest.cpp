/*
 * Follows one component that builds its tween from a factory when it starts, through pause,
 * resume, reverse play and the destruction of its object. The steps depend on each other, since
 * each continues from the position the last one left.
 */
#include "engine/core/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace eng;
using testing_support::EngineTest;

class TweenAnimationTest : public EngineTest {};

TEST_F(TweenAnimationTest, PlaysOnStartPausesResumesAndPlaysBackwards) {
  GameObject& go = GameObject::Create("Animated");
  auto& anim = go.AddComponent<TweenAnimation>(
      [](GameObject& g) { return Tweens::LocalMoveX(g.GetTransform(), 1, 0.5f).SetEase(Ease::Linear); });
  Frames(1);  // Start builds and plays it; it moves from the next frame
  Frames(15);
  EXPECT_NEAR(go.GetTransform().LocalPosition().x, 0.5f, 1e-4);
  anim.Pause();
  Frames(5);
  EXPECT_NEAR(go.GetTransform().LocalPosition().x, 0.5f, 1e-4);
  anim.Play();
  Frames(20);
  EXPECT_EQ(go.GetTransform().LocalPosition().x, 1);
  EXPECT_TRUE(anim.GetTween().IsActive()) << "kept after completing, for replays";
  anim.PlayBackwards();
  Frames(30);
  EXPECT_EQ(go.GetTransform().LocalPosition().x, 0);
  EXPECT_FALSE(anim.IsPlaying());

  // The handle is copied out first because the component goes away with its object.
  Tween t = anim.GetTween();
  Destroy(go);
  Frames(1);
  EXPECT_FALSE(t.IsActive());
}
