/*
 * Steps an engine's frames and clock by hand and checks in which frame a suspended coroutine task
 * resumes, completes or is canceled. A task runs on the calling thread up to its first suspending
 * await, and from there Frames, Advance or RunUntil carry it on. Cancellation is reached by
 * several routes: a destroyed component, a token, and a completion source that goes out of scope.
 * Many coroutines here write to locals of the test by reference, so those locals are declared
 * before the tasks that use them.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ThreadPool.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <thread>

using namespace eng;
using testing_support::EngineTest;

namespace {

class TaskTest : public EngineTest {};

Task<int> AddLater(int a, int b, std::vector<std::string>& trace) {
  trace.push_back("before");
  co_await NextFrame();
  trace.push_back("after");
  co_return a + b;
}

// The pointer must be set before the first frame after Loop starts, because each resumption writes
// through it. The counter lives in the test, so it can still be read after the component is gone.
class Worker : public Component {
 public:
  int* resumed = nullptr;
  std::vector<int>* alive = nullptr;
  // The loop has no exit, so its task can end only by cancellation and not by completing.
  Task<void> Loop() {
    std::vector<int> big(1000, 7);  // a frame local that ASan would catch on a bad resume
    for (;;) {
      co_await NextFrame();
      ++*resumed;
      big[0]++;
    }
  }
};

}  // namespace

TEST_F(TaskTest, StartsEagerlyAndResumesNextFrame) {
  std::vector<std::string> trace;
  Task<int> t = AddLater(2, 3, trace);
  EXPECT_EQ(trace, (std::vector<std::string>{"before"})) << "runs synchronously up to the first await";
  EXPECT_FALSE(t.IsCompleted());
  Frames(1);
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.Result(), 5);
}

TEST_F(TaskTest, NextFrameAwaitedInsideAResumptionWaitsForTheFollowingFrame) {
  int count = 0;
  // Each pass awaits again from inside a resumption. If such an await were served in the same
  // frame, all three passes would run in the first frame and count would jump to 3.
  auto loop = [&]() -> Task<void> {
    for (int i = 0; i < 3; ++i) {
      co_await NextFrame();
      ++count;
    }
  };
  auto t = loop();
  Frames(1);
  EXPECT_EQ(count, 1);
  Frames(1);
  EXPECT_EQ(count, 2);
  // The third frame does the last increment and then runs off the end of the loop, so no fourth
  // frame is needed to complete the task.
  Frames(1);
  EXPECT_TRUE(t.IsCompleted());
}

struct DelayCase {
  TimeKind kind;
  double timeScale;
  double expectDoneAfter;  // seconds of real frames; < 0: never within 3 s
};

class DelayClockTest : public TaskTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayClockTest, OneSecondDelayFinishesOnItsClock) {
  const DelayCase c = GetParam();
  Engine().SetTimeScale(c.timeScale);
  // The lambda is a temporary that is gone after this statement. The kind is therefore a
  // parameter, which is copied into the coroutine frame, and not a capture, which would dangle
  // after the first suspension.
  auto t = [](TimeKind k) -> Task<void> { co_await Delay(1.0, k); }(c.kind);
  const double start = Clock().Now();
  const bool done = RunUntil([&] { return t.IsCompleted(); }, 3.0, 0.01);
  if (c.expectDoneAfter < 0) {
    EXPECT_FALSE(done);
  } else {
    ASSERT_TRUE(done);
    // Completion is seen only at a frame boundary, so it may come up to one 0.01 s step late. For
    // scale 1.35 the delay ends at 1 / 1.35 = 0.741 s and is seen at about 0.75 s. The extra 0.001
    // absorbs rounding.
    EXPECT_NEAR(Clock().Now() - start, c.expectDoneAfter, 0.011);
  }
}

// The scale affects the Scaled clock alone: at 1.35 a game second passes in 0.741 real seconds,
// and at 0 it never passes. The other two kinds take one real second at either scale.
INSTANTIATE_TEST_SUITE_P(
    Clocks, DelayClockTest,
    ::testing::Values(DelayCase{TimeKind::Scaled, 1.0, 1.0}, DelayCase{TimeKind::Scaled, 1.35, 1.0 / 1.35},
                      DelayCase{TimeKind::Scaled, 0.0, -1}, DelayCase{TimeKind::Unscaled, 0.0, 1.0},
                      DelayCase{TimeKind::Unscaled, 1.35, 1.0}, DelayCase{TimeKind::Realtime, 0.0, 1.0},
                      DelayCase{TimeKind::Realtime, 1.35, 1.0}));

TEST_F(TaskTest, RealtimeKeepsRunningWhileNoFramesRun) {
  auto t = []() -> Task<void> { co_await Delay(5.0, TimeKind::Realtime); }();
  auto u = []() -> Task<void> { co_await Delay(5.0, TimeKind::Unscaled); }();
  Frames(1);
  Clock().Advance(10);  // in the background: no frames
  Frames(1);
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_TRUE(u.IsCompleted()) << "the first frame back carries the whole gap as unscaled time";
  Engine().SetTimeScale(1);
  // With no kind given, the delay counts game time. The 10 s gap adds at most a third of a second
  // to it, which is short of the 1 s wanted.
  auto s = []() -> Task<void> { co_await Delay(1.0); }();
  Clock().Advance(10);
  Frames(1);
  EXPECT_FALSE(s.IsCompleted()) << "game time advances by at most a third of a second per frame";
}

TEST_F(TaskTest, WaitUntilIsTestedOncePerFrame) {
  int polls = 0;
  bool flag = false;
  auto waiter = [&]() -> Task<void> {
    // The predicate is a local of the coroutine, so it lives in the coroutine frame and stays
    // valid for as long as the wait is suspended.
    auto raised = [&] {
      ++polls;
      return flag;
    };
    co_await WaitUntil(raised);
  };
  auto t = waiter();  // a capturing coroutine lambda must outlive its task
  EXPECT_EQ(polls, 1) << "tested at once";
  Frames(3);
  // One test at the call plus one in each of three frames makes 4. The next frame makes the fifth,
  // which sees the flag, and after that the predicate is no longer called.
  EXPECT_EQ(polls, 4);
  flag = true;
  Frames(1);
  EXPECT_EQ(polls, 5);
  EXPECT_TRUE(t.IsCompleted());
  Frames(2);
  EXPECT_EQ(polls, 5);
}

TEST_F(TaskTest, CoroutineOfADestroyedComponentNeverResumes) {
  int resumed = 0;
  auto& go = GameObject::Create("W");
  auto& w = go.AddComponent<Worker>();
  w.resumed = &resumed;
  Task<void> loop = w.Loop();
  Frames(2);
  EXPECT_EQ(resumed, 2);
  Destroy(go);
  Frames(1);  // resumes once more, then the object goes at the end of this frame
  EXPECT_EQ(resumed, 3);
  Frames(5);
  EXPECT_EQ(resumed, 3);
  EXPECT_TRUE(loop.IsCanceled());
}

TEST_F(TaskTest, AwaiterOfADestroyedOwnersTaskSeesCancellation) {
  int resumed = 0;
  auto& go = GameObject::Create("W");
  auto& w = go.AddComponent<Worker>();
  w.resumed = &resumed;
  bool canceled = false;
  // The inner task is taken by value, so the waiting coroutine's own frame holds it for the whole
  // wait.
  auto awaitInner = [&](Task<void> inner) -> Task<void> {
    try {
      co_await inner;
    } catch (const OperationCanceled&) {
      canceled = true;
    }
  };
  auto outer = awaitInner(w.Loop());
  // No frame runs between this call and the checks, so the cancellation has to reach the awaiter
  // and run its catch block before the call returns.
  DestroyImmediate(go);
  EXPECT_TRUE(canceled);
  // The awaiter swallowed the exception, so its own task ends normally. Cancellation spreads
  // outward only where it is not caught.
  EXPECT_TRUE(outer.IsCompletedSuccessfully());
}

TEST_F(TaskTest, TokenCancelsADelay) {
  CancellationTokenSource cts;
  auto t = [](CancellationToken token) -> Task<void> { co_await Delay(10.0, token); }(cts.Token());
  Frames(2);
  // The task is canceled within this call, without waiting for a frame.
  cts.Cancel();
  EXPECT_TRUE(t.IsCanceled());
  EXPECT_THROW(t.Result(), OperationCanceled);

  CancellationTokenSource after;
  after.CancelAfter(0.5, TimeKind::Scaled);
  auto u = [](CancellationToken token) -> Task<void> {
    auto never = [] { return false; };
    co_await WaitUntil(never, token);
  }(after.Token());
  // 0.4 s is still short of the 0.5 s limit, and the next step brings the total to 0.6 s, past it.
  Advance(0.4);
  EXPECT_FALSE(u.IsCompleted());
  Advance(0.2);
  EXPECT_TRUE(u.IsCanceled());
}

TEST_F(TaskTest, DestroyTokenFiresWithTheComponent) {
  auto& go = GameObject::Create("A");
  auto& t = go.AddComponent<Transform>();  // replaces the transform; any component works
  (void)t;
  struct Plain : Component {};
  auto& c = go.AddComponent<Plain>();
  auto token = c.DestroyToken();
  auto waiting = [](CancellationToken tok) -> Task<void> { co_await Delay(100.0, tok); }(token);
  Destroy(go);
  // Destroy takes effect at the end of a frame, so the token has not necessarily fired until one
  // has run. The token held here is still readable after its component is gone.
  Frames(1);
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_TRUE(waiting.IsCanceled());
}

TEST_F(TaskTest, CompletionSourceKeepsTheFirstResult) {
  CompletionSource<int> source;
  // The co_await binds tighter than the multiplication, so this doubles the awaited value: 21
  // gives 42.
  auto t = [](Task<int> inner) -> Task<int> { co_return co_await inner * 2; }(source.GetTask());
  EXPECT_TRUE(source.TrySetResult(21));
  // Once a result is set, later attempts report false and change nothing, whether they carry a
  // value or a cancellation.
  EXPECT_FALSE(source.TrySetResult(5));
  EXPECT_FALSE(source.TrySetCanceled());
  EXPECT_EQ(t.Result(), 42);
}

TEST_F(TaskTest, AbandonedCompletionSourceCancelsItsAwaiter) {
  Task<int> t;
  {
    CompletionSource<int> source;
    t = [](Task<int> inner) -> Task<int> { co_return co_await inner; }(source.GetTask());
  }
  // Leaving the scope destroys the source, but its awaiter hears of it in the next frame and not
  // inside the destructor.
  EXPECT_FALSE(t.IsCompleted());
  Frames(1);
  EXPECT_TRUE(t.IsCanceled());
}

TEST_F(TaskTest, ExceptionsTravelToTheAwaiter) {
  auto failing = []() -> Task<int> {
    co_await NextFrame();
    throw std::runtime_error("bad table");
  };
  std::string caught;
  auto catcher = [&]() -> Task<void> {
    try {
      // The throw happens a frame later, after failing() has returned its task. The task stores
      // the exception, and this await throws it again inside the try block.
      co_await failing();
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
  };
  auto outer = catcher();
  Frames(1);
  EXPECT_EQ(caught, "bad table");
  EXPECT_TRUE(outer.IsCompletedSuccessfully());
}

TEST_F(TaskTest, ForgetLogsAFailureButNotACancellation) {
  testing_support::LogCapture capture;
  []() -> Task<void> {
    co_await NextFrame();
    throw std::runtime_error("lost flow");
  }()
              .Forget();
  CancellationTokenSource cts;
  [](CancellationToken t) -> Task<void> { co_await Delay(5.0, t); }(cts.Token()).Forget();
  cts.Cancel();
  Frames(1);
  // Two forgotten tasks have ended by now, one by an exception and one by cancellation, and the
  // single line belongs to the first.
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_NE(capture.lines[0].text.find("lost flow"), std::string::npos);
}

TEST_F(TaskTest, WorkerHopResumesOnTheMainThread) {
  const auto mainId = std::this_thread::get_id();
  std::thread::id workerId, resumedId;
  auto hop = [&]() -> Task<int> {
    auto work = [&] {
      workerId = std::this_thread::get_id();
      return 41;
    };
    int v = co_await RunOnWorker(work);
    resumedId = std::this_thread::get_id();
    co_return v + 1;
  };
  auto t = hop();
  ASSERT_TRUE(RunUntil([&] {
    // Waiting for the pool first means that the job's result is ready when the next frame runs.
    // Without it the loop could use up its simulated time before the real thread has finished.
    Engine().Workers().WaitIdle();
    return t.IsCompleted();
  }));
  EXPECT_EQ(t.Result(), 42);
  EXPECT_NE(workerId, mainId);
  EXPECT_EQ(resumedId, mainId);

  auto failing = []() -> Task<void> {
    // An exception on the worker thread is carried back into the awaiting task and comes out of
    // Result on the main thread.
    auto work = [] { throw std::runtime_error("disk full"); };
    co_await RunOnWorker(work);
  }();
  ASSERT_TRUE(RunUntil([&] {
    Engine().Workers().WaitIdle();
    return failing.IsCompleted();
  }));
  EXPECT_THROW(failing.Result(), std::runtime_error);
}

TEST_F(TaskTest, WhenAllAndWhenAny) {
  auto after = [](double s, int v) -> Task<int> {
    co_await Delay(s);
    co_return v;
  };
  auto all = WhenAll(std::vector<Task<int>>{after(0.3, 1), after(0.1, 2)});
  auto any = WhenAny(std::vector<Task<int>>{after(0.3, 1), after(0.1, 2)});
  Advance(0.15);
  ASSERT_TRUE(any.IsCompleted());
  // The result is an index into the vector and not a task's value: the 0.1 s task sits at index 1,
  // while it returns 2.
  EXPECT_EQ(any.Result(), 1);
  EXPECT_FALSE(all.IsCompleted());
  Advance(0.2);
  ASSERT_TRUE(all.IsCompleted());
  // Results keep the order of the input, not of completion: the task that returns 2 finished first
  // but stays second.
  EXPECT_EQ(all.Result(), (std::vector<int>{1, 2}));
}

TEST_F(TaskTest, PendingCoroutinesAreFreedWhenTheEngineStops) {
  // Leaves suspended frames behind on purpose: LeakSanitizer fails the run if they leak.
  []() -> Task<void> { co_await Delay(100.0); }().Forget();
  CompletionSource<int> never;
  [](Task<int> t) -> Task<void> { co_await t; }(never.GetTask()).Forget();
  Frames(1);
}

TEST_F(TaskTest, CallerInfoNamesTheMember) {
  struct Q {
    // A default argument is evaluated where the function is called, so the caller's name is
    // captured and not Here. GoogleTest puts the body of a TEST_F into a method called TestBody.
    static CallerInfo Here(CallerInfo c = CallerInfo::From()) { return c; }
  };
  auto info = Q::Here();
  EXPECT_EQ(info.member, "TestBody");
  EXPECT_GT(info.line, 0);
}
