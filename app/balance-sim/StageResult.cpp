/*
 * Stores the figures of one stage just as the caller passes them, deriving and checking nothing.
 */
#include "app/balance-sim/StageResult.h"

namespace BalancingTool {

// Neighbouring parameters share a type, so two swapped floats or ints still compile. Keep
// parameters and initializers in the order of the fields, since C++ initializes members in
// declaration order whatever this list says.
StageResult::StageResult(int stage_, float stageBaseHp_, float finalFloorHp_, float earnedCoins_, float totalCoins_,
                         const std::vector<int>& cardLevels_, int totalCardUpgrades_, int cardUpgradesThisStage_,
                         int unlimitedUpgrades_, int unlimitedThisStage_, float attack_, float nextUpgradeCost_,
                         float nextCardUpgradeCost_, float nextUnlimitedUpgradeCost_)
    : stage(stage_),
      stageBaseHp(stageBaseHp_),
      finalFloorHp(finalFloorHp_),
      earnedCoins(earnedCoins_),
      totalCoins(totalCoins_),
      cardLevels(cardLevels_),
      totalCardUpgrades(totalCardUpgrades_),
      cardUpgradesThisStage(cardUpgradesThisStage_),
      unlimitedUpgrades(unlimitedUpgrades_),
      unlimitedThisStage(unlimitedThisStage_),
      attack(attack_),
      nextUpgradeCost(nextUpgradeCost_),
      nextCardUpgradeCost(nextCardUpgradeCost_),
      nextUnlimitedUpgradeCost(nextUnlimitedUpgradeCost_) {}

}  // namespace BalancingTool
