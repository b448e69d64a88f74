#pragma once
// The figures of one simulated stage.
#include <vector>

namespace BalancingTool {

class StageResult {
 public:
  StageResult(int stage, float stageBaseHp, float finalFloorHp, float earnedCoins, float totalCoins,
              const std::vector<int>& cardLevels, int totalCardUpgrades, int cardUpgradesThisStage,
              int unlimitedUpgrades, int unlimitedThisStage, float attack, float nextUpgradeCost,
              float nextCardUpgradeCost, float nextUnlimitedUpgradeCost);

  int stage;
  float stageBaseHp;            // start attack x baseHpMultiplier
  float finalFloorHp;           // health of the stage's last floor
  float earnedCoins;            // coins earned in the stage
  float totalCoins;             // coins held at the end of the stage
  std::vector<int> cardLevels;  // card levels at the end of the stage
  int totalCardUpgrades;        // sum of those levels
  int cardUpgradesThisStage;
  int unlimitedUpgrades;  // unlimited upgrades since stage 1
  int unlimitedThisStage;
  float attack;                    // attack at the end of the stage
  float nextUpgradeCost;           // the smaller of the next two
  float nextCardUpgradeCost;       // cheapest level-0 card upgrade at the end attack, no starter card
  float nextUnlimitedUpgradeCost;  // first unlimited upgrade at the end attack
};

}  // namespace BalancingTool
