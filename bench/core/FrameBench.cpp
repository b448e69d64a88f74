// Frame-loop costs: an empty frame, a frame with 1,000 updating objects, 10,000 pending delays.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : eng::Component {
  float angle = 0;
  void Update() override { angle += 1.f; }
};

void BM_EmptyFrame(benchmark::State& state) {
  auto clock = std::make_unique<eng::ManualClock>();
  auto* c = clock.get();
  eng::Engine engine(std::move(clock));
  for (auto _ : state) {
    c->Advance(1.0 / 60);
    engine.Frame();
  }
}
BENCHMARK(BM_EmptyFrame);

void BM_ThousandUpdatingObjects(benchmark::State& state) {
  auto clock = std::make_unique<eng::ManualClock>();
  auto* c = clock.get();
  eng::Engine engine(std::move(clock));
  for (int i = 0; i < 1000; ++i) eng::GameObject::Create("Spinner").AddComponent<Spinner>();
  for (auto _ : state) {
    c->Advance(1.0 / 60);
    engine.Frame();
  }
}
BENCHMARK(BM_ThousandUpdatingObjects);

eng::Task<void> WaitFor(double seconds) { co_await eng::Delay(seconds); }

// One frame with 10,000 delays pending, none due: the cost of carrying them.
void BM_TenThousandPendingDelays(benchmark::State& state) {
  auto clock = std::make_unique<eng::ManualClock>();
  auto* c = clock.get();
  eng::Engine engine(std::move(clock));
  std::vector<eng::Task<void>> tasks;
  for (int i = 0; i < 10000; ++i) tasks.push_back(WaitFor(1e6 + i));
  for (auto _ : state) {
    c->Advance(1.0 / 60);
    engine.Frame();
  }
}
BENCHMARK(BM_TenThousandPendingDelays);

// Starting 10,000 delays and running frames until all have resumed.
void BM_TenThousandDelaysToCompletion(benchmark::State& state) {
  for (auto _ : state) {
    auto clock = std::make_unique<eng::ManualClock>();
    auto* c = clock.get();
    eng::Engine engine(std::move(clock));
    std::vector<eng::Task<void>> tasks;
    tasks.reserve(10000);
    for (int i = 0; i < 10000; ++i) tasks.push_back(WaitFor(0.001 * (i % 100)));
    while (!tasks.back().IsCompleted() || !tasks[99].IsCompleted()) {
      c->Advance(1.0 / 60);
      engine.Frame();
    }
  }
}
BENCHMARK(BM_TenThousandDelaysToCompletion)->Unit(benchmark::kMillisecond);

}  // namespace
