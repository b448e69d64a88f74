// Frame costs of the windowed renderer on the stage-like showcase scene: a whole frame with the
// window (needs a display: run under `xvfb-run -a`), and the scene collection alone.
//   bench_render --screenshot FILE.png   writes the showcase's 60th frame instead of measuring.
#include "bench/render/ShowcaseScene.h"
#include "engine/core/Engine.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/WindowHost.h"
#include "tests/support/EngineHarness.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct Bench {
  testing_support::EngineHarness harness;
  std::unique_ptr<eng::WindowHost> host;
  explicit Bench(bool window) {
    if (window) {
      eng::WindowOptions options;
      options.vsync = false;
      options.sound = false;
      host = eng::WindowHost::TryOpen(harness.Engine(), options);
    } else {
      harness.Engine().SetResolution(540, 960);
    }
    showcase::Build(harness.Engine());
    for (int i = 0; i < 60; ++i) Frame();
  }
  void Frame() { harness.Frames(1, 1.0 / 60); }
};

// One whole frame: the engine's frame, the scene collected, drawn, copied to the window and swapped.
void BM_ShowcaseFrame(benchmark::State& state) {
  Bench b(true);
  if (!b.host) {
    state.SkipWithError("no display (run under xvfb-run -a)");
    return;
  }
  for (auto _ : state) b.Frame();
  state.counters["draw_calls"] = b.host->Renderer().LastFrameStats().drawCalls;
  state.counters["triangles"] = b.host->Renderer().LastFrameStats().triangles;
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond);

// Walking the scene into a draw plan (no drawing).
void BM_ShowcaseCollect(benchmark::State& state) {
  Bench b(false);
  const eng::NoImages images;
  const eng::SceneCollector collector(images);
  for (auto _ : state) benchmark::DoNotOptimize(collector.Collect(b.harness.Engine()));
}
BENCHMARK(BM_ShowcaseCollect)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) {
    Bench b(true);
    if (!b.host) {
      std::fprintf(stderr, "bench_render: no display (run under xvfb-run -a)\n");
      return 1;
    }
    b.host->Screenshot(argv[2]);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
