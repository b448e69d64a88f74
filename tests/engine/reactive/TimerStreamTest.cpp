/*
 * Runs timed streams on the fixture's simulated frames, where 60 default frames make one second.
 * Time moves only through Frames and Advance, so a test can stop one frame before a tick is due
 * and check that nothing has come yet. Timer callbacks log the tick's number, counted from 0,
 * which shows skipped ticks as well as the order between streams. Component-driven tests subscribe
 * from inside Update, to cover streams made in the middle of a frame.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reactive/Observables.h"
#include "engine/reactive/Subject.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using namespace eng;
using testing_support::EngineTest;

namespace {

class TimerStreamTest : public EngineTest {
 protected:
  std::vector<std::string> log;
  std::function<void(const long&)> Ticks(std::string name) {
    return [this, name](long t) { log.push_back(name + std::to_string(t)); };
  }
};

// Runs a test's callback from within Update and passes itself along, so a stream can be created in
// mid-frame and bound to this component.
struct Subscriber : Component {
  std::function<void(Subscriber&)> onUpdate;
  void Update() override {
    if (auto f = std::move(onUpdate)) f(*this);
  }
};

}  // namespace

TEST_F(TimerStreamTest, AnIntervalTicksOnePeriodAfterSubscribingInSubscriptionOrder) {
  Subscription a = Observables::Interval(1).Subscribe(Ticks("a"));
  Subscription b = Observables::Interval(1).Subscribe(Ticks("b"));
  Frames(59);
  EXPECT_TRUE(log.empty());
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0"}));
  Frames(60);
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0", "a1", "b1"}));
  a.Dispose();
  Frames(60);
  EXPECT_EQ(log.back(), "b2");
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(TimerStreamTest, IntervalsFollowTheirClock) {
  struct Case {
    TimeKind kind;
    double timeScale;
    size_t ticksIn2Seconds;
  };
  // Two seconds at scale 0.5 are one second of scaled time, hence one tick. Scale 0 stops the
  // Scaled clock only.
  for (const Case& c : {Case{TimeKind::Scaled, 1, 2}, Case{TimeKind::Scaled, 0, 0}, Case{TimeKind::Unscaled, 0, 2},
                        Case{TimeKind::Realtime, 0, 2}, Case{TimeKind::Scaled, 0.5, 1}}) {
    log.clear();
    Engine().SetTimeScale(c.timeScale);
    // The interval ends with s at the close of the loop body. Otherwise the Unscaled one would go
    // on ticking in the Realtime case and double its count.
    Subscription s = Observables::Interval(1, c.kind).Subscribe(Ticks("t"));
    Advance(2);
    EXPECT_EQ(log.size(), c.ticksIn2Seconds) << "kind " << static_cast<int>(c.kind) << " at scale " << c.timeScale;
  }
}

TEST_F(TimerStreamTest, ALongFrameDeliversEveryDueTickInTimeOrder) {
  Subscription a = Observables::Interval(0.5, TimeKind::Unscaled).Subscribe(Ticks("a"));
  Subscription b = Observables::Interval(0.75, TimeKind::Unscaled).Subscribe(Ticks("b"));
  // In these 1.6 s a is due at 0.5, 1.0 and 1.5 and b at 0.75 and 1.5. At the tie, the stream
  // subscribed first goes first.
  Frames(1, 1.6);
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0", "a1", "a2", "b1"}));

  // An hour in the background: the overdue ticks of each stream collapse into one.
  log.clear();
  Frames(1, 3600);
  // The numbering counts the skipped ticks. At 3601.6 s, a has had 7203 due times and b 4802, so
  // counted from 0 the last ones are 7202 and 4801.
  EXPECT_EQ(log, (std::vector<std::string>{"a7202", "b4801"}));
}

TEST_F(TimerStreamTest, TimersFireAfterTheirDueTimeAndNeverInTheSubscribingFrame) {
  bool done = false;
  Subscription once = Observables::Timer(0.5).Subscribe(Ticks("once"), [&] { done = true; });
  // The first tick comes after 0.25 s and later ones every 0.5 s, so within these 45 frames it
  // ticks at frames 15 and 45.
  Subscription repeat = Observables::Timer(0.25, 0.5).Subscribe(Ticks("rep"));
  Frames(15);
  EXPECT_EQ(log, (std::vector<std::string>{"rep0"}));
  Frames(15);
  EXPECT_EQ(log, (std::vector<std::string>{"rep0", "once0"}));
  EXPECT_TRUE(done);
  Frames(15);
  EXPECT_EQ(log.back(), "rep1");

  Subscription immediate;
  GameObject::Create("S").AddComponent<Subscriber>().onUpdate = [&](Subscriber&) {
    // Already due when it is made, yet it must wait for the following frame.
    immediate = Observables::Timer(0).Subscribe(Ticks("zero"));
  };
  log.clear();
  Frames(1);
  EXPECT_TRUE(log.empty()) << "not in the frame it was made";
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"zero0"}));
}

TEST_F(TimerStreamTest, ACountDownStreamFromATimer) {
  // Emits 3 at once (next frame), then 2 and 1 a second apart, and completes instead of 0.
  const float count = 3;
  bool completed = false;
  std::vector<float> values;
  Subscription s = Observables::Timer(0, 1)
                       .Select([count](const long& i) { return count - static_cast<float>(i); })
                       .TakeWhile([](const float& v) { return v > 0; })
                       .Subscribe([&](const float& v) { values.push_back(v); }, [&] { completed = true; });
  Frames(1);
  EXPECT_EQ(values, (std::vector<float>{3}));
  Advance(2);
  EXPECT_EQ(values, (std::vector<float>{3, 2, 1}));
  EXPECT_FALSE(completed);
  // At three seconds the tick number 3 maps to 0, which fails the condition and completes the
  // stream without being passed on.
  Advance(1);
  EXPECT_TRUE(completed);
}

TEST_F(TimerStreamTest, ThrottleLetsTheLastValueOfABurstThroughAfterAQuietPeriod) {
  Subject<int> s;
  std::vector<int> quiet, first;
  Subscription a = s.Throttle(0.1).Subscribe([&](const int& v) { quiet.push_back(v); });
  // The opposite of Throttle: the first value passes at once and the following ones are dropped
  // for 0.5 s.
  Subscription b = s.ThrottleFirst(0.5).Subscribe([&](const int& v) { first.push_back(v); });
  for (int v = 1; v <= 3; ++v) {
    s.OnNext(v);
    Frames(1);
  }
  // The loop already ran one frame after the last value. These four make it five, or 0.083 s, and
  // the sixth reaches the quiet period of 0.1 s.
  Frames(4);
  EXPECT_TRUE(quiet.empty()) << "0.083 s after the last value";
  Frames(1);
  EXPECT_EQ(quiet, (std::vector<int>{3}));
  EXPECT_EQ(first, (std::vector<int>{1}));
  Advance(0.5);
  s.OnNext(4);
  EXPECT_EQ(first, (std::vector<int>{1, 4}));
  // Replaces 4, which was still waiting in the Throttle, so the completion lets only 5 through.
  s.OnNext(5);
  s.OnCompleted();
  EXPECT_EQ(quiet, (std::vector<int>{3, 5})) << "a pending value passes when the stream completes";
}

TEST_F(TimerStreamTest, AnIntervalBoundToAComponentStopsWithIt) {
  GameObject& go = GameObject::Create("Hud");
  go.AddComponent<Subscriber>().onUpdate = [&](Subscriber& self) {
    Observables::Interval(0.5).Subscribe(Ticks("hud")).AddTo(self);
  };
  Advance(1.1);
  EXPECT_EQ(log, (std::vector<std::string>{"hud0", "hud1"}));
  Destroy(go);
  Advance(2);
  EXPECT_EQ(log.size(), 2u);
  // Refused when the stream is made, before anyone subscribes.
  EXPECT_THROW(Observables::Interval(0), std::invalid_argument);
  EXPECT_THROW(Observables::Timer(-1), std::invalid_argument);
}
