/*
 * Draws spins from one seeded generator and tallies them. Run counts each drawn kind and the
 * symbol on each reel, and the share methods divide those counts by the number of spins.
 */
#include "app/slot-sim/OutcomeSimulator.h"

#include "engine/core/Random.h"
#include "game/slot/SlotRandomGenerator.h"

#include <utility>

namespace SlotSim {

namespace {

// An unknown key or zero spins gives 0 instead of a division by zero; 25 of 200 gives 0.125.
double Share(const std::map<int, long long>& counts, int key, long long total) {
  const auto it = counts.find(key);
  return it == counts.end() || total == 0 ? 0.0 : static_cast<double>(it->second) / static_cast<double>(total);
}

}  // namespace

double OutcomeResult::KindShare(E_SlotEvent kind) const {
  const auto it = kinds.find(kind);
  return it == kinds.end() || spins == 0 ? 0.0 : static_cast<double>(it->second) / static_cast<double>(spins);
}

// A reel outside 0 to 2 makes at throw.
double OutcomeResult::ReelShare(int reel, int symbol) const {
  return Share(reels.at(static_cast<size_t>(reel)), symbol, spins);
}

OutcomeResult OutcomeSimulator::Run(std::shared_ptr<const SlotOutcome::Rows> rows,
                                    const std::set<std::string>& activeEvents, long long spins, uint32_t seed) {
  OutcomeResult result;
  result.spins = spins;
  // Zeros go in first, so a symbol never drawn is still reported.
  for (E_SlotEvent kind : {E_SlotEvent::One, E_SlotEvent::Double, E_SlotEvent::Jackpot}) result.kinds[kind] = 0;
  if (rows)
    for (const auto& row : *rows)
      if (row)
        for (auto& reel : result.reels) reel[row->symbol] = 0;

  eng::RandomGenerator generator(seed);
  SlotRandomGenerator random(generator);
  BasicSlotOutcome<SlotRandomGenerator> outcome(activeEvents, random);
  // Moved only now, as the loop above still reads the rows.
  outcome.SetRows(std::move(rows));
  outcome.FixActiveEvents();
  for (long long spin = 0; spin < spins; ++spin) {
    // The reels depend on the kind, so it is drawn first.
    const E_SlotEvent kind = outcome.GetRandomSlotEvent();
    const SlotOutcome::Reels reels = outcome.GetRandomSlotReels(kind);
    ++result.kinds[kind];
    for (size_t i = 0; i < reels.size(); ++i) ++result.reels[i][reels[i]];
  }
  return result;
}

}  // namespace SlotSim
