#pragma once
// The spin statistics: one record per paying spin and the payout percentage derived from them.
// Declared here as far as the spin routine and the shows call it; the records, their limit, the
// totals and the log belong to the statistics themselves. Until they are built nothing is kept
// and the payout reads 0.
#include "game/slot/kestrom/StatisticData.h"

namespace Kestrom {

class SlotStatistic {
 public:
  static void Add(const StatisticData& /*sD*/) {}
  static void CalcStatistic() {}
  static void LogStatistic() {}
  static double PayOut() { return 0; }
};

}  // namespace Kestrom
