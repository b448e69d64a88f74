#pragma once
// The payout simulator's result as a table for people or one JSON object.
#include "app/slot-sim/PayoutSimulator.h"

#include <string>

namespace SlotSim {

class PayoutReport {
 public:
  static std::string Table(const PayoutResult& result);
  // {"spins", "seconds", "spins_per_second_per_core", "share", "mean", "stderr", "rate", "refused",
  //  "rtp_percent", "rtp_stderr"}
  static std::string Json(const PayoutResult& result);
};

}  // namespace SlotSim
