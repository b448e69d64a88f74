#pragma once
// E_HarvestDataKey: the custom-data keys of a harvest event's record (the member name is the key).
#include "game/core/EnumTable.h"

enum class E_HarvestDataKey : int {
  RewardIdx = 0,
};

template <>
struct EnumTable<E_HarvestDataKey> {
  static constexpr std::string_view kTypeName = "E_HarvestDataKey";
  static constexpr std::array<EnumEntry<E_HarvestDataKey>, 1> kEntries{{
      {E_HarvestDataKey::RewardIdx, "RewardIdx"},
  }};
};
