/*
 * Tests the queue behind Q, which runs asynchronous actions one after another and blocks touches
 * while a blocking one runs. Most tests enqueue actions that wait on a gate, open the gates in a
 * chosen order, step frames and compare the journal of starts and ends. That makes visible which
 * action holds the queue at any moment. The returned tasks show what each caller learns: success,
 * failure or cancellation.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "game/ui/Q.h"
#include "tests/game/ui/UiFrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::Task;

class ActionQueueTest : public ui_test::GameUiTest {
 protected:
  // An action that logs its start and end and waits until its gate opens.
  struct Gate {
    eng::CompletionSource<void> open;
  };
  ActionQueueManager::AsyncAction Gated(std::string name, std::shared_ptr<Gate> gate) {
    return [this, name, gate]() { return GatedBody(this, name, gate); };
  }
  // A static coroutine with value parameters, because parameters are copied into the coroutine's
  // frame. A coroutine lambda would read its captures from the closure object, which may be gone
  // once the body resumes after the co_await.
  static Task<void> GatedBody(ActionQueueTest* self, std::string name, std::shared_ptr<Gate> gate) {
    self->journal.push_back(name + " start");
    co_await gate->open.GetTask();
    self->journal.push_back(name + " end");
  }
  bool Blocked() { return Q::Manager().IsTouchBlockingShown(); }

  std::vector<std::string> journal;
};

TEST_F(ActionQueueTest, RunsOneAtATimeInArrivalOrder) {
  auto a = std::make_shared<Gate>(), b = std::make_shared<Gate>(), c = std::make_shared<Gate>();
  Task<void> ta = Q::Run(Gated("a", a));
  // The first action starts inside the call.
  ASSERT_EQ(journal, (std::vector<std::string>{"a start"}));
  Task<void> tb = Q::Run(Gated("b", b));
  Task<void> tc = Q::RunNoBlock(Gated("c", c));
  // Counts the waiting entries b and c; the running a is not included.
  EXPECT_EQ(Q::Count(), 2);
  EXPECT_TRUE(Q::IsExecuting());
  // An entry is named after the calling function and the line of its Q::Run call. The 7 is the
  // distance from here up to a's call, so it must change if lines are added or removed in between.
  EXPECT_EQ(Q::CurrentActionName(), "TestBody:L" + std::to_string(__LINE__ - 7));
  b->open.TrySetResult();  // b may not finish before it has started
  Frames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a start"}));
  a->open.TrySetResult();
  // One frame is enough for a to end, for b to run straight through its already open gate, and for
  // c to start.
  Frames(1);
  EXPECT_FALSE(Q::IsEmpty());  // c runs
  c->open.TrySetResult();
  Frames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a start", "a end", "b start", "b end", "c start", "c end"}));
  EXPECT_TRUE(ta.IsCompletedSuccessfully() && tb.IsCompletedSuccessfully() && tc.IsCompletedSuccessfully());
  EXPECT_TRUE(Q::IsEmpty());
  EXPECT_EQ(Q::Count(), 0);
  EXPECT_FALSE(Q::CurrentActionName().has_value());
}

// Touch blocking belongs to the running action, not to the queue: it is released between entries
// and taken again only if the next one asks for it.
TEST_F(ActionQueueTest, BlocksTouchesOnlyWhileABlockingActionRuns) {
  auto a = std::make_shared<Gate>(), b = std::make_shared<Gate>();
  Q::Run(Gated("a", a)).Forget();
  Q::RunNoBlock(Gated("b", b)).Forget();
  ASSERT_NE(Q::Manager().BlockingCanvasObject(), nullptr);
  EXPECT_EQ(Q::Manager().BlockingCanvasObject()->Name(), "ActionQueueBlockingCanvas");
  EXPECT_TRUE(Blocked());
  EXPECT_EQ(Q::Manager().TouchBlockingDepth(), 1);
  a->open.TrySetResult();
  Frames(1);
  ASSERT_EQ(journal.back(), "b start");
  EXPECT_FALSE(Blocked());  // lifted before the non-blocking one started
  EXPECT_EQ(Q::Manager().TouchBlockingDepth(), 0);
  b->open.TrySetResult();
  Frames(1);
  EXPECT_TRUE(Q::IsEmpty());
}

// An exception must neither stop the queue nor leave touches blocked. Run hands it to the caller
// through the task; Fire returns nothing to wait on, so the log is where it shows.
TEST_F(ActionQueueTest, FailuresReachRunCallersButNotFireCallersAndTheQueueGoesOn) {
  ui_test::LogCapture log;
  Task<void> failing = Q::Run([]() -> Task<void> {
    co_await eng::NextFrame();
    throw std::runtime_error("boom");
  });
  // Has to stay at this distance from the Q::Run call above, whose line number becomes part of the
  // logged name.
  const int failingLine = __LINE__ - 4;
  Q::Fire([]() -> Task<void> {
    throw std::runtime_error("fired boom");
    // Never reached, but it makes the lambda a coroutine, so the exception ends up in the task
    // instead of leaving the call directly.
    co_return;
  });
  bool lastRan = false;
  Task<void> last = Q::Run([&lastRan] { lastRan = true; });
  Frames(3);
  ASSERT_TRUE(failing.IsFaulted());
  EXPECT_THROW(failing.Result(), std::runtime_error);
  EXPECT_TRUE(log.HasError("[ActionQueue] Error executing TestBody:L" + std::to_string(failingLine) + ": boom"));
  EXPECT_TRUE(log.HasError("fired boom"));
  EXPECT_EQ(log.Count("fired boom"), 1);  // logged once, by the queue
  EXPECT_FALSE(Blocked());
  EXPECT_TRUE(lastRan);
  Frames(1);
  EXPECT_TRUE(last.IsCompletedSuccessfully());
}

// The function runs inside Q::Run itself, yet its entry completes a frame later, so the queue is
// not empty right after the call.
TEST_F(ActionQueueTest, PlainFunctionHoldsTheQueueUntilTheNextFrame) {
  int calls = 0;
  Task<void> plain = Q::Run([&calls] { ++calls; }, false);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(plain.IsCompleted());
  EXPECT_FALSE(Q::IsEmpty());
  Frames(1);
  EXPECT_TRUE(plain.IsCompletedSuccessfully());
  EXPECT_TRUE(Q::IsEmpty());
}

// After a scene change the running action cannot be stopped, so the queue lets go of it: waiting
// entries are cancelled, blocking is lifted and new entries need not wait.
TEST_F(ActionQueueTest, SceneLoadCancelsWaitingEntriesAndDetachesTheRunningOne) {
  Engine().RegisterScene("Next", [](eng::Scene&) {});
  auto old = std::make_shared<Gate>(), w1 = std::make_shared<Gate>(), w2 = std::make_shared<Gate>();
  Task<void> running = Q::Run(Gated("old", old));
  Task<void> waiting1 = Q::Run(Gated("w1", w1));
  Task<void> waiting2 = Q::RunNoBlock(Gated("w2", w2));
  ASSERT_TRUE(Blocked());
  Engine().LoadScene("Next");
  Frames(1);
  EXPECT_TRUE(waiting1.IsCanceled());
  EXPECT_TRUE(waiting2.IsCanceled());
  EXPECT_FALSE(Blocked());
  EXPECT_TRUE(Q::IsEmpty());
  EXPECT_FALSE(running.IsCompleted());

  // The new scene's entry starts at once, with its own blocking.
  auto fresh = std::make_shared<Gate>();
  Task<void> next = Q::Run(Gated("new", fresh));
  EXPECT_EQ(journal.back(), "new start");
  EXPECT_TRUE(Blocked());
  // The old action ends: its caller completes, the new run and the overlay are left alone.
  old->open.TrySetResult();
  Frames(1);
  EXPECT_TRUE(running.IsCompletedSuccessfully());
  EXPECT_TRUE(Blocked());
  // Still 1: the old action's end must not release the blocking that the new entry holds.
  EXPECT_EQ(Q::Manager().TouchBlockingDepth(), 1);
  EXPECT_TRUE(Q::IsExecuting());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "w1 start"), 0);
  fresh->open.TrySetResult();
  Frames(1);
  EXPECT_TRUE(next.IsCompletedSuccessfully());
  EXPECT_FALSE(Blocked());
}

// The running action keeps going and its caller gets a normal completion. Entry b is cancelled
// without starting, so its gate is never opened.
TEST_F(ActionQueueTest, ClearCancelsOnlyWaitingEntries) {
  auto a = std::make_shared<Gate>(), b = std::make_shared<Gate>();
  Task<void> ta = Q::Run(Gated("a", a));
  Task<void> tb = Q::Run(Gated("b", b));
  Q::Clear();
  EXPECT_TRUE(tb.IsCanceled());
  a->open.TrySetResult();
  Frames(1);
  EXPECT_TRUE(ta.IsCompletedSuccessfully());
  EXPECT_TRUE(Q::IsEmpty());
  EXPECT_FALSE(Blocked());
}

TEST_F(ActionQueueTest, EntryNames) {
  EXPECT_EQ(ActionQueueExtensions::EntryName({"ShowDialogue", 468}), "ShowDialogue:L468");
  auto gate = std::make_shared<Gate>();
  // Enqueued at the manager without a call site, so there is no function or line to build a name
  // from and the fixed name is used.
  Task<void> t = Q::Manager().EnqueueAsync(Gated("x", gate));
  EXPECT_EQ(Q::CurrentActionName(), "UnnamedAction");
  gate->open.TrySetResult();
  Frames(1);
  EXPECT_TRUE(t.IsCompletedSuccessfully());
}

}  // namespace
