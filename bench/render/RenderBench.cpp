// Frame costs of the windowed renderer on the stage-like showcase scene: a whole frame with the
// window (needs a display: run under `xvfb-run -a`), and the scene collection alone; and the
// collection of a canvas of outlined labels.
//   bench_render --screenshot FILE.png   writes the showcase's 60th frame instead of measuring.
#include "bench/render/ShowcaseScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/UIMeshCache.h"
#include "engine/render/WindowHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/CircleOutline.h"
#include "tests/support/EngineHarness.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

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

// Walking 40 outlined labels that stay as they are: their kept meshes are placed, the outlines
// are not made again (the "rebuilds" counter stays 0).
void BM_OutlinedLabelsCollect(benchmark::State& state) {
  testing_support::EngineHarness harness;
  harness.Engine().SetResolution(540, 960);
  auto& canvas = eng::RectTransform::Create("Canvas").GetGameObject().AddComponent<eng::Canvas>();
  for (int i = 0; i < 40; ++i) {
    auto& rt = eng::RectTransform::Create("Label" + std::to_string(i), &canvas.GetTransform());
    rt.SetSizeDelta({400, 40});
    rt.SetAnchoredPosition({0, static_cast<float>(i * 20 - 400)});
    rt.GetGameObject().AddComponent<eng::Text>().SetText("Outlined label " + std::to_string(i));
    rt.GetGameObject().AddComponent<CircleOutline>().effectColor = {0, 0, 0, 1};
  }
  harness.Frames(1, 1.0 / 60);
  const eng::NoImages images;
  const eng::SceneCollector collector(images);
  benchmark::DoNotOptimize(collector.Collect(harness.Engine()));
  const eng::UIMeshCache& meshes = harness.Engine().Service<eng::UIMeshCache>();
  const long before = meshes.Rebuilds();
  for (auto _ : state) benchmark::DoNotOptimize(collector.Collect(harness.Engine()));
  state.counters["rebuilds"] = static_cast<double>(meshes.Rebuilds() - before);
}
BENCHMARK(BM_OutlinedLabelsCollect)->Unit(benchmark::kMicrosecond);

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
