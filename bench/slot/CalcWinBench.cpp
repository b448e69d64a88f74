// The window calculator over three reels of 30 icons with three rows and 9 generated lines:
// 27,000 windows enumerated and evaluated per run (the whole CalcWin, logs off).
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotMachineBuilder.h"
#include "game/slot/kestrom/SlotMachineFile.h"
#include "game/slot_tools/RTPCalc.h"
#include "tests/support/EngineHarness.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Eight icons, a wild (7) and a scatter (6); every icon pays on three and on two from the left.
std::string MachineText() {
  std::vector<std::string> reels;
  for (int r = 0; r < 3; ++r) {
    std::vector<int> strip;
    for (int i = 0; i < 30; ++i) strip.push_back((i * 7 + r * 3) % 8);
    reels.push_back(fmt::format(R"({{"rows": 3, "strip": [{}]}})", fmt::join(strip, ", ")));
  }
  std::vector<std::string> rows;
  for (int icon = 0; icon < 6; ++icon) {
    rows.push_back(fmt::format(R"({{"line": [{0}, {0}, {0}], "pay": {1}}})", icon, 10 + icon * 5));
    rows.push_back(fmt::format(R"({{"line": [{0}, {0}, -1], "pay": {1}}})", icon, 1 + icon));
  }
  return fmt::format(R"({{"icons": 8, "wild": 7, "scatter": 6, "reels": [{}], "payTable": [{}],
      "scatterPays": [{{"count": 3, "pay": 5, "freeSpins": 10}}],
      "jackpots": [{{"name": "Mini", "symbol": -1, "count": 7, "start": 500}}]}})",
                     fmt::join(reels, ", "), fmt::join(rows, ", "));
}

void BM_CalcWin(benchmark::State& state) {
  eng::Log::SetEnabled(false);
  testing_support::EngineHarness harness;
  Kestrom::SlotController& slot = Kestrom::SlotMachineBuilder::Build(Kestrom::SlotMachineFile::Parse(MachineText()),
                                                                     Kestrom::SlotMachineBuilder::Settings{});
  auto& calc = slot.GetGameObject().AddComponent<Kestrom::RTPCalc>();
  calc.maxLinesCount = 9;
  for (auto _ : state) {
    if (!calc.CalcWin()) state.SkipWithError("the calculation failed");
    benchmark::DoNotOptimize(calc.calcResult.pay);
  }
  state.counters["windows"] = static_cast<double>(calc.slotWindowsList.size());
  state.counters["wins"] = calc.calcResult.winsCount;
}
BENCHMARK(BM_CalcWin)->Unit(benchmark::kMillisecond);

}  // namespace
