// One frame of the slot machine while it spins: three reels of 30 tiles and three rows in an
// endless spin (relabelling as tiles pass, the per-frame blur and window pass), with the package's
// tween pool stepping a few running tweens. "allocs/frame" counts heap allocations per frame.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SimpleTween.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotIcon.h"
#include "game/slot/kestrom/SlotSymbol.h"

#include "bench/support/AllocationCounter.h"
#include "tests/support/EngineHarness.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void BM_SpinningReelsFrame(benchmark::State& state) {
  testing_support::EngineHarness harness;

  Kestrom::SlotIconArray icons;
  for (int i = 0; i < 8; ++i) {
    auto icon = std::make_shared<Kestrom::SlotIcon>();
    icon->iconSprite = eng::Sprite::Placeholder("icon" + std::to_string(i));
    icon->iconBlur = eng::Sprite::Placeholder("blur" + std::to_string(i));
    icons.push_back(icon);
  }
  eng::GameObject& tile = eng::GameObject::Create("Tile");
  tile.AddComponent<eng::SpriteRenderer>();
  tile.AddComponent<Kestrom::SlotSymbol>();
  tile.SetActive(false);

  std::vector<Kestrom::SlotGroupBehavior*> reels;
  for (int r = 0; r < 3; ++r) {
    eng::GameObject& go = eng::GameObject::Create("Reel" + std::to_string(r));
    go.GetTransform().SetPosition(eng::Vector3(static_cast<float>(r) * 4.f, 0, 0));
    auto& reel = go.AddComponent<Kestrom::SlotGroupBehavior>();
    std::vector<int> strip;
    for (int i = 0; i < 24; ++i) strip.push_back((i * 5 + r) % 8);
    reel.SetSymbOrder(strip);
    for (int j = 0; j < 3; ++j)
      reel.rayCasters.emplace_back(
          &eng::GameObject::Create("Probe" + std::to_string(j), &go.GetTransform()).AddComponent<Kestrom::RayCaster>());
    reel.CreateSlotCylinder(icons, 30, tile);
    reels.push_back(&reel);
  }
  // Endless spins: every frame turns every reel and relabels the tiles that pass.
  for (auto* reel : reels)
    reel->NextRotateCylinderEase(Kestrom::EaseAnim::EaseLinear, Kestrom::EaseAnim::EaseLinear,
                                 Kestrom::EaseAnim::EaseLinear, 4.f, 0.1f, 0.3f, 0.3f, 7.f, 7.f, -1, nullptr);
  // A few other package tweens running beside the reels (a win label, a counter).
  eng::GameObject& label = eng::GameObject::Create("Label");
  for (int i = 0; i < 4; ++i)
    Kestrom::SimpleTween::Value(&label, 0.f, 1.f, 0.5f).SetCycled().SetOnUpdate([](float v) {
      benchmark::DoNotOptimize(v);
    });
  for (int i = 0; i < 60; ++i) {  // past the in-rotation, into the endless rotation
    harness.Frames(1, 1.0 / 60);
  }
  const long long before = bench::AllocationCount();
  for (auto _ : state) {
    harness.Frames(1, 1.0 / 60);
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                      static_cast<double>(state.iterations()));
  benchmark::DoNotOptimize(reels[0]->tape);
}
BENCHMARK(BM_SpinningReelsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
