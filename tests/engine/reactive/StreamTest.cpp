/*
 * Pushes values through subjects, operators and collections and compares the log of what came out.
 * A stream carries values until its first completion or error; after that nothing more passes and
 * the subscriptions are let go, which the tests check with HasObservers. Subscriptions also end
 * from the other side, through Dispose, a cancelled token, a destroyed component or a disposed
 * group. Recorder writes the three kinds of signal into one log, so their relative order is tested
 * too.
 */
#include "engine/core/DescribeException.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Observables.h"
#include "engine/reactive/ReactiveCollection.h"
#include "engine/reactive/Subject.h"
#include "tests/support/EngineFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace eng;
using testing_support::EngineTest;

namespace {

class StreamTest : public EngineTest {
 protected:
  std::vector<std::string> log;
  // Values are logged as the name followed by the number, so "g13" further down is subscriber g1
  // receiving 3.
  Observer<int> Recorder(std::string name) {
    return Observer<int>{[this, name](const int& v) { log.push_back(name + std::to_string(v)); },
                         [this, name](std::exception_ptr e) { log.push_back(name + " error " + DescribeException(e)); },
                         [this, name] { log.push_back(name + " done"); }};
  }
};

// An empty component that serves only as an owner to bind subscriptions to.
struct Holder : Component {};

}  // namespace

TEST_F(StreamTest, ASubjectEndsOnceAndLateSubscribersGetTheEnd) {
  Subject<int> s;
  Subscription a = s.Subscribe(Recorder("a"));
  s.OnNext(1);
  s.OnCompleted();
  s.OnNext(2);
  // The first ending stands: an error after the completion reaches nobody, and the late subscriber
  // is told of the completion.
  s.OnError(std::make_exception_ptr(std::runtime_error("ignored")));
  Subscription late = s.Subscribe(Recorder("late"));
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a done", "late done"}));
  EXPECT_FALSE(s.HasObservers());

  log.clear();
  Subject<int> failing;
  Subscription f = failing.Subscribe(Recorder("f"));
  failing.OnError(std::make_exception_ptr(std::runtime_error("boom")));
  Subscription lateF = failing.Subscribe(Recorder("late"));
  EXPECT_EQ(log, (std::vector<std::string>{"f error boom", "late error boom"}));
}

TEST_F(StreamTest, OperatorsFilterMapTakeAndMerge) {
  Subject<int> s;
  Subscription taken = s.Where([](const int& v) { return v % 2 == 1; })
                           .Select([](const int& v) { return v * 10; })
                           .Take(2)
                           .Subscribe(Recorder("take"));
  Subscription whileSmall = s.TakeWhile([](const int& v) { return v < 3; }).Subscribe(Recorder("while"));
  for (int v : {1, 2, 3, 4, 5}) s.OnNext(v);
  // 1 passes both chains. 2 is even, so only the second lets it through. 3 is the second odd value
  // and ends Take right after it is delivered, and it also ends TakeWhile, which does not pass on
  // the value that fails. 4 and 5 find nobody listening.
  EXPECT_EQ(log, (std::vector<std::string>{"take10", "while1", "while2", "take30", "take done", "while done"}));
  EXPECT_FALSE(s.HasObservers()) << "finished operators let go of their source";

  log.clear();
  Subject<int> x, y;
  Subscription merged = x.Merge(y.AsObservable()).Subscribe(Recorder("m"));
  x.OnNext(1);
  y.OnNext(2);
  // One finished source does not end the merged stream; y can still send 3, and the completion
  // comes when y ends as well.
  x.OnCompleted();
  y.OnNext(3);
  EXPECT_EQ(log, (std::vector<std::string>{"m1", "m2", "m3"}));
  y.OnCompleted();
  EXPECT_EQ(log.back(), "m done");

  log.clear();
  Subject<int> z;
  Subscription failing = z.Select([](const int& v) -> int {
                            // The exception does not reach the caller of OnNext. It becomes the
                            // stream's error and ends the subscription, so 3 is not delivered.
                            if (v == 2) throw std::runtime_error("bad value");
                            return v;
                          }).Subscribe(Recorder("sel"));
  z.OnNext(1);
  z.OnNext(2);
  z.OnNext(3);
  EXPECT_EQ(log, (std::vector<std::string>{"sel1", "sel error bad value"}));
  EXPECT_TRUE(failing.IsDisposed());
}

TEST_F(StreamTest, ToTaskGivesTheFirstValueOrCancels) {
  Subject<int> s;
  Task<int> first = s.ToTask();
  s.OnNext(5);
  s.OnNext(6);
  EXPECT_EQ(first.Result(), 5);
  EXPECT_FALSE(s.HasObservers());

  // Declared outside the block so that the task outlives its subject.
  Task<int> orphan;
  {
    Subject<int> gone;
    orphan = gone.ToTask();
  }
  Frames(1);
  EXPECT_TRUE(orphan.IsCanceled()) << "its source is gone: nothing is left waiting (or leaked)";

  Subject<int> t;
  Task<int> endedEarly = t.ToTask();
  t.OnCompleted();
  EXPECT_TRUE(endedEarly.IsCanceled()) << "completed without a value";

  CancellationTokenSource cts;
  Subject<int> u;
  Task<int> canceled = u.ToTask(cts.Token());
  cts.Cancel();
  EXPECT_TRUE(canceled.IsCanceled());
  EXPECT_FALSE(u.HasObservers());
}

TEST_F(StreamTest, AReactiveCollectionAnnouncesItsAdditions) {
  ReactiveCollection<std::string> list;
  std::vector<std::string> added;
  Subscription s = list.ObserveAdd().Subscribe(
      [&](const CollectionAddEvent<std::string>& e) { added.push_back(std::to_string(e.Index) + ":" + e.Value); });
  list.Add("a");
  list.Add("b");
  list.Insert(0, "first");
  // After the insert the list is first, a, b, so this removes a. The removal adds nothing to the
  // observed additions.
  list.RemoveAt(1);
  EXPECT_EQ(added, (std::vector<std::string>{"0:a", "1:b", "0:first"}));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "first");
  EXPECT_EQ(list[1], "b");
  // With two elements left, 5 lies beyond the end, and index 2 in the next check is just past the
  // last element.
  EXPECT_THROW(list.Insert(5, "x"), std::out_of_range);
  EXPECT_THROW(list.RemoveAt(2), std::out_of_range);
}

TEST_F(StreamTest, SubscriptionsBoundToAComponentEndWithIt) {
  Subject<int> s;
  GameObject& go = GameObject::Create("Owner");
  auto& holder = go.AddComponent<Holder>();
  // The subscription is not kept in a variable; the component owns it from here on.
  s.Subscribe(Recorder("bound")).AddTo(holder);
  s.OnNext(1);
  // Destroy takes effect with the frame, hence the Frames call before the next value is sent.
  Destroy(go);
  Frames(1);
  s.OnNext(2);
  EXPECT_EQ(log, (std::vector<std::string>{"bound1"}));
  EXPECT_FALSE(s.HasObservers());

  GameObject& gone = GameObject::Create("Gone");
  auto& goneHolder = gone.AddComponent<Holder>();
  DestroyImmediate(gone);  // its memory lasts until the end of the frame
  s.Subscribe(Recorder("late")).AddTo(goneHolder);
  EXPECT_FALSE(s.HasObservers()) << "bound to a destroyed component: disposed at once";

  CompositeDisposable group;
  s.Subscribe(Recorder("g1")).AddTo(group);
  group.Add(s.Subscribe(Recorder("g2")));
  s.OnNext(3);
  group.Dispose();
  s.OnNext(4);
  // The group is already disposed, so what is added now is disposed immediately and g3 does not
  // see 5.
  group.Add(s.Subscribe(Recorder("g3")));
  s.OnNext(5);
  EXPECT_EQ(log, (std::vector<std::string>{"bound1", "g13", "g23"}));
}

TEST_F(StreamTest, AThrowingSubscriberIsLoggedAndStaysSubscribed) {
  std::vector<std::string> lines;
  auto previous = Log::SetSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
  Subject<int> s;
  int calls = 0;
  // Subscribed ahead of the good one, so the values that one receives prove that the exception did
  // not cut the round short.
  Subscription bad = s.Subscribe([&](const int&) {
    ++calls;
    throw std::runtime_error("handler boom");
  });
  Subscription good = s.Subscribe(Recorder("good"));
  s.OnNext(1);
  s.OnNext(2);
  // The sink refers to a local variable, so the earlier sink is put back before any check can
  // leave the test.
  Log::SetSink(previous);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"good1", "good2"}));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("handler boom"), std::string::npos);
}
