#pragma once
// E_ResetType: reset periods, each ending at 09:00 of the game clock (see Const).
#include "game/core/EnumTable.h"

enum class E_ResetType : int {
  Never = 0,
  Daily = 1,
  Weekly = 2,
  Monthly = 3,
};

template <>
struct EnumTable<E_ResetType> {
  static constexpr std::string_view kTypeName = "E_ResetType";
  static constexpr std::array<EnumEntry<E_ResetType>, 4> kEntries{{
      {E_ResetType::Never, "Never"},
      {E_ResetType::Daily, "Daily"},
      {E_ResetType::Weekly, "Weekly"},
      {E_ResetType::Monthly, "Monthly"},
  }};
};
