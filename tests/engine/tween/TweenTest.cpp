/*
 * Covers the life of a tween from creation to kill: timing, loops, delays, controls, lookup by
 * target or id, links to objects, awaiting, and errors. Most tests animate the fixture's `v`
 * through a getter and a setter, step the engine with Frames (1/60 s each unless a step is given)
 * and then compare `v` and the order of the logged callbacks. A setting such as a delay has to be
 * made before the tween starts, while controls such as Pause or Goto work on a running one.
 * Handles only refer to a tween, so dropping one does not stop it.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace eng;
using testing_support::EngineTest;
using testing_support::LogCapture;

namespace {

// The tweens and callbacks made here capture the fixture by pointer and share `v` and `log`, so a
// test that runs several cases resets these between them.
class TweenTest : public EngineTest {
 protected:
  float v = 0;
  std::vector<std::string> log;

  // A linear tween of `v`.
  Tween FloatTween(float end, float duration) {
    return Tweens::To([this] { return v; }, [this](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
  }
  // Logs start, complete and kill in the order they fire, and hands back the same handle.
  Tween& Record(Tween& t) {
    t.OnStart([this] { log.push_back("start"); }).OnComplete([this] { log.push_back("complete"); }).OnKill([this] {
      log.push_back("kill");
    });
    return t;
  }
};

// Runs a callable from inside a component's Update, so that a test can create a tween in the
// middle of a frame rather than between frames.
struct Maker : Component {
  std::function<void()> make;
  void Update() override {
    if (auto m = std::move(make)) m();
  }
};

// The handle is copied into the coroutine, but the log is held by reference and has to outlive the
// task. If the wait is canceled, the line after it is not reached and nothing is logged.
Task<void> AwaitAndLog(Tween t, std::vector<std::string>& log) {
  co_await t.AwaitCompletion();
  log.push_back("resumed");
}

}  // namespace

TEST_F(TweenTest, RunsFromTheFrameAfterItIsMadeAndEndsExactlyOnTime) {
  Tween t;
  GameObject::Create("Maker").AddComponent<Maker>().make = [&] {
    t = FloatTween(10, 1);
    Record(t);
  };
  Frames(1);
  ASSERT_TRUE(t.IsActive());
  EXPECT_EQ(v, 0) << "a tween made in Update does not advance in that frame";
  EXPECT_TRUE(log.empty());
  Frames(30);
  EXPECT_NEAR(v, 5, 1e-4);
  // This makes 59 of the 60 frames, so the value must still be short of the end; the next frame
  // has to land on it exactly.
  Frames(29);
  EXPECT_LT(v, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  Frames(1);
  EXPECT_EQ(v, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "complete", "kill"}));
  EXPECT_FALSE(t.IsActive()) << "auto-kill after completing";
}

TEST_F(TweenTest, ALongFrameEndsOnTheExactEndValue) {
  int updates = 0;
  // OutBack passes 10 before it settles, and the single frame is five times as long as the tween.
  // The end value is exact only if the time is limited to the duration before easing.
  Tween t = FloatTween(10, 0.1f).SetEase(Ease::OutBack).SetUpdate(true).OnUpdate([&] { ++updates; });
  Frames(1, 0.5);
  EXPECT_EQ(v, 10) << "no overshoot from a frame that passes the end";
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItStarts) {
  Tween t = FloatTween(10, 1).SetDelay(0.5f);
  Record(t);
  Frames(15);
  EXPECT_TRUE(log.empty());
  v = 4;  // changed while the tween waits: the tween starts from here
  Frames(15);
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  EXPECT_FLOAT_EQ(v, 4);
  Frames(15);
  // A quarter of the way from 4 to 10 is 4 + 6 * 0.25 = 5.5. Had the start been read at creation,
  // it would be 2.5.
  EXPECT_NEAR(v, 5.5, 1e-4);
  EXPECT_NEAR(t.Elapsed(), 0.25, 1e-6) << "elapsed time excludes the delay";
}

struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  Ease ease;
  // Frame numbers must rise, because the test steps by the difference from the previous sample.
  std::vector<std::pair<int, float>> samples;  // (frames of 0.05 s since the start, value)
  float end;
};

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
  // One run is 20 frames. For the yoyo with OutQuad, frame 25 is a quarter into the way back,
  // which reads the curve at 0.75: 10 * (1 - 0.25 * 0.25) = 9.375. Easing the way back afresh
  // would give 5.625.
  const LoopCase cases[] = {
      {"restart", LoopType::Restart, 3, Ease::Linear, {{10, 5}, {30, 5}, {45, 2.5f}}, 10},
      {"yoyo", LoopType::Yoyo, 2, Ease::Linear, {{10, 5}, {25, 7.5f}}, 0},
      {"yoyo plays the ease backwards", LoopType::Yoyo, 2, Ease::OutQuad, {{5, 4.375f}, {25, 9.375f}}, 0},
      {"incremental", LoopType::Incremental, 3, Ease::Linear, {{10, 5}, {30, 15}, {50, 25}}, 30},
  };
  for (const auto& c : cases) {
    v = 0;
    int steps = 0;
    Tween t = FloatTween(10, 1).SetEase(c.ease).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
    int frame = 0;
    for (auto [at, expected] : c.samples) {
      Frames(at - frame, 0.05);
      frame = at;
      EXPECT_NEAR(v, expected, 1e-3) << c.name << " at frame " << at;
    }
    // Plays whatever is left of all the runs, so that the tween ends in this call.
    Frames(c.loops * 20 - frame, 0.05);
    EXPECT_FLOAT_EQ(v, c.end) << c.name;
    // The last run counts as a step too, so there is one call per loop.
    EXPECT_EQ(steps, c.loops) << c.name;
    EXPECT_FALSE(t.IsActive()) << c.name;
  }
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
  float u = 0;
  Tween scaled = FloatTween(10, 0.5f);
  Tween unscaled = Tweens::To([&] { return u; }, [&](float x) { u = x; }, 10.f, 0.5f).SetUpdate(true);
  Engine().SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(u, 10);
  EXPECT_TRUE(scaled.IsPlaying());
  EXPECT_FALSE(unscaled.IsActive());
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
  struct Case {
    bool complete;
    std::vector<std::string> log;
    float value;
    bool canceled;
  };
  // A plain kill leaves the value halfway and cancels the waiter. A completing kill jumps to the
  // end and resumes the waiter after OnComplete but before OnKill.
  const Case cases[] = {
      {false, {"kill"}, 5, true},
      {true, {"complete", "resumed", "kill"}, 10, false},
  };
  for (const auto& c : cases) {
    v = 0;
    log.clear();
    Tween t =
        FloatTween(10, 1).OnComplete([this] { log.push_back("complete"); }).OnKill([this] { log.push_back("kill"); });
    Frames(30);
    Task<void> waiting = AwaitAndLog(t, log);
    t.Kill(c.complete);
    // No frame runs between the kill and this check: the callbacks and the waiting coroutine have
    // all run inside Kill.
    EXPECT_EQ(log, c.log) << "complete=" << c.complete;
    EXPECT_NEAR(v, c.value, 1e-4);
    EXPECT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(waiting.IsCanceled(), c.canceled);
    t.Kill(true);  // a second kill does nothing
    EXPECT_EQ(log.size(), c.log.size());
  }
}

TEST_F(TweenTest, RelativeAndFrom) {
  v = 2;
  // The target becomes an offset from the start value: 2 + 3 = 5.
  FloatTween(3, 1).SetRelative();
  Frames(60);
  EXPECT_FLOAT_EQ(v, 5);

  v = 10;
  // From swaps the ends: the given 0 becomes the start and the current 10 becomes the target.
  Tween from = FloatTween(0, 1).From();
  EXPECT_EQ(v, 0) << "From applies its start at once";
  Frames(30);
  EXPECT_NEAR(v, 5, 1e-4);
  Frames(30);
  EXPECT_FLOAT_EQ(v, 10);
}

TEST_F(TweenTest, ControlsReplayAKeptTween) {
  int completions = 0;
  // Without auto-kill the completed tween stays active, which is what lets the controls below move
  // it again.
  Tween t = FloatTween(10, 1).SetAutoKill(false).OnComplete([&] { ++completions; });
  Frames(60);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());

  t.Goto(0.25f);
  EXPECT_FLOAT_EQ(v, 2.5f);
  EXPECT_FALSE(t.IsPlaying()) << "Goto pauses unless asked to play";
  t.Play();
  Frames(15);
  EXPECT_NEAR(v, 5, 1e-4);
  t.Pause();
  Frames(10);
  EXPECT_NEAR(v, 5, 1e-4);

  t.PlayBackwards();
  // Playback was paused at 0.5 s, so 30 frames bring it back to 0.
  Frames(30);
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(t.IsPlaying()) << "playing backwards stops at the start";
  EXPECT_TRUE(t.IsActive());

  t.Restart();
  EXPECT_TRUE(t.IsPlaying());
  Frames(60);
  EXPECT_EQ(v, 10);
  // One for the first run and one for the restart; reaching the start backwards is not a
  // completion.
  EXPECT_EQ(completions, 2);
  t.Rewind();
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenTest, KillAllFindsTweensByTargetAndId) {
  int a = 0, b = 0;
  FloatTween(1, 1).SetTarget(&a);
  FloatTween(1, 1).SetTarget(&a).SetId("pulse");
  Tween other = FloatTween(1, 1).SetTarget(&b).SetId("pulse");
  EXPECT_TRUE(Tweens::IsTweening(&a));
  EXPECT_EQ(Tweens::KillAll(&a), 2);
  EXPECT_FALSE(Tweens::IsTweening(&a));
  EXPECT_TRUE(other.IsActive());
  EXPECT_EQ(TweenManager::Get().PauseById("pulse"), 1);
  EXPECT_FALSE(other.IsPlaying());
  // The other tween with this id was already killed through its target, so one is left. It is
  // found although it is paused, and completing it writes its end value.
  EXPECT_EQ(TweenManager::Get().KillById("pulse", true), 1);
  EXPECT_FLOAT_EQ(v, 1) << "killed with completion";
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTest, ALinkedTweenDiesWithItsObjectAndPausesWhileInactiveIfAsked) {
  GameObject& go = GameObject::Create("Holder");
  float w = 0;
  Tween killed = FloatTween(10, 1).SetLink(go);
  Record(killed);
  Tween held =
      Tweens::To([&] { return w; }, [&](float x) { w = x; }, 10.f, 1.f).SetLink(go, LinkBehaviour::PauseOnDisable);
  // Both tweens are 0.1 s in when the object is switched off, far from their ends, so only the
  // link can make them differ.
  Frames(6);
  go.SetActive(false);
  const float heldAt = w;
  const float runningAt = v;
  Frames(6);
  EXPECT_EQ(w, heldAt);
  EXPECT_FALSE(held.IsPlaying());
  EXPECT_GT(v, runningAt) << "KillOnDestroy keeps running while inactive";
  go.SetActive(true);
  Frames(6);
  EXPECT_GT(w, heldAt);

  Destroy(go);
  Frames(2);
  EXPECT_FALSE(killed.IsActive());
  EXPECT_FALSE(held.IsActive());
  // No "complete" in the log: the end of the object kills the tween without finishing it.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "kill"}));
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweensDuringTheUpdate) {
  float w = 0;
  Tween victim = Tweens::To([&] { return w; }, [&](float x) { w = x; }, 10.f, 1.f);
  Tween self = FloatTween(10, 1);
  Tween chained;
  self.OnUpdate([&] {
        if (v >= 5) {
          Tweens::KillAll(&w);  // not its target: nothing
          victim.Kill();
          self.Kill();
          chained = Tweens::To([&] { return w; }, [&](float x) { w = x; }, -1.f, 1.f);
        }
      })
      .OnComplete([&] { log.push_back("never"); });
  // `v` reaches 5 on the 30th frame, so the callback kills and creates tweens in the very last
  // frame of this call. That is why the new tween has not advanced yet.
  Frames(30);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(victim.IsActive());
  EXPECT_TRUE(log.empty());
  const float w0 = w;
  ASSERT_TRUE(chained.IsActive());
  EXPECT_EQ(chained.Elapsed(), 0) << "made during the tween pass: starts next frame";
  Frames(1);
  EXPECT_LT(w, w0);
}

TEST_F(TweenTest, AFailingSetterKillsOnlyThatTween) {
  LogCapture capture;
  Tween bad = Tweens::To([] { return 0.f; }, [](float) { throw std::runtime_error("setter boom"); }, 1.f, 1.f);
  Tween good = FloatTween(10, 1);
  // The exception is caught and logged inside the update, so it does not leave Frames and the
  // tween made after the failing one still advances.
  Frames(2);
  EXPECT_FALSE(bad.IsActive());
  EXPECT_TRUE(capture.Contains("setter boom"));
  EXPECT_TRUE(good.IsPlaying());
  EXPECT_GT(v, 0);
}

TEST_F(TweenTest, FixedUpdateTweensAdvanceByPhysicsSteps) {
  FloatTween(10, 0.1f).SetUpdate(UpdateType::Fixed);
  Frames(3);  // 0.05 s: two fixed steps of 0.02 s
  // Two steps are 0.04 s of 0.1 s, so 4 of 10. The remaining 0.01 s is not yet a whole step and
  // moves nothing.
  EXPECT_NEAR(v, 4, 1e-4);
}

TEST_F(TweenTest, ValueTypes) {
  int i = 0;
  Vector2 p(0, 0);
  Color c = Color::White();
  Tweens::To([&] { return i; }, [&](int x) { i = x; }, 10, 1.f).SetEase(Ease::Linear);
  Tweens::To([&] { return p; }, [&](Vector2 x) { p = x; }, Vector2(2, -2), 1.f).SetEase(Ease::Linear);
  Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color(1, 0, 0, 1), 1.f).SetEase(Ease::Linear);
  // Runs on the same colour as the tween above. It changes only the alpha, so after a quarter of
  // the time green is 0.75 from the one and alpha is 0.75 from the other.
  Tweens::Fade([&] { return c; }, [&](Color x) { c = x; }, 0.f, 1.f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_EQ(i, 3) << "ints round to nearest (2.5 -> 3)";
  EXPECT_NEAR(p.x, 0.5f, 1e-4);
  EXPECT_NEAR(c.g, 0.75f, 1e-4) << "the colour tween still runs beside the fade";
  EXPECT_NEAR(c.a, 0.75f, 1e-4);
  Frames(45);
  EXPECT_EQ(i, 10);
  EXPECT_EQ(c, Color(1, 0, 0, 0));
}

TEST_F(TweenTest, BadSettingsAreRefusedWithClearErrors) {
  Tween started = FloatTween(1, 1);
  // One frame is enough to start it, which the cases for late settings and nesting rely on.
  Frames(1);
  struct Case {
    const char* name;
    std::function<void()> act;
    // Values out of range give invalid_argument; calls that do not fit the tween's state or kind
    // give logic_error. As invalid_argument derives from logic_error, a true row would accept
    // either.
    bool logicError;  // else invalid_argument
  };
  const Case cases[] = {
      {"negative duration", [&] { FloatTween(1, -1); }, false},
      {"zero loops", [&] { FloatTween(1, 1).SetLoops(0); }, false},
      {"negative delay", [&] { FloatTween(1, 1).SetDelay(-1); }, false},
      {"delay after the start", [&] { started.SetDelay(1); }, true},
      {"settings on an empty handle", [] { Tween().SetEase(Ease::Linear); }, true},
      {"nesting a started tween", [&] { Sequence::Create().Append(started); }, true},
      {"nesting an endless tween", [&] { Sequence::Create().Append(FloatTween(1, 1).SetLoops(-1)); }, false},
      {"nesting twice",
       [&] {
         Tween t = FloatTween(1, 1);
         // The first Append takes the tween into a sequence; the second one has to throw, as a
         // tween can have one parent only.
         Sequence::Create().Append(t);
         Sequence::Create().Append(t);
       },
       true},
      {"incremental sequence", [] { Sequence::Create().SetLoops(2, LoopType::Incremental); }, false},
      {"from on a typing tween", [&] { Tweens::Text([](const std::string&) {}, "x", 1).From(); }, true},
  };
  for (const auto& c : cases) {
    if (c.logicError)
      EXPECT_THROW(c.act(), std::logic_error) << c.name;
    else
      EXPECT_THROW(c.act(), std::invalid_argument) << c.name;
  }
  EXPECT_NO_THROW(Tween().Kill()) << "controls on an empty handle do nothing";
  EXPECT_FALSE(Tween().IsActive());
}
