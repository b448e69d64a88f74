#pragma once
// The ad formats the load scheduler loads. (The save record counts watched ads with E_AdType;
// the two are not interchangeable.)
#include "game/core/EnumTable.h"

enum class AdType : int { Rewarded = 0, Interstitial = 1 };

template <>
struct EnumTable<AdType> {
  static constexpr std::string_view kTypeName = "AdType";
  static constexpr std::array<EnumEntry<AdType>, 2> kEntries{{
      {AdType::Rewarded, "Rewarded"},
      {AdType::Interstitial, "Interstitial"},
  }};
};
