// The engine's teardown: no coroutine outlives what it waits on. The faults these tests catch are
// uses of freed memory, which the sanitizer build reports; the traces say the same in any build.
#include "engine/core/AsyncLock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "tests/support/EngineFixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace eng;

namespace {

// A service with locks by name, as game flows keep them: a flow holds a reference into the map.
struct NamedLocks {
  explicit NamedLocks(Engine&) {}
  std::map<std::string, AsyncLock> byName;
};

// A service that completes a source when it goes.
struct Announcer {
  explicit Announcer(Engine&) {}
  ~Announcer() { gone.TrySetResult(); }
  CompletionSource<void> gone;
  int calls = 0;
};

Task<void> HoldAndWait(std::string name, std::vector<std::string>& trace) {
  AsyncLock& lock = Engine::Get().Service<NamedLocks>().byName[name];
  co_await lock.WaitAsync();
  auto held = lock.HoldUntilExit();
  trace.push_back(name + " held");
  co_await Delay(100.0);
  trace.push_back(name + " done");
}

Task<void> QueueFor(std::string name, std::vector<std::string>& trace) {
  AsyncLock& lock = Engine::Get().Service<NamedLocks>().byName[name];
  co_await lock.WaitAsync();
  auto held = lock.HoldUntilExit();  // reads the lock through the reference into the map
  trace.push_back(name + " taken by the queued flow");
}

Task<void> AfterTheAnnouncer(std::vector<std::string>& trace) {
  Announcer& announcer = Engine::Get().Service<Announcer>();
  Task<void> gone = announcer.gone.GetTask();
  co_await gone;
  ++announcer.calls;
  trace.push_back("resumed after the announcer went");
}

class Watcher : public Component {
 public:
  bool ready = false;
  int* asked = nullptr;
  Task<void> WaitReady() {
    auto isReady = [this] {
      ++*asked;
      return ready;
    };
    co_await WaitUntil(isReady);
  }
  Task<void> WaitReadyThroughRef() {
    auto isReady = [self = Ref<Watcher>(this)] { return self && self->ready; };
    co_await WaitUntil(isReady);
  }
};

}  // namespace

TEST(EngineTeardown, NoCoroutineRunsOnOrTouchesAServiceWhileTheEngineGoes) {
  std::vector<std::string> trace;
  {
    Engine engine(std::make_unique<ManualClock>());
    engine.Service<Announcer>();  // made first: destroyed after the locks
    HoldAndWait("race", trace).Forget();
    QueueFor("race", trace).Forget();
    AfterTheAnnouncer(trace).Forget();
    engine.Frame();
    EXPECT_EQ(engine.Service<NamedLocks>().byName.at("race").WaitingCount(), 1);
  }
  EXPECT_EQ(trace, std::vector<std::string>{"race held"})
      << "the holder, its queued follower and the announcer's listener all went with the engine, none resumed";
}

TEST(EngineTeardown, ASchedulerShutdownDestroysEverySuspendedCoroutineAtOnce) {
  Engine engine(std::make_unique<ManualClock>());
  std::vector<std::string> trace;
  CompletionSource<void> never;
  Task<void> waiting = never.GetTask();
  auto awaitNever = [&trace](Task<void> t) -> Task<void> {
    co_await t;
    trace.push_back("resumed");
  };
  Task<void> a = awaitNever(waiting);
  Task<void> b = HoldAndWait("other", trace);
  engine.Frame();
  engine.GetScheduler().Shutdown();
  EXPECT_TRUE(a.IsCanceled());
  EXPECT_TRUE(b.IsCanceled());
  never.TrySetResult();  // too late: nothing resumes any more
  EXPECT_EQ(trace, std::vector<std::string>{"other held"});
}

class WaitingPredicateTest : public testing_support::EngineTest {};

// The predicate of a coroutine that was cancelled with its component is never asked again: it may
// read the destroyed component.
TEST_F(WaitingPredicateTest, APredicateIsNotAskedOnceItsComponentIsDestroyed) {
  int asked = 0;
  auto& watcher = GameObject::Create("Watcher").AddComponent<Watcher>();
  watcher.asked = &asked;
  Task<void> waiting = watcher.WaitReady();
  Frames(2);
  EXPECT_EQ(asked, 3) << "at once, then once a frame";
  DestroyImmediate(watcher.GetGameObject());
  EXPECT_TRUE(waiting.IsCanceled());
  Frames(3);  // the component's memory is freed at the end of the first of these
  EXPECT_EQ(asked, 3);
}

// A predicate that holds a handle on its component: the component's life block stays with the
// component while the coroutine waits, after the wait, and when the component goes mid-wait.
TEST_F(WaitingPredicateTest, APredicateHoldingAHandleLeavesTheLifeBlockToItsComponent) {
  auto& first = GameObject::Create("First").AddComponent<Watcher>();
  const long alone = first.Life().use_count();
  Task<void> done = first.WaitReadyThroughRef();
  Frames(1);
  first.ready = true;
  Frames(2);
  ASSERT_TRUE(done.IsCompletedSuccessfully());
  EXPECT_EQ(first.Life().use_count(), alone) << "the predicate's copies were let go, each once";

  auto& second = GameObject::Create("Second").AddComponent<Watcher>();
  std::weak_ptr<detail::LifeBlock> life = second.Life();
  Task<void> cut = second.WaitReadyThroughRef();
  Frames(1);
  Destroy(second.GetGameObject());
  Frames(1);
  EXPECT_TRUE(cut.IsCanceled());
  Frames(2);
  EXPECT_TRUE(life.expired()) << "and the block goes once its component and every handle have";
}
