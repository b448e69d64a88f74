// One Lucky slot decision (kind draw, then the symbols of that kind) over the shipped symbol
// table, with both event symbols on the reels; "allocs/spin" counts heap allocations per decision
// once the outcome's lists have their capacity.
#include "engine/core/Random.h"
#include "engine/datafile/SheetFiles.h"
#include "game/slot/SlotOutcome.h"
#include "game/slot/SlotRandomGenerator.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <set>
#include <string>

namespace {

std::atomic<long long> allocations{0};

}  // namespace

// The replaced operators pair malloc with free, which GCC cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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

  const long long before = allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(outcome.Decide());
  state.counters["allocs/spin"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SlotOutcomeDecide);

}  // namespace
