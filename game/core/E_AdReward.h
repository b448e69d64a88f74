/*
 * Pairs each purpose's number with its text name through EnumTable; a new purpose needs an
 * enumerator, an entry and a larger array size.
 */
#pragma once
// E_AdReward: purposes of rewarded ads (key of UserData::AdRewardRecordMap).
#include "game/core/EnumTable.h"

enum class E_AdReward : int {
  None = 0,
  Refill_Dice = 1,
  Purchase_By_Ads = 10001,
};

template <>
struct EnumTable<E_AdReward> {
  static constexpr std::string_view kTypeName = "E_AdReward";
  static constexpr std::array<EnumEntry<E_AdReward>, 3> kEntries{{
      {E_AdReward::None, "None"},
      {E_AdReward::Refill_Dice, "Refill_Dice"},
      {E_AdReward::Purchase_By_Ads, "Purchase_By_Ads"},
  }};
};
