/*
 * Derives a run's totals from its stages: earned coins are summed afresh, while the other figures
 * are read from the last stage, whose upgrade counts are already cumulative.
 */
#include "app/balance-sim/SimulationResult.h"

namespace BalancingTool {

void SimulationResult::CalculateSummary() {
  if (stageResults.empty()) return;
  const StageResult& last = stageResults.back();
  finalAttack = last.attack;
  remainingCoins = last.totalCoins;
  totalUpgrades = last.totalCardUpgrades + last.unlimitedUpgrades;
  totalEarnedCoins = 0;
  for (const StageResult& stage : stageResults) totalEarnedCoins += stage.earnedCoins;
  totalStages = last.stage;
}

}  // namespace BalancingTool
