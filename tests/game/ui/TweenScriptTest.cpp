/*
 * Drives a TweenScriptComponent with the fixture's clock and checks the transform, colour,
 * callbacks and sequence state it leaves behind. Each test describes its steps with MakeStep and
 * passes them to Make, which leaves the object inactive so that further fields can still be set.
 * Activating the object then builds and starts the sequence, unless AutoPlay was turned off and
 * the test calls the play methods itself. Time advances through Run, in frames of kDt, or through
 * Frames, so checks on moments allow a frame or two of slack.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/TweenScriptComponent.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using Step = TweenScriptComponent::TweenInfo;
using Type = TweenScriptComponent::Type;
using eng::Vector3;

// Value and To both default to zero because a step is driven by one of them: LocalMoveX, ScaleX
// and Alpha go to Value, while Scale goes to the vector To.
Step MakeStep(Type type, float delay, float duration, float value = 0, Vector3 to = {0, 0, 0}) {
  Step s;
  s.TweenType = type;
  s.Delay = delay;
  s.Duration = duration;
  s.Value = value;
  s.To = to;
  return s;
}

class TweenScriptTest : public testing_support::EngineTest {
 protected:
  static constexpr double kDt = 0.01;

  // An inactive object with the component, configured like an asset.
  TweenScriptComponent& Make(std::vector<Step> steps, bool withImage = false) {
    object = &eng::RectTransform::Create("Animated").GetGameObject();
    // Deactivated before the component is added, so the component first becomes active when the
    // test says so, with Tweens already filled.
    object->SetActive(false);
    // Gives Alpha steps a colour to fade; without an image or another target such a step has
    // nothing to act on.
    if (withImage) object->AddComponent<eng::Image>();
    auto& c = object->AddComponent<TweenScriptComponent>();
    c.Tweens = std::move(steps);
    return c;
  }
  // Unscaled time, so the stamps taken in callbacks do not depend on the time scale.
  double Now() { return Engine().UnscaledTime(); }
  void Run(double seconds) { Advance(seconds, kDt); }

  // Set by Make and not owned here; a second Make in the same test would redirect it to the new
  // object.
  eng::GameObject* object = nullptr;
};

TEST_F(TweenScriptTest, StepsRunOneAfterAnotherAndRaiseTheirEvents) {
  auto& c = Make({MakeStep(Type::LocalMoveX, 0.2f, 0.3f, 10), MakeStep(Type::ScaleX, 0, 0.5f, 2)});
  std::vector<double> events;
  c.Tweens[0].Callback.AddListener([&] { events.push_back(Now()); });
  c.Tweens[1].Callback.AddListener([&] { events.push_back(Now()); });
  const double start = Now();
  object->SetActive(true);
  // The delay of 0.2 s is over and 0.05 s of the 0.3 s move has run, so x has left zero but the
  // step's event is still to come at 0.5 s.
  Run(0.25);
  EXPECT_GT(object->GetTransform().LocalPosition().x, 0.f);
  EXPECT_TRUE(c.isPlaying());
  Run(0.3);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NEAR(events[0] - start, 0.5, 2 * kDt);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().x, 10.f);
  // The clock is now at 1.05 s; the second step started at 0.5 s and took 0.5 s, so its event is
  // expected at 1.0 s.
  Run(0.5);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_NEAR(events[1] - start, 1.0, 2 * kDt);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 2.f);
  EXPECT_FALSE(c.isPlaying());  // finished: killed itself, the handle stays
  EXPECT_TRUE(c.seq.IsValid());
}

TEST_F(TweenScriptTest, DelayCallbackRaisesAfterItsDelayAndHoldsForItsDuration) {
  auto& c = Make({MakeStep(Type::DelayCallback, 1, 2)});
  double raised = -1;
  c.Tweens[0].Callback.AddListener([&] { raised = Now(); });
  const double start = Now();
  object->SetActive(true);
  // Delay and duration both count towards the length: 1 + 2 = 3 s, although the event is raised
  // after the first second.
  EXPECT_NEAR(c.seq.Duration(), 3.f, 1e-6f);
  Run(1.1);
  EXPECT_NEAR(raised - start, 1.0, 2 * kDt);
  // At 2.9 s the callback is long past, yet the step still holds the sequence open; the next 0.2 s
  // cross the end at 3 s.
  Run(1.8);
  EXPECT_TRUE(c.isPlaying());
  Run(0.2);
  EXPECT_FALSE(c.isPlaying());
}

TEST_F(TweenScriptTest, YoyoPulsesForever) {
  auto& c = Make({MakeStep(Type::Scale, 0, 0.5f, 0, {1.2f, 1.2f, 1.2f})});
  c.LoopType = TweenScriptComponent::Loop::Yoyo;
  object->SetActive(true);
  Frames(1, 0.001);
  // Both start outside the expected range of 1 to 1.2, so the first sample replaces them.
  float smallest = 10, largest = 0;
  // One pulse is 0.5 s up and 0.5 s back, so 300 frames of 0.01 s also show that the loop does not
  // stop after its first return.
  for (int i = 0; i < 300; ++i) {  // three seconds: three pulses
    Frames(1, kDt);
    smallest = std::min(smallest, object->GetTransform().LocalScale().x);
    largest = std::max(largest, object->GetTransform().LocalScale().x);
  }
  EXPECT_NEAR(smallest, 1.f, 0.01f);
  EXPECT_NEAR(largest, 1.2f, 0.01f);
  EXPECT_TRUE(c.isPlaying());
}

TEST_F(TweenScriptTest, DeactivationRewindsAndRestoresEveryActivationPlaysAgain) {
  auto& c = Make({MakeStep(Type::Alpha, 0, 0.5f, 0), MakeStep(Type::Scale, 0, 0.5f, 0, {2, 2, 2})}, true);
  // Adds a second possible fade target, so the test can tell which of the two the Alpha step
  // picks.
  object->AddComponent<eng::CanvasGroup>();
  eng::Image& image = *object->GetComponent<eng::Image>();
  image.SetColor({1, 0.5f, 0.25f, 1});
  // Set before activation, because that is when originScale is taken; it is the value that
  // deactivation puts back.
  object->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
  object->SetActive(true);
  EXPECT_EQ(c.originScale, Vector3(1.5f));
  Run(0.75);  // faded out, half grown
  EXPECT_FLOAT_EQ(image.GetColor().a, 0.f);
  EXPECT_FLOAT_EQ(object->GetComponent<eng::CanvasGroup>()->Alpha(), 1.f);  // the image is the fade target
  EXPECT_GT(object->GetTransform().LocalScale().x, 1.5f);
  object->SetActive(false);
  EXPECT_FALSE(c.seq.IsValid());
  EXPECT_EQ(image.GetColor(), eng::Color(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(object->GetTransform().LocalScale(), Vector3(1.5f));
  object->SetActive(true);
  // The replay fades from the restored alpha of 1, so halfway through 0.5 s it is near 0.5. One
  // frame changes alpha by 0.02, and the tolerance of 0.05 covers about two.
  Run(0.25);
  EXPECT_NEAR(image.GetColor().a, 0.5f, 0.05f);
  EXPECT_TRUE(c.isPlaying());
}

TEST_F(TweenScriptTest, AlphaWithoutAnyTargetIsLeftOutDelayIncluded) {
  auto& c = Make({MakeStep(Type::Alpha, 1, 1, 0), MakeStep(Type::LocalMoveY, 0, 0.5f, 4)});
  object->SetActive(true);
  // Had the Alpha step been kept, its delay and duration would make this 1 + 1 + 0.5 = 2.5 s.
  EXPECT_NEAR(c.seq.Duration(), 0.5f, 1e-6f);
}

TEST_F(TweenScriptTest, AnEmptyListCompletesAtOnceWithoutLoops) {
  auto& c = Make({});
  // A loop is asked for on purpose: an empty list must still get a single pass, so that the
  // sequence can finish within the two frames below.
  c.LoopType = TweenScriptComponent::Loop::Restart;
  object->SetActive(true);
  EXPECT_EQ(c.seq.Loops(), 1);
  Frames(2);
  EXPECT_FALSE(c.isPlaying());
  // There is no last step to read, and that is reported as a logic_error.
  EXPECT_THROW((void)c.LastValue(), std::logic_error);
}

TEST_F(TweenScriptTest, IgnoreTimeScaleKeepsItRunningWhilePaused) {
  auto& c = Make({MakeStep(Type::LocalMoveX, 0, 0.5f, 5)});
  c.IgnoreTimeScale = true;
  // With a scale of 0 the scaled clock stands still, so the move can only finish within the 0.6 s
  // if the sequence follows unscaled time.
  Engine().SetTimeScale(0);
  object->SetActive(true);
  Run(0.6);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().x, 5.f);
}

TEST_F(TweenScriptTest, CallsFromTheAssets) {
  auto& c = Make({MakeStep(Type::LocalMoveX, 0, 0.5f, 5, {7, 8, 9})});
  c.AutoPlay = false;
  object->SetActive(true);
  EXPECT_FALSE(c.seq.IsValid());  // neither flag: nothing plays
  // LastValue gives the last step's To whatever the step's type, even though this LocalMoveX moves
  // to its Value of 5.
  EXPECT_EQ(c.LastValue(), Vector3(7, 8, 9));

  int ends = 0;
  // Starts a sequence although AutoPlay is off; the callback belongs to the whole run and is
  // counted once after its 0.5 s.
  c.PlayWithCallback([&] { ++ends; });
  c.SetId("intro");
  Run(0.6);
  EXPECT_EQ(ends, 1);

  c.Reset();  // the finished sequence is still the current one: dropped as on deactivation
  EXPECT_FALSE(c.seq.IsValid());
  c.Reset();  // now none: a new sequence held at its start
  EXPECT_TRUE(c.seq.IsValid());
  Run(0.3);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().x, 5.f);
  EXPECT_FALSE(c.isPlaying());

  // Without a sequence a callback goes to the last step's event, for every later run.
  c.Pause();
  int stepEnds = 0;
  c.AddCallback([&] { ++stepEnds; });
  c.Play();
  Run(0.6);
  EXPECT_EQ(stepEnds, 1);
  // The returned handle equals seq, so the caller works on the component's own sequence, which is
  // not yet running.
  eng::Sequence fresh = c.GetSequence();
  EXPECT_FALSE(fresh.IsPlaying());
  EXPECT_EQ(c.seq, fresh);
}

}  // namespace
