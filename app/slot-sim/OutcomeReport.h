#pragma once
// The simulator's outcome figures as a table for people or as JSON:
// {"spins": N, "share": {"One": s, "Double": s, "Jackpot": s}, "reels": [{"<symbol ID>": s, ...} x 3]},
// shares as fractions of the spins, symbol IDs in ascending order.
#include "app/slot-sim/OutcomeSimulator.h"

#include <string>

namespace SlotSim {

class OutcomeReport {
 public:
  static std::string Table(const OutcomeResult& result);
  static std::string Json(const OutcomeResult& result);
};

}  // namespace SlotSim
