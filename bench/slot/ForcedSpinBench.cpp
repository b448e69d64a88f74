// One whole forced spin of a three-reel machine on the manual clock at 60 frames per second: from
// RunSlot to the end of the lose show (the payout event).
#include "engine/core/Engine.h"
#include "game/data/SlotSymbolData.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotMachineBuilder.h"
#include "tests/support/EngineHarness.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void BM_ForcedSpin(benchmark::State& state) {
  testing_support::EngineHarness harness;
  using GameData::SlotSymbolData;
  auto rows = std::make_shared<SlotSymbolData::List>();
  for (int i = 0; i < 8; ++i) {
    auto row = std::make_shared<SlotSymbolData>();
    row->index = i + 1;
    row->symbol = (i + 1) * 10;
    rows->push_back(row);
  }
  // The table is installed before the machine is built from the same rows.
  SlotSymbolData::Install(SlotSymbolData::LoadResult{rows, nullptr}, true);
  Kestrom::SlotMachineBuilder::Settings settings;
  for (int r = 0; r < 3; ++r) {
    std::vector<int> strip;
    // 5 and 8 share no factor, so 24 steps put each of the eight values on the strip three times;
    // reel 0 begins 0, 5, 2, 7.
    for (int i = 0; i < 24; ++i) strip.push_back((i * 5 + r) % 8);
    settings.strips.push_back(strip);
  }
  Kestrom::SlotController& slot = Kestrom::SlotMachineBuilder::Build(*rows, settings);
  int payouts = 0;
  slot.EndCalcPayoutEvent.Add([&payouts](float) { ++payouts; });
  auto frame = [&] { harness.Frames(1, 1.0 / 60); };
  // These two frames run before timing starts.
  frame();
  frame();
  int frames = 0;
  for (auto _ : state) {
    const int before = payouts;
    // These are values of the rows' symbol field (10 to 80), not the 0 to 7 used on the strips.
    slot.SetForcedSymbols({10, 20, 30}, -1);
    slot.RunSlot();
    // Only the payout event ends this loop; there is no frame limit.
    while (payouts == before) {
      frame();
      ++frames;
    }
  }
  // Divided by the iterations, this reports frames per spin.
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ForcedSpin)->Unit(benchmark::kMillisecond);

}  // namespace
