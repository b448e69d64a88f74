// Tween costs per frame: 10,000 running value tweens, 10,000 transform moves, and sequences.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineHarness.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kTweens = 10000;

struct Bench {
  testing_support::EngineHarness harness;
  void Frame() { harness.Frames(1, 1.0 / 60); }
};

// Endless yoyo float tweens: the cost of stepping them, one frame per iteration.
void BM_TenThousandValueTweens(benchmark::State& state) {
  Bench b;
  std::vector<float> values(kTweens, 0.f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    eng::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f + 0.001f * static_cast<float>(i))
        .SetLoops(-1, eng::LoopType::Yoyo);
  }
  b.Frame();
  for (auto _ : state) {
    b.Frame();
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TenThousandValueTweens)->Unit(benchmark::kMicrosecond);

// Endless moves of 10,000 transforms (each with its target check and Ref access).
void BM_TenThousandTransformMoves(benchmark::State& state) {
  Bench b;
  for (int i = 0; i < kTweens; ++i) {
    auto& go = eng::GameObject::Create("Mover");
    eng::Tweens::Move(go.GetTransform(), eng::Vector3(1, 2, 3), 1.f).SetLoops(-1, eng::LoopType::Yoyo);
  }
  b.Frame();
  for (auto _ : state) b.Frame();
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TenThousandTransformMoves)->Unit(benchmark::kMicrosecond);

// 1,000 looping sequences of 10 value tweens and 10 callbacks each.
void BM_ThousandSequences(benchmark::State& state) {
  Bench b;
  std::vector<float> values(1000, 0.f);
  int calls = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    float* v = &values[i];
    auto s = eng::Sequence::Create();
    for (int k = 0; k < 10; ++k) {
      s.Append(eng::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, static_cast<float>(k), 0.1f));
      s.AppendCallback([&calls] { ++calls; });
    }
    s.SetLoops(-1, eng::LoopType::Restart);
  }
  b.Frame();
  for (auto _ : state) b.Frame();
  benchmark::DoNotOptimize(calls);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
