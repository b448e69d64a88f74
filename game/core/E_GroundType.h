#pragma once
// E_GroundType: the kind of a ground block (Treasure is the gold block, Dice the dice block).
#include "game/core/EnumTable.h"

enum class E_GroundType : int {
  Normal = 0,
  Concrete = 1,
  Treasure = 2,
  Dice = 3,
};

template <>
struct EnumTable<E_GroundType> {
  static constexpr std::string_view kTypeName = "E_GroundType";
  static constexpr std::array<EnumEntry<E_GroundType>, 4> kEntries{{
      {E_GroundType::Normal, "Normal"},
      {E_GroundType::Concrete, "Concrete"},
      {E_GroundType::Treasure, "Treasure"},
      {E_GroundType::Dice, "Dice"},
  }};
};
