// One paid Lucky slot spin as the payout simulator runs it (decision, forcing onto the shipped
// strips, read-back, payout rules) over the shipped symbol table with both event symbols on the
// reels, drawing inline from the concrete generator as the simulator's runs do; "spins/s" is per
// core. BM_LuckySpinThreads runs the whole simulator on every core.
#include "app/slot-sim/PayoutSimulator.h"
#include "engine/core/Random.h"
#include "engine/datafile/SheetFiles.h"
#include "game/slot/SlotRandomGenerator.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

std::shared_ptr<const GameData::SlotSymbolData::List> ShippedRows() {
  nlohmann::ordered_json sheets = nlohmann::ordered_json::object();
  sheets["SlotSymbolData"] =
      eng::SheetFiles::ReadSheet(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content/GameData/SlotSymbolData.tsv");
  return GameData::SlotSymbolData::Parse(sheets).list;
}

const std::set<std::string> kActive{"Event_EggDrop", "Event_TreasureHunter"};

void BM_LuckySpin(benchmark::State& state) {
  const auto rows = ShippedRows();
  const SlotSim::PayoutMachine machine(rows, kActive);
  const SlotSim::PayoutTable table(machine, 1);
  eng::RandomGenerator generator(1u);
  SlotRandomGenerator random(generator);
  BasicSlotOutcome<SlotRandomGenerator> outcome(kActive, random);
  outcome.SetRows(rows);
  outcome.FixActiveEvents();
  std::vector<SlotPayout::SlotEvent> events;
  events.reserve(3);
  long long dice = 0;
  for (auto _ : state) {
    const SlotSim::SpinPayout pay = SlotSim::PayoutSimulator::Spin(outcome, random, machine, 1, events, &table);
    dice += pay.dice;
  }
  benchmark::DoNotOptimize(dice);
  state.counters["spins/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LuckySpin);

// The simulator itself over all cores: spins per second per core of the whole run.
void BM_LuckySpinThreads(benchmark::State& state) {
  const auto rows = ShippedRows();
  const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  constexpr long long kSpins = 4000000;
  double perCore = 0;
  for (auto _ : state) {
    const SlotSim::PayoutResult r = SlotSim::PayoutSimulator::Run(rows, kActive, kSpins, 1u, threads, 1);
    perCore = static_cast<double>(r.spins) / r.seconds / threads;
    benchmark::DoNotOptimize(r.dice);
  }
  state.counters["threads"] = threads;
  state.counters["spins/s/core"] = perCore;
}
BENCHMARK(BM_LuckySpinThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
