/*
 * Drives an Animator through hand-built states and clips and checks which events fire, in what
 * order, and where the state machine stands afterwards. Frames(n, seconds) of the engine fixture
 * moves the time on. Listeners set by Record add to the fixture's 'fired' list, which the tests
 * compare as a whole, so an extra or repeated event fails as well as a missing one. A test adds
 * its parameters and states before the transitions that refer to them, because AddTransition
 * refuses unknown names.
 */
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <string>
#include <vector>

using namespace eng;
using testing_support::EngineTest;

namespace {

constexpr double kStep = 1.0 / 64;  // exact in binary, so clip ends fall on frame boundaries

class AnimatorTest : public EngineTest {
 protected:
  // Events in the order in which they arrived, filled by the listeners of Record.
  std::vector<std::string> fired;

  Animator& Make(const std::string& name = "Popup") {
    auto& go = GameObject::Create(name);
    return go.AddComponent<Animator>();
  }
  // Writes the plain name, or 'name:parameter' if the event carries a string. The listeners hold a
  // pointer to the fixture, so the animator must not run after the fixture is gone.
  void Record(Animator& a, const std::vector<std::string>& names) {
    for (const auto& n : names)
      a.AddEventListener(n, [this, n](const AnimationEvent& e) {
        fired.push_back(e.stringParameter.empty() ? n : n + ":" + e.stringParameter);
      });
  }
  // The popup's set-up: "Show" runs into a looping "Idle"; the "Hide" trigger plays "Hide",
  // whose end event tells the popup that it may go.
  Animator& MakePopup() {
    Animator& a = Make();
    a.AddTrigger("Hide");
    a.AddState("Show", AnimationClip("show", 0.25).AddEvent(0.25, "ShowEnd"));
    a.AddState("Idle", AnimationClip("idle", 1.0, true));
    a.AddState("Hide", AnimationClip("hide", 0.2).AddEvent(0.2, "HideAnimDone"));
    // The exit time is a share of the clip, so 1.0 means the end of "Show" at 0.25 s. Without a
    // condition, it is the only thing that triggers the move.
    a.AddTransition({.from = "Show", .to = "Idle", .exitTime = 1.0});
    // Starts from any state, so the popup can be closed during "Show" as well as during "Idle".
    a.AddTransition({.from = Animator::kAnyState, .to = "Hide", .conditions = {AnimatorCondition::If("Hide")}});
    Record(a, {"ShowEnd", "HideAnimDone"});
    return a;
  }
};

// Receives every event of its object's animator, as popups' own behaviours do.
class EventSink : public Component, public AnimationEventReceiver {
 public:
  std::vector<std::string> names;
  void OnAnimationEvent(const AnimationEvent& e) override { names.push_back(e.functionName); }
};

}  // namespace

TEST_F(AnimatorTest, ShowRunsIntoIdleAtItsEndAndTheHideTriggerPlaysHideWithItsEndEventOnce) {
  Animator& a = MakePopup();
  EXPECT_EQ(a.GetCurrentStateName(), "Show") << "the first state is the default";
  // 15/64 s is about 0.234 s, just short of the event and the exit at 0.25 s. The next frame lands
  // on 16/64 = 0.25 exactly, so the event fires and the state changes in that one frame.
  Frames(15, kStep);
  EXPECT_TRUE(a.IsInState("Show"));
  EXPECT_TRUE(fired.empty());
  Frames(1, kStep);  // 0.25 s: the end of "Show"
  EXPECT_EQ(fired, (std::vector<std::string>{"ShowEnd"}));
  EXPECT_TRUE(a.IsInState("Idle"));

  Frames(30, kStep);
  a.SetTrigger("Hide");
  // Setting a trigger only marks it. The transition is taken when the next frame runs.
  EXPECT_TRUE(a.GetTrigger("Hide"));
  Frames(1, kStep);
  EXPECT_TRUE(a.IsInState("Hide"));
  EXPECT_FALSE(a.GetTrigger("Hide")) << "taking the transition uses the trigger up";
  Frames(11, kStep);  // 12/64 s < 0.2 s
  EXPECT_EQ(fired.size(), 1u);
  // The frame that entered "Hide" already counted towards it, so this is 13/64 s, about 0.203 s,
  // and the event at 0.2 s is passed.
  Frames(1, kStep);
  EXPECT_EQ(fired, (std::vector<std::string>{"ShowEnd", "HideAnimDone"}));
  Frames(60, kStep);
  EXPECT_EQ(fired.size(), 2u) << "a non-looping state fires its events once and stays at its end";
  EXPECT_TRUE(a.IsInState("Hide"));
  // The time keeps counting after the end of a clip that does not loop, here to 73/64 s of a 0.2 s
  // clip. A value above 1 therefore tells that the clip has finished.
  EXPECT_GT(a.GetNormalizedTime(), 1.0);
}

TEST_F(AnimatorTest, OneBigFrameFiresEveryPassedEventOnceInTimeOrderAcrossExitsAndLoops) {
  Animator& a = Make();
  a.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);  // so that the frame is not capped at 1/3 s
  a.AddState("Open", AnimationClip("open", 0.1).AddEvent(0.05, "Mid").AddEvent(0.1, "End"));
  a.AddState("Spin", AnimationClip("spin", 0.2, true).AddEvent(0, "Loop").AddEvent(0.15, "Tick"));
  a.AddTransition({.from = "Open", .to = "Spin", .exitTime = 1.0});
  Record(a, {"Mid", "End", "Loop", "Tick"});

  Frames(1, 0.5);  // Open 0..0.1, then Spin 0..0.4 (two loops)
  // "Open" uses 0.1 s and passes its remaining 0.4 s on to "Spin". There "Loop" is due at 0, 0.2
  // and 0.4 and "Tick" at 0.15 and 0.35, which gives this order. The event at time 0 fires on
  // entry and again at each new loop.
  EXPECT_EQ(fired, (std::vector<std::string>{"Mid", "End", "Loop", "Tick", "Loop", "Tick", "Loop"}));
  EXPECT_TRUE(a.IsInState("Spin"));
  // The state time runs on over the loops and does not start again at 0. The comparison is
  // approximate because 0.1 and 0.2 are not exact in binary.
  EXPECT_NEAR(a.GetStateTime(), 0.4, 1e-9);

  fired.clear();
  // The frame before ended right on the loop point at 0.4, where "Loop" fired. It must not fire a
  // second time when the next frame starts from there.
  Frames(1, 0.01);  // 0.41: nothing is due again
  EXPECT_TRUE(fired.empty());
  // Two full loops of 0.2 s and the 0.15 s of "Tick" make 0.55 s.
  Frames(1, 0.15);  // 0.56: "Tick" at 0.55
  EXPECT_EQ(fired, (std::vector<std::string>{"Tick"}));
}

TEST_F(AnimatorTest, TimeScaleStopsNormalAnimatorsButNotUnscaledOnesAndSpeedsMultiply) {
  Animator& scaled = Make("Scaled");
  scaled.AddState("A", AnimationClip("a", 10));
  Animator& unscaled = Make("Unscaled");
  unscaled.AddState("A", AnimationClip("a", 10), /*speed=*/2);
  unscaled.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  unscaled.SetSpeed(1.5);
  Engine().SetTimeScale(0);
  Frames(8, kStep);
  EXPECT_EQ(scaled.GetStateTime(), 0);
  // Eight frames are 0.125 s. The state's speed of 2 and the animator's speed of 1.5 make that
  // 0.375 s, untouched by the time scale of 0.
  EXPECT_DOUBLE_EQ(unscaled.GetStateTime(), 8 * kStep * 2 * 1.5);
}

TEST_F(AnimatorTest, BoolsDriveTransitionsBothWaysAndPlayRestartsOnlyWithATime) {
  Animator& a = Make();
  a.AddBool("Open");
  a.AddState("Closed", AnimationClip("closed", 1, true));
  a.AddState("Opened", AnimationClip("opened", 1, true));
  a.AddTransition({.from = "Closed", .to = "Opened", .conditions = {AnimatorCondition::If("Open")}});
  // The way back needs its own condition. As the bool stays set, "Opened" holds until the bool is
  // cleared.
  a.AddTransition({.from = "Opened", .to = "Closed", .conditions = {AnimatorCondition::IfNot("Open")}});
  a.SetBool("Open", true);
  Frames(1, kStep);
  EXPECT_TRUE(a.IsInState("Opened"));
  EXPECT_TRUE(a.GetBool("Open")) << "bools are not used up";
  Frames(3, kStep);
  EXPECT_TRUE(a.IsInState("Opened"));

  a.Play("Opened");
  // The frame that took the transition and the three after it make 4/64 s, and Play leaves that
  // time alone.
  EXPECT_DOUBLE_EQ(a.GetStateTime(), 4 * kStep) << "playing the current state without a time goes on";
  // The clip is 1 s long, so 0.5 is the same as a share of the clip and in seconds.
  a.Play("Opened", 0.5);
  EXPECT_DOUBLE_EQ(a.GetStateTime(), 0.5);
  EXPECT_THROW(a.Play("Missing"), std::invalid_argument);

  a.SetBool("Open", false);
  Frames(1, kStep);
  EXPECT_TRUE(a.IsInState("Closed"));
}

TEST_F(AnimatorTest, AListenerThatDestroysTheObjectOrChangesStateEndsTheFrameSafely) {
  Animator& a = Make();
  a.AddState("Hide", AnimationClip("hide", 0.1).AddEvent(0.05, "First").AddEvent(0.1, "HideAnimDone"));
  a.AddState("Other", AnimationClip("other", 1).AddEvent(0, "OtherStart"));
  int after = 0;
  // "First" is due at 0.05 s, inside a frame of 0.2 s that would also reach "HideAnimDone" at 0.1
  // s. Changing the state in between must cut off the rest of the old state's events.
  a.AddEventListener("First", [&](const AnimationEvent&) { a.Play("Other"); });
  a.AddEventListener("HideAnimDone", [&](const AnimationEvent&) { ++after; });
  a.AddEventListener("OtherStart", [&](const AnimationEvent&) { DestroyImmediate(a.GetGameObject()); });
  // A Ref turns false once its object is destroyed. After that the plain reference 'a' is
  // dangling, so the end of the test asks only the Ref.
  Ref<Animator> ref(a);

  Frames(1, 0.2);
  EXPECT_EQ(after, 0) << "the old state's later events are dropped once a listener plays another state";
  // "Other" has an event at time 0, but it waits for the next frame, so the object still exists
  // here.
  ASSERT_TRUE(ref);
  EXPECT_TRUE(a.IsInState("Other"));
  Frames(1, kStep);  // "Other" starts: its listener destroys the object mid-dispatch
  EXPECT_FALSE(ref);
  // Further frames show that the engine no longer updates the destroyed animator.
  Frames(2, kStep);
}

TEST_F(AnimatorTest, ReceiversOnTheObjectGetEventsAndReEnablingStartsFromTheDefaultState) {
  Animator& a = Make();
  auto& sink = a.GetGameObject().AddComponent<EventSink>();
  a.AddTrigger("Go");
  a.AddState("Idle", AnimationClip("idle", 1, true));
  a.AddState("Open", AnimationClip("open", 0.5).AddEvent(0.25, "OnOpen", "box"));
  a.AddTransition({.from = "Idle", .to = "Open", .conditions = {AnimatorCondition::If("Go")}});
  a.SetTrigger("Go");
  // 20/64 s is about 0.31 s, past the event at 0.25 s but before the end of the clip, so one call
  // is expected.
  Frames(20, kStep);
  EXPECT_EQ(sink.names, (std::vector<std::string>{"OnOpen"}));

  a.GetGameObject().SetActive(false);
  Frames(2, kStep);
  a.GetGameObject().SetActive(true);
  // Checked before another frame runs: the return to the default state is complete as soon as the
  // object is active again.
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_FALSE(a.GetTrigger("Go"));
}

TEST_F(AnimatorTest, UnknownParametersWarnAndChangeNothing) {
  testing_support::LogCapture log;
  Animator& a = Make("Button");
  a.AddTrigger("Pressed");
  a.AddState("Normal", AnimationClip("n", 1));
  // Misspelt on purpose. Setting an unknown parameter, or one of another type, while the game runs
  // is logged and ignored, whereas a bad definition throws.
  a.SetTrigger("Presed");
  a.SetBool("Pressed", true);
  EXPECT_TRUE(log.Contains("parameter 'Presed' does not exist"));
  EXPECT_TRUE(log.Contains("parameter 'Pressed' is a trigger, not a bool"));
  // The bool set on the trigger's name must not have set the trigger.
  EXPECT_FALSE(a.GetTrigger("Pressed"));
}

TEST_F(AnimatorTest, BadDefinitionsAreRejectedWithTheirName) {
  Animator& a = Make();
  a.AddTrigger("T");
  a.AddFloat("F");
  a.AddState("A", AnimationClip("a", 1));
  a.AddState("B", AnimationClip("b", 1));
  struct Case {
    AnimatorTransition transition;
    const char* named;
  };
  // Each case breaks one rule and gives the text that must appear in the error: unknown states on
  // either side, a transition that nothing would start, an unknown parameter, conditions that do
  // not fit the parameter's type, and an exit time without a definite state to measure it in.
  const std::vector<Case> cases = {
      {{.from = "A", .to = "Nowhere", .exitTime = 1.0}, "Nowhere"},
      {{.from = "Gone", .to = "B", .exitTime = 1.0}, "Gone"},
      {{.from = "A", .to = "B"}, "needs a condition or an exit time"},
      {{.from = "A", .to = "B", .conditions = {AnimatorCondition::If("Missing")}}, "Missing"},
      {{.from = "A", .to = "B", .conditions = {AnimatorCondition::If("F")}}, "'F' is a float"},
      {{.from = "A", .to = "B", .conditions = {AnimatorCondition::IfNot("T")}}, "'T' is a trigger"},
      {{.from = Animator::kAnyState, .to = "B", .exitTime = 1.0}, "cannot have an exit time"},
  };
  for (const auto& c : cases) {
    try {
      a.AddTransition(c.transition);
      ADD_FAILURE() << "accepted a transition that should name " << c.named;
    } catch (const std::invalid_argument& e) {
      // Another kind of exception is not caught here and fails the test.
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
  // Definitions outside transitions are checked too: a state name used twice, an event after the
  // end of its clip, and a loop without length, which would fit into a frame without end.
  EXPECT_THROW(a.AddState("A", AnimationClip("again", 1)), std::invalid_argument);
  EXPECT_THROW(AnimationClip("c", 1).AddEvent(1.5, "Late"), std::invalid_argument);
  EXPECT_THROW(AnimationClip("c", 0, true), std::invalid_argument);
}
