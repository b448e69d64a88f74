// Simulated time: frames of exactly 1/60 s that never wait on the wall clock, a device clock that
// follows them, and worker results taken in a frame that does not depend on the machine's speed.
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ThreadPool.h"
#include "engine/time/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using eng::DateTime;
using eng::DateTimeKind;
using eng::Engine;
using eng::SimulatedClock;

const DateTime kStart(2026, 12, 26, 9, 0, 0, DateTimeKind::Utc);

TEST(SimulatedClockTest, EveryFrameAdvancesTheClocksAndTheDeviceClockBySixtiethsOfASecond) {
  Engine engine(std::make_unique<SimulatedClock>(kStart.Ticks()));
  EXPECT_EQ(DateTime::UtcNowFromSystem(), kStart);
  // Two simulated minutes run at once: nothing waits for the wall clock.
  const auto wallStart = std::chrono::steady_clock::now();
  engine.Run([&] { return engine.FrameCount() < 60 * 120; });
  EXPECT_LT(std::chrono::steady_clock::now() - wallStart, std::chrono::seconds(60));
  EXPECT_EQ(engine.UnscaledDeltaTime(), 1.0 / 60);
  EXPECT_EQ(engine.DeltaTime(), 1.0 / 60);
  EXPECT_NEAR(engine.Time(), 120.0, 1e-6);
  EXPECT_NEAR(engine.UnscaledTime(), 120.0, 1e-6);
  EXPECT_NEAR(engine.RealtimeSinceStartup(), 120.0, 1e-6);
  EXPECT_EQ(DateTime::UtcNowFromSystem(), kStart.AddSeconds(120));
  EXPECT_EQ(DateTime::NowFromSystem(), kStart.AddSeconds(120).ToLocalTime());

  // A wait jumps ahead (a pause in the background), and the frames go on from there.
  engine.GetClock().SleepUntil(engine.GetClock().Now() + 10);
  EXPECT_NEAR(engine.RealtimeSinceStartup(), 130.0, 1e-6);
  engine.Frame();
  EXPECT_NEAR(engine.UnscaledDeltaTime(), 10.0 + 1.0 / 60, 1e-6);
  EXPECT_EQ(DateTime::UtcNowFromSystem(), kStart.AddSeconds(130 + 1.0 / 60));
}

TEST(SimulatedClockTest, WorkSentBeforeAResumptionPassResumesInItHoweverLongItTakes) {
  Engine engine(std::make_unique<SimulatedClock>(kStart.Ticks()));
  engine.Frame();
  auto slow = [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 7;
  };
  long resumedAt = 0;
  auto run = [&]() -> eng::Task<int> {
    const int v = co_await eng::RunOnWorker(slow);
    resumedAt = Engine::Get().FrameCount();
    co_return v;
  };
  eng::Task<int> flow = run();
  const long sentIn = engine.FrameCount();
  engine.Frame();
  ASSERT_TRUE(flow.IsCompleted());
  EXPECT_EQ(flow.Result(), 7);
  EXPECT_EQ(resumedAt, sentIn + 1);
}

TEST(SimulatedClockTest, TheRealAndManualClocksKeepTheSystemDeviceClock) {
  Engine engine(std::make_unique<eng::ManualClock>());
  EXPECT_FALSE(engine.GetClock().IsSimulated());
  EXPECT_FALSE(engine.GetClock().DeviceTicks());
  const DateTime before = DateTime::UtcNowFromSystem();
  EXPECT_GT(before.Year(), 2000);
}

}  // namespace
