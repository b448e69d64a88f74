/*
 * Exercises an asynchronous lock with one slot, through coroutines that wait, hold and release it.
 * The tests start flows that run up to their first real wait inside the call, then step frames and
 * compare the shared trace with the expected order. Waiters leave the queue by getting the slot,
 * by cancellation or with their destroyed owner, and the slot must be free again at the end of
 * each test.
 */
#include "engine/core/AsyncLock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using namespace eng;
using testing_support::EngineTest;

namespace {

class AsyncLockTest : public EngineTest {
 protected:
  // Takes the lock, holds it for `frames` frames, releases it on every way out.
  Task<void> Hold(AsyncLock& lock, std::string name, int frames, CancellationToken token = {}) {
    co_await lock.WaitAsync(token);
    // The guard is made only after the wait has succeeded: a wait that throws on cancellation
    // never owned the slot, so there must be nothing to release.
    auto held = lock.HoldUntilExit();
    trace.push_back(name + " in");
    co_await DelayFrame(frames);
    trace.push_back(name + " out");
  }
  std::vector<std::string> trace;
};

class Holder : public Component {
 public:
  // A coroutine of a component ends with that component, which lets a test remove a queued waiter
  // by destroying its object.
  Task<void> Take(AsyncLock& lock, bool* entered) {
    co_await lock.WaitAsync();
    *entered = true;
    lock.Release();
  }
};

}  // namespace

TEST_F(AsyncLockTest, OneFlowHoldsTheSlotAndTheOthersFollowInTheOrderTheyAsked) {
  AsyncLock lock;
  auto a = Hold(lock, "a", 2);
  auto b = Hold(lock, "b", 1);
  auto c = Hold(lock, "c", 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"a in"})) << "the first takes the free slot inside the call";
  EXPECT_EQ(lock.CurrentCount(), 0);
  EXPECT_EQ(lock.WaitingCount(), 2);
  ASSERT_TRUE(RunUntil([&] { return a.IsCompleted() && b.IsCompleted() && c.IsCompleted(); }, 1));
  EXPECT_EQ(trace, (std::vector<std::string>{"a in", "a out", "b in", "b out", "c in", "c out"}));
  EXPECT_EQ(lock.CurrentCount(), 1) << "the guard released on the way out";
}

TEST_F(AsyncLockTest, AFailureInsideReleasesAndACancelledWaiterNeverGetsTheSlot) {
  AsyncLock lock;
  auto failing = [&]() -> Task<void> {
    co_await lock.WaitAsync();
    auto held = lock.HoldUntilExit();
    co_await NextFrame();
    throw std::runtime_error("generation broke");
  };
  auto f = failing();
  CancellationTokenSource cts;
  auto canceled = Hold(lock, "canceled", 0, cts.Token());
  auto next = Hold(lock, "next", 0);
  // The failing flow still holds the slot at this point, so the cancelled flow leaves from the
  // middle of the queue and one waiter remains.
  cts.Cancel();
  EXPECT_TRUE(canceled.IsCanceled());
  EXPECT_EQ(lock.WaitingCount(), 1);
  ASSERT_TRUE(RunUntil([&] { return next.IsCompleted(); }, 1));
  EXPECT_THROW(f.Result(), std::runtime_error);
  EXPECT_EQ(trace, (std::vector<std::string>{"next in", "next out"}));
  EXPECT_EQ(lock.CurrentCount(), 1);

  EXPECT_TRUE(lock.TryWait());
  EXPECT_FALSE(lock.TryWait());
  lock.Release();
  EXPECT_THROW(lock.Release(), std::logic_error) << "releasing a free slot is a mistake";
}

TEST_F(AsyncLockTest, AWaiterWhoseOwnerWasDestroyedIsPassedOver) {
  AsyncLock lock;
  ASSERT_TRUE(lock.TryWait());
  bool goneEntered = false, liveEntered = false;
  auto& gone = GameObject::Create("Gone").AddComponent<Holder>();
  auto& live = GameObject::Create("Live").AddComponent<Holder>();
  auto g = gone.Take(lock, &goneEntered);
  auto l = live.Take(lock, &liveEntered);
  DestroyImmediate(gone.GetGameObject());
  // The live waiter resumes inside this call and runs on to its own release, so the count is
  // already back at 1 below.
  lock.Release();
  EXPECT_FALSE(goneEntered);
  EXPECT_TRUE(liveEntered) << "the slot went to the next live waiter at once";
  EXPECT_EQ(lock.CurrentCount(), 1);
}
