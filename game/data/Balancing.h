#pragma once
// The game's progression and economy numbers: floors per stage, drill attack and damage, block
// health, coin rewards, upgrade costs, raid rewards and the dice and shield caps. Every call
// reads the configuration (Config table) and the live player values (IBalancingPlayer: the save
// record, the reached star bonuses, the boosters, the onboarding) anew. A missing or invalid
// configuration value never fails a formula: it is replaced by its code default (most
// replacements log a warning naming the key and the default). The formulas never save: a caller
// that fixes a value in the record saves it. The save record must be loaded. Main thread only.
#include "game/core/E_GroundType.h"
#include "game/core/LargeNumber.h"

#include <memory>

class IBalancingPlayer;

class Balancing {
 public:
  // The price of what cannot be bought (a card at its top level, a locked unlimited upgrade):
  // the largest single-precision value.
  static constexpr double NOT_FOR_SALE_COST = 3.4028234663852886e38;

  // The running engine's player values. Unconnected, the record is the running engine's
  // player-data service's and so is its onboarding progress, no star bonus is reached and no
  // booster runs.
  static void Connect(std::shared_ptr<IBalancingPlayer> player);
  // Whether player values other than the record-only default are connected.
  static bool IsConnected();

  // Floors (blocks) of the current stage: start + increment x (stage - 1), at most the maximum.
  static int GetCurrentStageFloorCount();
  static int GetStageMaxBlockCount() { return GetCurrentStageFloorCount(); }
  static int GetFloorsPerStage() { return GetCurrentStageFloorCount(); }

  // The base attack plus what every card and unlimited upgrade added at the stage it was bought.
  static LargeNumber GetDrillAtk();
  // GetDrillAtk x the roll multiplier of the current roll.
  static LargeNumber GetDrillDamage();
  // The attack the current stage was set up with; fixed in the record on first use.
  static LargeNumber GetStageStartAtk();
  // Fixes the stage's start attack in the record when it is not set (the caller saves).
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
