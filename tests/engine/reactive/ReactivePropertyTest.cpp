/*
 * Observes a property that hands a subscriber its current value inside Subscribe and later changes
 * inside SetValue. Handlers write their name and the value to the fixture's log, so one comparison
 * covers which values arrived, how often and in what order across subscribers. Several tests
 * change subscriptions or the value from within a running handler, where that order is least
 * obvious. The last ones cover the end of a property and what it does to subscribers and waiting
 * tasks.
 */
#include "engine/reactive/ReactiveProperty.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <string>
#include <vector>

using namespace eng;
using testing_support::EngineTest;

namespace {
class ReactivePropertyTest : public EngineTest {
 protected:
  std::vector<std::string> log;
  // The returned function keeps its own copy of the name but writes through this, so it may be
  // called only while the fixture lives.
  std::function<void(const int&)> Logger(std::string name) {
    return [this, name](int v) { log.push_back(name + std::to_string(v)); };
  }
};
}  // namespace

TEST_F(ReactivePropertyTest, ASubscriberGetsTheCurrentValueThenEveryChange) {
  ReactiveProperty<int> p(3);
  Subscription s = p.Subscribe(Logger("v"));
  EXPECT_EQ(log, (std::vector<std::string>{"v3"}));
  p.SetValue(3);
  EXPECT_EQ(log.size(), 1u) << "an equal value is not announced";
  p.SetValue(4);
  p.SetValueAndForceNotify(4);
  EXPECT_EQ(log, (std::vector<std::string>{"v3", "v4", "v4"}));
  EXPECT_TRUE(p.HasObservers());
  s.Dispose();
  p.SetValue(5);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_FALSE(p.HasObservers());
  EXPECT_EQ(p.Value(), 5);
}

TEST_F(ReactivePropertyTest, UnsubscribingDuringANotificationIsSafe) {
  ReactiveProperty<int> p(0);
  // Declared first because the handler refers to both. It already runs inside Subscribe with 0,
  // before either is assigned, and the check for 1 keeps it from touching them then.
  Subscription a, b;
  a = p.Subscribe([&](int v) {
    log.push_back("a" + std::to_string(v));
    if (v == 1) {
      a.Dispose();  // itself, while it runs
      b.Dispose();  // one not reached yet
    }
  });
  b = p.Subscribe(Logger("b"));
  p.SetValue(1);
  p.SetValue(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0", "a1"}));
}

TEST_F(ReactivePropertyTest, ASubscriberAddedDuringANotificationGetsTheCurrentValueOnce) {
  ReactiveProperty<int> p(0);
  Subscription late;
  Subscription a = p.Subscribe([&](int v) {
    log.push_back("a" + std::to_string(v));
    // An empty Subscription counts as disposed, so this subscribes once. Subscribe itself delivers
    // 1, and the round still running must not deliver it again.
    if (v == 1 && late.IsDisposed()) late = p.Subscribe(Logger("late"));
  });
  p.SetValue(1);
  p.SetValue(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1", "late1", "a2", "late2"}));
}

TEST_F(ReactivePropertyTest, AChangeMadeDuringANotificationIsTheLastValueEveryoneSees) {
  ReactiveProperty<int> p(0);
  Subscription a = p.Subscribe([&](int v) {
    log.push_back("a" + std::to_string(v));
    // The value changes while b has yet to hear of 1, so b is passed over for 1 and gets only 2.
    if (v == 1) p.SetValue(2);
  });
  Subscription b = p.Subscribe(Logger("b"));
  p.SetValue(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0", "a1", "a2", "b2"})) << "b never sees 1 after 2";
}

TEST_F(ReactivePropertyTest, DisposeEndsTheStreamAndTheReadOnlyViewFollows) {
  ReactiveProperty<std::string> p("x");
  ReadOnlyReactiveProperty<std::string> view = p;
  std::vector<std::string> seen;
  bool completed = false;
  Subscription s = view.Subscribe([&](const std::string& v) { seen.push_back(v); }, [&] { completed = true; });
  p.SetValue("y");
  EXPECT_EQ(view.Value(), "y");
  p.Dispose();
  EXPECT_TRUE(completed);
  EXPECT_TRUE(s.IsDisposed()) << "a stream that ends disposes its subscriptions";
  p.SetValue("z");
  EXPECT_EQ(seen, (std::vector<std::string>{"x", "y"}));
  bool lateCompleted = false;
  // The property has ended, so a new subscriber gets the completion at once and no value.
  Subscription late = view.Subscribe([&](const std::string&) { FAIL(); }, [&] { lateCompleted = true; });
  EXPECT_TRUE(lateCompleted);
}

TEST_F(ReactivePropertyTest, AnAwaitedValueOfADestroyedPropertyIsCanceled) {
  auto p = std::make_unique<ReactiveProperty<int>>(1);
  // The current value 1 does not pass the filter, so this task waits for 7, while the unfiltered
  // one below is complete as soon as it is made.
  Task<int> big = p->Where([](const int& v) { return v > 5; }).ToTask();
  Task<int> first = p->ToTask();
  EXPECT_EQ(first.Result(), 1) << "the current value is the first value";
  p->SetValue(7);
  EXPECT_EQ(big.Result(), 7);
  Task<int> never = p->Where([](const int& v) { return v > 100; }).ToTask();
  p.reset();
  Frames(1);
  EXPECT_TRUE(never.IsCanceled()) << "the source is gone: nothing is left waiting (or leaked)";
}
