/*
 * Ties a numbered enum to a compile-time list of its member names by specializing EnumTable for
 * it. Template code that knows just the enum type can reach the names through that specialization,
 * so the enum and the list must change together.
 */
#pragma once
// E_AccountBonusType: the lasting bonus a star reward row gives. Open_ members unlock a feature,
// Inc_ members add an amount (Inc_MaxRollMult: the largest reached value is the cap).
#include "game/core/EnumTable.h"

enum class E_AccountBonusType : int {
  // Zero is a real bonus, so a value-initialized E_AccountBonusType{} means Open_AutoRoll, not
  // "unset".
  Open_AutoRoll = 0,
  Open_Collection = 1,
  Open_Event = 2,
  Inc_BlockAttackReward = 3,
  Inc_BlockDestroyReward = 4,
  Inc_GoldBlockAttackReward = 5,
  Inc_DiceBlockAttackReward = 6,
  Inc_MaxDice = 7,
  Inc_RechargeDice = 8,
  Inc_TreasureHeistReward = 9,
  Inc_MaxShield = 10,
  Inc_ChestReward = 11,
  Inc_MimicReward = 12,
  Inc_StageClearReward = 13,
  Inc_MaxRollMult = 14,
  Inc_ShutdownReward = 15,
  Inc_ShieldBreakReward = 16,
};

// The specialization stands beside the enum because it must be declared before anything first uses
// EnumTable<E_AccountBonusType>.
template <>
struct EnumTable<E_AccountBonusType> {
  static constexpr std::string_view kTypeName = "E_AccountBonusType";
  // The size is written by hand: values 0 to 16 make 17 rows. Adding a row without raising it
  // stops the build, but a new member without a row still compiles and simply has no name here.
  static constexpr std::array<EnumEntry<E_AccountBonusType>, 17> kEntries{{
      {E_AccountBonusType::Open_AutoRoll, "Open_AutoRoll"},
      {E_AccountBonusType::Open_Collection, "Open_Collection"},
      {E_AccountBonusType::Open_Event, "Open_Event"},
      {E_AccountBonusType::Inc_BlockAttackReward, "Inc_BlockAttackReward"},
      {E_AccountBonusType::Inc_BlockDestroyReward, "Inc_BlockDestroyReward"},
      {E_AccountBonusType::Inc_GoldBlockAttackReward, "Inc_GoldBlockAttackReward"},
      {E_AccountBonusType::Inc_DiceBlockAttackReward, "Inc_DiceBlockAttackReward"},
      {E_AccountBonusType::Inc_MaxDice, "Inc_MaxDice"},
      {E_AccountBonusType::Inc_RechargeDice, "Inc_RechargeDice"},
      {E_AccountBonusType::Inc_TreasureHeistReward, "Inc_TreasureHeistReward"},
      {E_AccountBonusType::Inc_MaxShield, "Inc_MaxShield"},
      {E_AccountBonusType::Inc_ChestReward, "Inc_ChestReward"},
      {E_AccountBonusType::Inc_MimicReward, "Inc_MimicReward"},
      {E_AccountBonusType::Inc_StageClearReward, "Inc_StageClearReward"},
      {E_AccountBonusType::Inc_MaxRollMult, "Inc_MaxRollMult"},
      {E_AccountBonusType::Inc_ShutdownReward, "Inc_ShutdownReward"},
      {E_AccountBonusType::Inc_ShieldBreakReward, "Inc_ShieldBreakReward"},
  }};
};
