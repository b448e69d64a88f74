#pragma once
// E_StoreCategory: product category of a store row (StoreRow.category); nothing reads it.
#include "game/core/EnumTable.h"

enum class E_StoreCategory : int {
  None = 0,
};

template <>
struct EnumTable<E_StoreCategory> {
  static constexpr std::string_view kTypeName = "E_StoreCategory";
  static constexpr std::array<EnumEntry<E_StoreCategory>, 1> kEntries{{
      {E_StoreCategory::None, "None"},
  }};
};
