/*
 * Numbers the ad formats and repeats each one with its name in EnumTable, so both lists have to
 * change together.
 */
#pragma once
// E_AdType: ad formats counted in AdWatchRecord.
#include "game/core/EnumTable.h"

enum class E_AdType : int {
  None = 0,
  Reward = 1,
  Interstitial = 2,
};

template <>
struct EnumTable<E_AdType> {
  static constexpr std::string_view kTypeName = "E_AdType";
  static constexpr std::array<EnumEntry<E_AdType>, 3> kEntries{{
      {E_AdType::None, "None"},
      {E_AdType::Reward, "Reward"},
      {E_AdType::Interstitial, "Interstitial"},
  }};
};
