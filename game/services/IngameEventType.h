#pragma once
// The kind of an analytics event; every sender passes None.
#include "game/core/EnumTable.h"

enum class IngameEventType : int {
  None = 0,
};

template <>
struct EnumTable<IngameEventType> {
  static constexpr std::string_view kTypeName = "IngameEventType";
  static constexpr std::array<EnumEntry<IngameEventType>, 1> kEntries{{
      {IngameEventType::None, "None"},
  }};
};
