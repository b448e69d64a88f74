#pragma once
// Plays the drill economy forward without the game: stage by stage and floor by floor, the coins
// a player earns by breaking every floor and the upgrades that a player who always buys the
// cheapest affordable one would buy. Plain single-precision numbers: floor health follows the
// attack at stage start, hits are continuous (health / attack), coins per hit are the base plus
// attack x the coin rate; card levels start at 0 on every stage, coins carry over.
#include "app/balance-sim/BalancingParameters.h"
#include "app/balance-sim/SimulationResult.h"

#include <vector>

namespace BalancingTool {

class BalancingSimulator {
 public:
  // The price of what cannot be bought: the largest single-precision value.
  static constexpr float NOT_FOR_SALE = 3.4028235e38f;
  // A floor on which more purchases than this are made has prices that do not grow: the run
  // stops with an error instead of buying forever.
  static constexpr long long MAX_PURCHASES_PER_FLOOR = 1'000'000;

  // std::invalid_argument for a negative card count.
  explicit BalancingSimulator(BalancingParameters parameters);

  SimulationResult Simulate() const;
  // The run over stages 1 to min(targetStage, totalStages).
  SimulationResult SimulateUpToStage(int targetStage) const;

  int GetFloorsForStage(int stage) const;
  float CalculateCardUpgradeCost(int cardIndex, int currentLevel, int starterCardIndex, float stageStartAttack) const;
  float CalculateUnlimitedUpgradeCost(float stageStartAttack, int unlimitedThisStage) const;
  float GetCheapestCardUpgradeCost(const std::vector<int>& cardLevels, int starterCardIndex,
                                   float stageStartAttack) const;
  float GetCheapestUpgradeCost(const std::vector<int>& cardLevels, int starterCardIndex, float stageStartAttack,
                               int totalUnlimitedCount) const;
  static int GetTotalCardLevel(const std::vector<int>& cardLevels);

  const BalancingParameters& Parameters() const { return parameters; }

 private:
  BalancingParameters parameters;
};

}  // namespace BalancingTool
