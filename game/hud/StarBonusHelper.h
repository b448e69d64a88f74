#pragma once
// The lasting bonuses of the star track, derived from UserData::StarCount and the StarRewardData
// rows at every call: nothing is cached, stored or changed, so any caller may repeat a query at
// will (the coin formulas ask on every drill hit). A row is reached when StarCount >= its
// star_count and pending otherwise. Every list is new and ordered by star_count with a stable sort
// (equal counts keep table order); its rows are the table's own. Before the table is loaded there
// are no rows: everything is unlocked, every bonus reads 0. Main thread only.
//
// It also publishes the roll-multiplier steps and the largest step a maximum allows; the stage's
// multiplier button reads the same table (RollMultiplierSteps, below the HUD).
#include "game/data/E_AccountBonusType.h"
#include "game/data/StarRewardData.h"
#include "game/stage/RollMultiplierSteps.h"

#include <memory>
#include <optional>
#include <vector>

class StarBonusHelper {
 public:
  using Row = std::shared_ptr<GameData::StarRewardData>;
  using Rows = std::vector<Row>;

  // ---- Unlocks (Open_ kinds)
  // True when no row has the kind, or StarCount reaches the lowest star_count among its rows.
  static bool IsUnlocked(E_AccountBonusType bonusType);
  static bool IsAutoRollUnlocked() { return IsUnlocked(E_AccountBonusType::Open_AutoRoll); }
  static bool IsCollectionUnlocked() { return IsUnlocked(E_AccountBonusType::Open_Collection); }

  // ---- Increments (Inc_ kinds)
  // Sum of `value` over the reached rows of the kind; 0 without one.
  static int GetBonusValue(E_AccountBonusType bonusType);
  static int GetBlockAttackRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_BlockAttackReward); }
  static int GetBlockDestroyRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_BlockDestroyReward); }
  static int GetGoldBlockAttackRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_GoldBlockAttackReward); }
  static int GetDiceBlockAttackRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_DiceBlockAttackReward); }
  static int GetMaxDiceBonus() { return GetBonusValue(E_AccountBonusType::Inc_MaxDice); }
  static int GetRechargeDiceBonus() { return GetBonusValue(E_AccountBonusType::Inc_RechargeDice); }
  static int GetTreasureHeistRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_TreasureHeistReward); }
  static int GetMaxShieldBonus() { return GetBonusValue(E_AccountBonusType::Inc_MaxShield); }
  static int GetChestRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_ChestReward); }
  static int GetMimicRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_MimicReward); }
  static int GetStageClearRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_StageClearReward); }
  static int GetShutdownRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_ShutdownReward); }
  static int GetShieldBreakRewardBonus() { return GetBonusValue(E_AccountBonusType::Inc_ShieldBreakReward); }
  // The largest value among the reached Inc_MaxRollMult rows (they do not add up); 0 without one.
  static int GetMaxRollMultBonus();

  // ---- Roll-multiplier steps
  // 1, 2, 3, 5, 10, 20, 50, 100, 200, 500: every multiplier the player can pick, ascending.
  static constexpr const auto& MultiplierValues = RollMultiplierSteps::Values;
  // The largest step not above maxValue; 1 when even the first is above it.
  static constexpr int GetMaxValidMultiplier(int maxValue) {
    return RollMultiplierSteps::GetMaxValidMultiplier(maxValue);
  }

  // ---- Rows
  // star_count of the kind's next pending row minus StarCount (1 or more); -1 without one.
  static int GetStarsUntilNextBonus(E_AccountBonusType bonusType);
  // The kind's next pending row (lowest star_count, first in table order among equals); null
  // without one.
  static Row GetNextBonus(E_AccountBonusType bonusType);
  // Every reached row, every pending row, of all kinds.
  static Rows GetAchievedBonuses();
  static Rows GetPendingBonuses();
  // Every row with fromStarCount < star_count <= toStarCount (StarCount when absent); empty when
  // fromStarCount >= toStarCount.
  static Rows GetNewlyAchievedBonuses(int fromStarCount, std::optional<int> toStarCount = std::nullopt);
  // Every row of the kind, reached or not.
  static Rows GetAllBonusesOfType(E_AccountBonusType bonusType);

  // Writes StarCount and every kind's state (unlocked or locked, or the increment) to the log.
  static void LogCurrentBonuses();
};
