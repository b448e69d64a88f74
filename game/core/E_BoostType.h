/*
 * Numbers the boosters and gives each its text name in EnumTable.
 */
#pragma once
// E_BoostType: timed boosters (key of UserData::BoosterRecordMap).
#include "game/core/EnumTable.h"

enum class E_BoostType : int {
  // There is no None here: a value-initialized E_BoostType is Boost_DiceMatch, so absence has to
  // be expressed some other way.
  Boost_DiceMatch = 0,
  Boost_JackpotHeist = 1,
  Boost_LuckyRoll = 2,
  Boost_CoinUp = 3,
  Boost_GoldRush = 4,
};

template <>
struct EnumTable<E_BoostType> {
  static constexpr std::string_view kTypeName = "E_BoostType";
  static constexpr std::array<EnumEntry<E_BoostType>, 5> kEntries{{
      {E_BoostType::Boost_DiceMatch, "Boost_DiceMatch"},
      {E_BoostType::Boost_JackpotHeist, "Boost_JackpotHeist"},
      {E_BoostType::Boost_LuckyRoll, "Boost_LuckyRoll"},
      {E_BoostType::Boost_CoinUp, "Boost_CoinUp"},
      {E_BoostType::Boost_GoldRush, "Boost_GoldRush"},
  }};
};
