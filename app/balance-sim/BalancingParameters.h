#pragma once
// The parameters of a balancing run. Each mirrors a Balance_* configuration key of the game (see
// ParameterSource); the simulator uses them exactly as given, with no defaults or replacements.
// Every field is zero, false or empty after construction.
#include <vector>

namespace BalancingTool {

class BalancingParameters {
 public:
  int totalStages = 0;
  int stageStartFloorCount = 0;
  int stageFloorIncrement = 0;
  int stageMaxFloorCount = 0;
  float baseAttack = 0;
  float baseCoinPerHit = 0;
  float coinRate = 0;
  float baseHpMultiplier = 0;
  float hpGrowthRate = 0;
  int cardCount = 0;
  int maxLevelPerCard = 0;
  float baseAttackGrowthFlat = 0;
  float baseAttackGrowthPerStage = 0;
  float cardAttackMultiplier = 0;
  float unlimitedAttackMultiplier = 0;
  float cardCostFlat = 0;
  float cardCostPerAttack = 0;
  float cardCostGrowth = 0;
  bool useStarterDiscount = false;
  float starterDiscountMultiplier = 0;
  bool useCardMultipliers = false;
  std::vector<float> cardCostMultipliers;
  float unlimitedCostFlat = 0;
  float unlimitedCostPerAttack = 0;
  float unlimitedCostGrowth = 0;
  bool useInfinitePenalty = false;
  float infinitePenaltySigma = 0;
};

}  // namespace BalancingTool
