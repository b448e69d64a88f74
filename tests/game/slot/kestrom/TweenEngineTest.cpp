/*
 * Checks the tween engine by stepping frames of fixed length and counting what its callbacks
 * receive. Tweens live in a shared pool and are reached through handles, whose IDs also serve to
 * cancel them; sequences, parallel groups and the shortcuts are built on top by starting tweens
 * and waiting for their completions. A tween started from a callback gets its first step in the
 * next frame, and many of the step counts below depend on that. The ease curves are compared with
 * a table of numbers and need no engine.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/slot/kestrom/EaseAnim.h"
#include "game/slot/kestrom/ParallelTween.h"
#include "game/slot/kestrom/SimpleTween.h"
#include "game/slot/kestrom/TweenExt.h"
#include "game/slot/kestrom/TweenSeq.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Kestrom::CancelCondition;
using Kestrom::EaseAnim;
using Kestrom::ParallelTween;
using Kestrom::SimpleTween;
using Kestrom::TweenExt;
using Kestrom::TweenSeq;

// Frames of 1/8 s keep the float sums exact.
constexpr double kDt = 0.125;

// Step advances whole frames of kDt, so a time of t seconds takes t * 8 steps: 0.25 s is two steps
// and 1 s is eight.
class TweenEngineTest : public testing_support::EngineTest {
 protected:
  eng::GameObject& Obj(const char* name = "Target") { return eng::GameObject::Create(name); }
  void Step(int n = 1) { Frames(n, kDt); }
};

// Values from ease_curve_values.py (independent of this code).
TEST(EaseCurves, MatchTheirDefinitionsAtQuarterHalfAndThreeQuarters) {
  const std::vector<std::pair<EaseAnim, std::array<double, 3>>> expected = {
      {EaseAnim::EaseLinear, {0.25, 0.5, 0.75}},
      {EaseAnim::EaseInSine, {0.0761204675, 0.292893219, 0.617316568}},
      {EaseAnim::EaseOutSine, {0.382683432, 0.707106781, 0.923879533}},
      {EaseAnim::EaseInOutSine, {0.146446609, 0.5, 0.853553391}},
      {EaseAnim::EaseInQuad, {0.0625, 0.25, 0.5625}},
      {EaseAnim::EaseOutQuad, {0.4375, 0.75, 0.9375}},
      {EaseAnim::EaseInOutQuad, {0.125, 0.5, 0.875}},
      {EaseAnim::EaseInCubic, {0.015625, 0.125, 0.421875}},
      {EaseAnim::EaseOutCubic, {0.578125, 0.875, 0.984375}},
      {EaseAnim::EaseInOutCubic, {0.0625, 0.5, 0.9375}},
      {EaseAnim::EaseInQuart, {0.00390625, 0.0625, 0.31640625}},
      {EaseAnim::EaseOutQuart, {0.68359375, 0.9375, 0.99609375}},
      {EaseAnim::EaseInOutQuart, {0.03125, 0.5, 0.96875}},
      {EaseAnim::EaseInQuint, {0.0009765625, 0.03125, 0.237304688}},
      {EaseAnim::EaseOutQuint, {0.762695312, 0.96875, 0.999023438}},
      {EaseAnim::EaseInOutQuint, {0.015625, 0.5, 0.984375}},
      {EaseAnim::EaseInExpo, {0.00552427173, 0.03125, 0.176776695}},
      {EaseAnim::EaseOutExpo, {0.823223305, 0.96875, 0.994475728}},
      {EaseAnim::EaseInOutExpo, {0.015625, 0.5, 0.984375}},
      {EaseAnim::EaseInCirc, {0.0317541634, 0.133974596, 0.338562172}},
      {EaseAnim::EaseOutCirc, {0.661437828, 0.866025404, 0.968245837}},
      {EaseAnim::EaseInOutCirc, {0.0669872981, 0.5, 0.933012702}},
      {EaseAnim::EaseInBack, {-0.0641365625, -0.0876975, 0.182590312}},
      {EaseAnim::EaseOutBack, {0.817409688, 1.0876975, 1.06413656}},
      {EaseAnim::EaseInOutBack, {-0.0996818437, 0.5, 1.09968184}},
      {EaseAnim::EaseInElastic, {1.00398151, 1.00265288, 1.00132522}},
      {EaseAnim::EaseOutElastic, {-0.00132522063, -0.00265287589, -0.00398150599}},
      {EaseAnim::EaseInOutElastic, {-0.00132643795, 0, 1.00132644}},
      {EaseAnim::EaseInBounce, {0.02734375, 0.234375, 0.52734375}},
      {EaseAnim::EaseOutBounce, {0.47265625, 0.765625, 0.97265625}},
      {EaseAnim::EaseInOutBounce, {0.1171875, 0.5, 0.8828125}},
  };
  // Ties the table to the number of curves, so a curve added without its row of values fails here
  // instead of going unchecked.
  ASSERT_EQ(expected.size(), static_cast<size_t>(Kestrom::kEaseAnimCount));
  const float us[3] = {0.25f, 0.5f, 0.75f};
  for (const auto& [ease, values] : expected) {
    // The function takes elapsed time, total change and duration. For EaseInQuad at u = 0.5 the
    // call is f(1.5, 2, 3) and the expected result is 2 * 0.25 = 0.5.
    const auto f = Kestrom::GetEaseFunction(ease);
    for (int i = 0; i < 3; ++i) {
      // t / d = u, with a change of 2 to see the scaling.
      EXPECT_NEAR(f(us[i] * 3.f, 2.f, 3.f), 2 * values[static_cast<size_t>(i)], 2e-5)
          << "ease " << static_cast<int>(ease) << " at u = " << us[i];
    }
  }
}

// The delay takes 4 steps and the run 8. The update callback is silent for the first 4, then gets
// 0.125 up to exactly 1, and the completion comes on step 12 together with that last value.
TEST_F(TweenEngineTest, DelayedTweenEndsAfterDelayPlusTimeAndIsSilentDuringTheDelay) {
  std::vector<float> updates;
  int completions = 0;
  auto h = SimpleTween::Value(&Obj(), 0.f, 1.f, 1.f)
               .SetDelay(0.5f)
               .SetOnUpdate([&](float v) { updates.push_back(v); })
               .AddCompleteCallBack([&] { ++completions; });
  // Starting a tween is enough to have the engine's own object present in the scene.
  ASSERT_NE(eng::GameObject::Find("SimpleTween"), nullptr);
  Step(4);  // the delay
  EXPECT_TRUE(updates.empty());
  Step(7);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(h.IsFree());
  Step(1);  // 12 steps = 1.5 s
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(h.IsFree());
  ASSERT_EQ(updates.size(), 8u);
  EXPECT_FLOAT_EQ(updates.front(), 0.125f);
  EXPECT_FLOAT_EQ(updates.back(), 1.f);
  Step(3);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenEngineTest, TheFirstStepComesWithTheNextFrameAndLateStartersWaitAFrame) {
  eng::GameObject& g = Obj();
  std::vector<float> inner;
  bool started = false;
  SimpleTween::Value(&g, 0.f, 1.f, 1.f).SetOnUpdate([&](float) {
    // The outer tween calls this on each of its steps; the flag lets it start the inner tween
    // once.
    if (started) return;
    started = true;
    SimpleTween::Value(&g, 0.f, 1.f, 1.f).SetOnUpdate([&](float v) { inner.push_back(v); });
  });
  EXPECT_FALSE(started);
  Step();
  EXPECT_TRUE(started);
  EXPECT_TRUE(inner.empty());  // added during the step: first step next frame
  Step();
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_FLOAT_EQ(inner[0], 0.125f);
}

// Cancelling by ID or by object can send one last value to the update callback: the end value, the
// start value, the current one or a number given by the caller. The bool decides whether the
// completion callbacks run.
TEST_F(TweenEngineTest, CancelForms) {
  eng::GameObject& g = Obj();
  std::vector<float> updates;
  int completions = 0;
  auto h = SimpleTween::Value(&g, 2.f, 10.f, 1.f)
               .SetOnUpdate([&](float v) { updates.push_back(v); })
               .AddCompleteCallBack([&] { ++completions; });
  Step();
  // Drops the value from the ordinary step, so what remains afterwards comes from the cancel
  // alone.
  updates.clear();
  SimpleTween::Cancel(h.ID(), true, CancelCondition::SetEndValue);
  SimpleTween::Cancel(h.ID(), true, CancelCondition::SetEndValue);  // already free: nothing
  EXPECT_EQ(updates, std::vector<float>{10.f});
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(h.IsFree());

  // Start value, as-is and the value form, by object.
  struct Case {
    CancelCondition condition;
    float expected;
  };
  // After one step the tween from 2 to 10 stands at 2 + 8 * 0.125 = 3, which is what AsIs must
  // report.
  for (const Case& c : {Case{CancelCondition::SetStartValue, 2.f}, Case{CancelCondition::AsIs, 3.f}}) {
    updates.clear();
    SimpleTween::Value(&g, 2.f, 10.f, 1.f).SetOnUpdate([&](float v) { updates.push_back(v); });
    Step();
    updates.clear();
    SimpleTween::Cancel(&g, false, c.condition);
    EXPECT_EQ(updates, std::vector<float>{c.expected});
  }
  updates.clear();
  SimpleTween::Value(&g, 2.f, 10.f, 1.f).SetOnUpdate([&](float v) { updates.push_back(v); });
  // No frame has passed since this tween started, yet the cancel still delivers the given value.
  SimpleTween::Cancel(&g, false, 7.f);
  EXPECT_EQ(updates, std::vector<float>{7.f});

  // Absent objects and unknown ids do nothing.
  SimpleTween::Cancel(static_cast<eng::GameObject*>(nullptr), true);
  SimpleTween::Cancel(12345, true);
  EXPECT_EQ(completions, 1);
}

// ForceCancel takes all tweens of one object and skips their completions. Tweens of other objects
// keep running until ForceCancelAll.
TEST_F(TweenEngineTest, ForceCancelFreesEveryTweenOfTheObjectWithoutCompletions) {
  eng::GameObject& a = Obj("A");
  eng::GameObject& b = Obj("B");
  int completions = 0;
  std::vector<SimpleTween::TweenHandle> onA;
  for (int i = 0; i < 3; ++i)
    onA.push_back(SimpleTween::Value(&a, 0.f, 1.f, 1.f).AddCompleteCallBack([&] { ++completions; }));
  auto onB = SimpleTween::Value(&b, 0.f, 1.f, 1.f);
  SimpleTween::ForceCancel(&a);
  for (auto& h : onA) EXPECT_TRUE(h.IsFree());
  EXPECT_FALSE(onB.IsFree());
  EXPECT_EQ(completions, 0);
  SimpleTween::ForceCancelAll();
  EXPECT_TRUE(onB.IsFree());
}

// A freed tween is used again under a new ID. That ID is what separates an old handle from the
// tween's present user, so a setter or cancel through the old handle must not reach the new tween.
TEST_F(TweenEngineTest, PoolReusesFreeTweensAndShrinksByOnePerFrameAboveFifty) {
  eng::GameObject& g = Obj();
  auto first = SimpleTween::Value(&g, 0.f, 1.f, 1.f);
  SimpleTween::ForceCancel(&g);
  auto second = SimpleTween::Value(&g, 0.f, 1.f, 1.f);
  // A reference to the live pool, so each size read below is the current one.
  const auto& pool = SimpleTween::Instance().tweenObjects();
  EXPECT_EQ(pool.size(), 1u);
  EXPECT_NE(first.ID(), second.ID());
  // The stale handle reads as free, its setters do nothing, its id cancels nothing.
  EXPECT_TRUE(first.IsFree());
  // If the old handle still reached the pooled tween, second would become cycled and the check
  // below would fail.
  first.SetCycled().SetDelay(5.f);
  SimpleTween::Cancel(first.ID(), false);
  EXPECT_FALSE(second.IsFree());
  EXPECT_FALSE(second.IsCycled());

  std::vector<SimpleTween::TweenHandle> burst;
  // The single pooled tween is busy with second, so these 59 need new entries, 60 in all. Their
  // 0.1 s is shorter than one frame, so one step ends them.
  for (int i = 0; i < 59; ++i) burst.push_back(SimpleTween::Value(&g, 0.f, 1.f, 0.1f));
  ASSERT_EQ(pool.size(), 60u);
  Step();  // all end in this step; one is dropped
  EXPECT_EQ(pool.size(), 59u);
  // One free tween is dropped per frame: 59 - 8 = 51, then 50, where the shrinking stops.
  Step(8);
  EXPECT_EQ(pool.size(), 51u);
  Step();
  EXPECT_EQ(pool.size(), 50u);
  Step(3);
  EXPECT_EQ(pool.size(), 50u);  // no shrinking at 50
  // Handles to dropped tweens stay safe.
  for (auto& h : burst) {
    EXPECT_TRUE(h.IsFree());
    h.SetEase(EaseAnim::EaseInBack).AddCompleteCallBack([] {});
  }
}

// An exception from one callback must neither stop the loop over the tweens nor stop the tween
// that threw. It runs its full 0.25 s and is freed at the end.
TEST_F(TweenEngineTest, AThrowingCallbackIsLoggedWithItsIdAndTheOtherTweensStillStep) {
  testing_support::LogCapture log;
  eng::GameObject& g = Obj();
  auto bad = SimpleTween::Value(&g, 0.f, 1.f, 0.25f).SetOnUpdate([](float) { throw std::runtime_error("boom"); });
  float other = -1;
  int otherDone = 0;
  SimpleTween::Value(&g, 0.f, 1.f, 0.25f).SetOnUpdate([&](float v) { other = v; }).AddCompleteCallBack([&] {
    ++otherDone;
  });
  Step(2);
  EXPECT_FLOAT_EQ(other, 1.f);
  EXPECT_EQ(otherDone, 1);
  EXPECT_TRUE(bad.IsFree());
  // Two steps mean two throws, and each is logged as an error with the tween's ID.
  EXPECT_EQ(log.Count("tween " + std::to_string(bad.ID()), eng::LogLevel::Error), 2);
}

// The delay applies once, before the first lap: 1 step, then 3 laps of 2 steps make 7. Each lap
// starts again from the start value and calls the completion callback, but the tween stays in use
// until it is cancelled.
TEST_F(TweenEngineTest, CycledTweenRestartsAfterEveryLap) {
  eng::GameObject& g = Obj();
  int laps = 0;
  std::vector<float> values;
  auto h = SimpleTween::Value(&g, 0.f, 1.f, 0.25f)
               .SetDelay(0.125f)
               .SetCycled()
               .SetOnUpdate([&](float v) { values.push_back(v); })
               .AddCompleteCallBack([&] { ++laps; });
  Step(7);  // the delay once, then three laps of two steps
  EXPECT_EQ(laps, 3);
  EXPECT_EQ(values, (std::vector<float>{0.5f, 1.f, 0.5f, 1.f, 0.5f, 1.f}));
  EXPECT_TRUE(h.IsCycled());
  SimpleTween::Cancel(h.ID(), false);
  // The cancel freed the tween, and a handle to a freed tween reports false here.
  EXPECT_FALSE(h.IsCycled());
}

// After its object is destroyed the tween goes on stepping and calling back without placing
// anything: 4 calls before and 4 after, ending at x = 8.
TEST_F(TweenEngineTest, MoveTweenPlacesItsObjectAndSurvivesItsDestruction) {
  eng::GameObject& g = Obj();
  std::vector<eng::Vector3> seen;
  SimpleTween::Move(&g, eng::Vector3(0), eng::Vector3(8, 0, 0), 1.f).SetOnUpdate([&](eng::Vector3 p) {
    seen.push_back(p);
  });
  Step(4);
  EXPECT_FLOAT_EQ(g.GetTransform().Position().x, 4.f);
  eng::DestroyImmediate(g);
  Step(4);
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_FLOAT_EQ(seen.back().x, 8.f);
}

TEST_F(TweenEngineTest, Sequences) {
  eng::GameObject& g = Obj();
  // Makes a sequence action that notes its id when it starts and calls next when its tween ends.
  // The log vector is held by reference, so it must outlive the sequence's pending tweens.
  auto wait = [&g](float t, std::vector<int>& log, int id) {
    return [&g, t, &log, id](std::function<void()> next) {
      log.push_back(id);
      SimpleTween::Value(&g, 0.f, 1.f, t).AddCompleteCallBack(std::move(next));
    };
  };
  // Empty: complete at once.
  TweenSeq empty;
  int done = 0;
  empty.OnComplete([&] { ++done; });
  empty.Start();
  EXPECT_TRUE(empty.IsComplete());
  EXPECT_EQ(done, 1);

  // Three in order; a break during the second keeps the third from starting.
  std::vector<int> order;
  TweenSeq seq;
  for (int i = 1; i <= 3; ++i) seq.Add(wait(0.25f, order, i));
  seq.OnComplete([&] { ++done; });
  seq.Start();
  // Start runs the first action at once, without waiting for a frame.
  EXPECT_EQ(order, std::vector<int>{1});
  // The first action ends on step 2 and starts the second there. Step 3 is the second one's first,
  // so the break below lands in its middle.
  Step(3);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  seq.Break();
  EXPECT_TRUE(seq.IsComplete());
  // Break does not stop the running tween, which still ends and calls next. That late call must
  // start nothing and must not run the completion, so done keeps the 1 from the empty sequence.
  Step(6);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(done, 1);

  // A cycled sequence loops, completing every lap, until broken.
  std::vector<int> laps;
  int lapEnds = 0;
  TweenSeq cycle;
  cycle.Add(wait(0.125f, laps, 7));
  cycle.Add(wait(0.125f, laps, 8));
  cycle.OnComplete([&] { ++lapEnds; });
  cycle.StartCycle();
  // Each action lasts one step and starts the following one from its completion, so a lap takes
  // two steps and five steps hold two full laps.
  Step(5);
  EXPECT_GE(lapEnds, 2);
  EXPECT_FALSE(cycle.IsComplete());
  ASSERT_GE(laps.size(), 4u);
  for (size_t i = 0; i < laps.size(); ++i) EXPECT_EQ(laps[i], i % 2 == 0 ? 7 : 8);
  cycle.Break();
  // Copies taken at the break. The tween under way still ends during the next steps, and neither
  // the log nor the lap count may grow from it.
  const auto atBreak = laps;
  const int endsAtBreak = lapEnds;
  Step(4);
  EXPECT_EQ(lapEnds, endsAtBreak);
  EXPECT_EQ(laps, atBreak);
}

// The actions start together, so the group lasts as long as its longest one, 0.75 s or 6 steps,
// whatever order they were added in. A group without actions completes inside Start.
TEST_F(TweenEngineTest, ParallelGroupCompletesOnceAfterTheLastAction) {
  eng::GameObject& g = Obj();
  ParallelTween group;
  int done = 0;
  for (float t : {0.25f, 0.75f, 0.5f})
    group.Add([&g, t](std::function<void()> next) { SimpleTween::Value(&g, 0.f, 1.f, t).AddCompleteCallBack(next); });
  group.Start([&] { ++done; });
  Step(5);
  EXPECT_EQ(done, 0);
  Step();
  EXPECT_EQ(done, 1);
  Step(4);
  EXPECT_EQ(done, 1);

  ParallelTween none;
  none.Start([&] { ++done; });
  EXPECT_EQ(done, 2);
}

// One counter collects the completions of all the shortcuts, so each expected value of done
// includes those from the blocks before it.
TEST_F(TweenEngineTest, Shortcuts) {
  eng::GameObject& g = Obj();
  // ValuesTween 0, 10, 5 over 2 s: 0 -> 10 in 1 s, 10 -> 5 in 1 s, then the completion.
  std::vector<float> values;
  int done = 0;
  TweenExt::ValuesTween(
      &g, {0.f, 10.f, 5.f}, 2.f, [&](float v) { values.push_back(v); }, [&] { ++done; });
  Step(8);
  ASSERT_FALSE(values.empty());
  EXPECT_FLOAT_EQ(values.back(), 10.f);
  EXPECT_EQ(done, 0);
  // The second part starts from the first one's completion and steps from the next frame on, so
  // steps 9 to 16 carry it. Its first value is 10 - 5 * 0.125 = 9.375.
  Step(9);
  EXPECT_FLOAT_EQ(values.back(), 5.f);
  EXPECT_FLOAT_EQ(values[8], 9.375f);  // first step of the second tween
  EXPECT_EQ(done, 1);
  values.clear();
  TweenExt::ValuesTween(
      &g, {4.f}, 1.f, [&](float v) { values.push_back(v); }, [&] { ++done; });
  // No frame passes before the checks: a single value is reported once and completes at once, and
  // an empty list just completes, so its null update callback is not needed.
  TweenExt::ValuesTween(&g, {}, 1.f, nullptr, [&] { ++done; });
  EXPECT_EQ(values, std::vector<float>{4.f});
  EXPECT_EQ(done, 3);

  // DelayAction, TweenColor (clamped channels) and RotateZTween (a total turn of -angleZ).
  TweenExt::DelayAction(&g, 0.5f, [&] { ++done; });
  std::vector<eng::Color> colors;
  TweenExt::TweenColor(
      &g, eng::Color(0, 0, 0, 0), eng::Color(1, 0.5f, 0, 1), 0.5f, 0.25f, [&](eng::Color c) { colors.push_back(c); },
      nullptr);
  eng::GameObject& dial = Obj("Dial");
  // Turning by -90 degrees from 0 reads as 270 in the Euler angles.
  TweenExt::RotateZTween(&g, &dial.GetTransform(), 90.f, 0.5f, EaseAnim::EaseOutQuad, [&] { ++done; });
  Step(4);
  // Three completions so far, plus the delayed action and the rotation, both due on step 4, make
  // 5.
  EXPECT_EQ(done, 5);
  EXPECT_NEAR(dial.GetTransform().EulerAngles().z, 270.f, 1e-3);
  Step(2);
  // The colour tween waits 0.25 s and runs 0.5 s, so six steps give 2 silent ones and 4 colours.
  // The second is halfway, where green is 0.5 * 0.5 = 0.25.
  ASSERT_EQ(colors.size(), 4u);
  EXPECT_FLOAT_EQ(colors[1].g, 0.25f);
  EXPECT_FLOAT_EQ(colors.back().a, 1.f);
}

}  // namespace
