#pragma once
// The Lucky slot's outcome, spun many times on the game's own decision code (no onboarding, no
// fixed values): how often each kind is drawn and how often each symbol ID stands on each reel.
#include "game/core/E_SlotEvent.h"
#include "game/slot/SlotOutcome.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace SlotSim {

struct OutcomeResult {
  long long spins = 0;
  // Spins per drawn kind.
  std::map<E_SlotEvent, long long> kinds;
  // Per reel (reel 1 first): spins per symbol ID. Every ID of the table is present, drawn or not.
  std::array<std::map<int, long long>, 3> reels;

  double KindShare(E_SlotEvent kind) const;
  double ReelShare(int reel, int symbol) const;
};

class OutcomeSimulator {
 public:
  // Decides `spins` outcomes over the rows with the given events active, drawing from a
  // generator seeded with `seed`: one seed gives one result.
  static OutcomeResult Run(std::shared_ptr<const SlotOutcome::Rows> rows, const std::set<std::string>& activeEvents,
                           long long spins, uint32_t seed);
};

}  // namespace SlotSim
