#pragma once
// The figures of a whole run: one StageResult per stage and the totals over them.
#include "app/balance-sim/StageResult.h"

#include <vector>

namespace BalancingTool {

class SimulationResult {
 public:
  std::vector<StageResult> stageResults;
  int totalUpgrades = 0;
  float finalAttack = 0;
  float remainingCoins = 0;
  float totalEarnedCoins = 0;
  int totalStages = 0;

  // Fills the totals from the stage results; without any they stay zero.
  void CalculateSummary();
};

}  // namespace BalancingTool
