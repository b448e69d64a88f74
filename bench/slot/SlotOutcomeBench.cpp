// One Lucky slot decision (kind draw, then the symbols of that kind) over the shipped symbol
// table, with both event symbols on the reels; "allocs/spin" counts heap allocations per decision
// once the outcome's lists have their capacity.
#include "engine/core/Random.h"
#include "engine/datafile/SheetFiles.h"
#include "game/slot/SlotOutcome.h"
#include "game/slot/SlotRandomGenerator.h"

#include "bench/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>

namespace {

void BM_SlotOutcomeDecide(benchmark::State& state) {
  nlohmann::ordered_json sheets = nlohmann::ordered_json::object();
  sheets["SlotSymbolData"] =
      eng::SheetFiles::ReadSheet(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content/GameData/SlotSymbolData.tsv");
  const std::set<std::string> active{"Event_EggDrop", "Event_TreasureHunter"};
  eng::RandomGenerator generator(1u);
  SlotRandomGenerator random(generator);
  SlotOutcome outcome(active, random);
  outcome.SetRows(GameData::SlotSymbolData::Parse(sheets).list);
  for (int i = 0; i < 16; ++i) outcome.Decide();  // the lists reach their capacity

  const long long before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(outcome.Decide());
  state.counters["allocs/spin"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                     static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SlotOutcomeDecide);

}  // namespace
