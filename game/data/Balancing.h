#pragma once
// The game's progression and economy numbers: floors per stage, drill attack and damage, block
// health, coin rewards, upgrade costs, raid rewards and the dice and shield caps. Stateless:
// every call reads the configuration (Config table), the save record and the reached star
// bonuses anew. A missing or invalid configuration value never fails a formula: it is replaced
// by its code default (most replacements log a warning naming the key and the default).
// The save record must be loaded. Main thread only.
#include "game/core/LargeNumber.h"
#include "game/stage/E_GroundType.h"

class Balancing {
 public:
  // The price of what cannot be bought (a card at its top level, a locked unlimited upgrade):
  // the largest single-precision value.
  static constexpr double NOT_FOR_SALE_COST = 3.4028234663852886e38;

  // Floors (blocks) of the current stage: start + increment x (stage - 1), at most the maximum.
  static int GetCurrentStageFloorCount();
  static int GetStageMaxBlockCount() { return GetCurrentStageFloorCount(); }
  static int GetFloorsPerStage() { return GetCurrentStageFloorCount(); }

  // The base attack plus what every card and unlimited upgrade added at the stage it was bought.
  static LargeNumber GetDrillAtk();
  // GetDrillAtk x the roll multiplier of the current roll.
  static LargeNumber GetDrillDamage();
  // The attack the current stage was set up with; fixed (and saved) on first use.
  static LargeNumber GetStageStartAtk();
  // Fixes the stage's start attack when it is not set, then saves without the file.
  static void InitializeStageStart();

  // Health of a block on a 0-based floor of the current stage.
  static LargeNumber GetGroundMaxHp(int localFloorIndex);
  static LargeNumber GetCurrentFloorMaxHp();

  static LargeNumber GetCoinPerBlockHit(E_GroundType type, const LargeNumber& damage);
  static LargeNumber GetCoinPerBlockDestroy(const LargeNumber& damage);
  // multiplier x the current stage's coin unit.
  static LargeNumber GetCoinAmountFromMultiplier(const LargeNumber& multiplier);

  // Coins to raise a drill-part card (E_DrillParts value) from currentLevel by one.
  static LargeNumber GetCardUpgradeCost(int card, int currentLevel);
  // The starter discount and the per-card factor.
  static float GetCardCostMultiplier(int card);

  static bool IsUnlimitedUpgradeUnlocked();
  static LargeNumber GetUnlimitedUpgradeCost();
  // The attack one unlimited upgrade bought now adds.
  static LargeNumber GetUnlimitedUpgradeEffect();

  static LargeNumber GetAttackPlayerRewardAmount(bool success);
  static LargeNumber GetStealPlayerRewardAmount(bool allWin, int successCount);
  static int GetAttackEventItemCount(bool success);
  static int GetStealEventItemCount(int successCount);

  static int GetMaxDiceCount();
  // Dice regained for every whole 10 minutes of regeneration.
  static int GetRechargeDiceCount();
  static int GetMaxShieldCount();

  // Boosters are available once the onboarding is complete.
  static bool IsBoosterUnlock();
};
