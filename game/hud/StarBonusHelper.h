#pragma once
// The lasting bonuses of the star track: the sum of the StarRewardData values of a bonus type
// whose star count the player has reached. Read anew on every call.
#include "game/data/E_AccountBonusType.h"

class StarBonusHelper {
 public:
  // Sum of `value` over the rows of the type with star_count <= UserData::StarCount; 0 without
  // rows or when the table is not loaded.
  static int GetBonusValue(E_AccountBonusType bonusType);

  static int GetBlockAttackRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_BlockAttackReward); }
  static int GetBlockDestroyRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_BlockDestroyReward); }
  static int GetGoldBlockAttackRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_GoldBlockAttackReward); }
  static int GetDiceBlockAttackRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_DiceBlockAttackReward); }
  static int GetMaxDiceBonus() { return GetBonusValue(E_AccountBonusType::Inc_MaxDice); }
  static int GetRechargeDiceBonus() { return GetBonusValue(E_AccountBonusType::Inc_RechargeDice); }
  static int GetTreasureHeistRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_TreasureHeistReward); }
  static int GetMaxShieldBonus() { return GetBonusValue(E_AccountBonusType::Inc_MaxShield); }
  static int GetShutdownRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_ShutdownReward); }
  static int GetShieldBreakRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_ShieldBreakReward); }

  // The largest Inc_MaxRollMult value reached; 0 without one.
  static int GetMaxRollMultBonus();
  // True when no row has the type, or the star count reaches the lowest star_count among its
  // rows.
  static bool IsUnlocked(E_AccountBonusType bonusType);
  static bool IsCollectionUnlocked() { return IsUnlocked(E_AccountBonusType::Open_Collection); }
};
