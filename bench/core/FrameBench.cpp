// Frame-loop costs: an empty frame, a frame with 1,000 updating objects, 10,000 pending delays.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "tests/support/EngineHarness.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : eng::Component {
  float angle = 0;
  void Update() override { angle += 1.f; }
};

void BM_EmptyFrame(benchmark::State& state) {
  testing_support::EngineHarness harness;
  for (auto _ : state) {
    harness.Frames(1, 1.0 / 60);
  }
}
BENCHMARK(BM_EmptyFrame);

void BM_ThousandUpdatingObjects(benchmark::State& state) {
  testing_support::EngineHarness harness;
  for (int i = 0; i < 1000; ++i) eng::GameObject::Create("Spinner").AddComponent<Spinner>();
  for (auto _ : state) {
    harness.Frames(1, 1.0 / 60);
  }
}
BENCHMARK(BM_ThousandUpdatingObjects);

eng::Task<void> WaitFor(double seconds) { co_await eng::Delay(seconds); }

// One frame with 10,000 delays pending, none due: the cost of carrying them.
void BM_TenThousandPendingDelays(benchmark::State& state) {
  testing_support::EngineHarness harness;
  std::vector<eng::Task<void>> tasks;
  for (int i = 0; i < 10000; ++i) tasks.push_back(WaitFor(1e6 + i));
  for (auto _ : state) {
    harness.Frames(1, 1.0 / 60);
  }
}
BENCHMARK(BM_TenThousandPendingDelays);

// Starting 10,000 delays and running frames until all have resumed.
void BM_TenThousandDelaysToCompletion(benchmark::State& state) {
  for (auto _ : state) {
    testing_support::EngineHarness harness;
    std::vector<eng::Task<void>> tasks;
    tasks.reserve(10000);
    for (int i = 0; i < 10000; ++i) tasks.push_back(WaitFor(0.001 * (i % 100)));
    while (!tasks.back().IsCompleted() || !tasks[99].IsCompleted()) {
      harness.Frames(1, 1.0 / 60);
    }
  }
}
BENCHMARK(BM_TenThousandDelaysToCompletion)->Unit(benchmark::kMillisecond);

}  // namespace
