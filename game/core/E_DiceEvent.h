/*
 * Numbers and names the dice events; None is 0, so a value-initialized event means none, and
 * Const::DICE_CHANCES lists only the other two.
 */
#pragma once
// E_DiceEvent: the dice event of a roll.
#include "game/core/EnumTable.h"

enum class E_DiceEvent : int {
  None = 0,
  Double = 1,
  Lucky = 2,
};

template <>
struct EnumTable<E_DiceEvent> {
  static constexpr std::string_view kTypeName = "E_DiceEvent";
  static constexpr std::array<EnumEntry<E_DiceEvent>, 3> kEntries{{
      {E_DiceEvent::None, "None"},
      {E_DiceEvent::Double, "Double"},
      {E_DiceEvent::Lucky, "Lucky"},
  }};
};
