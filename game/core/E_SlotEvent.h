/*
 * Numbers the spin outcomes from 0 to 3 and names them for EnumTable.h, which turns a value into
 * its name and back.
 */
#pragma once
// E_SlotEvent: the outcome of a lucky slot spin.
#include "game/core/EnumTable.h"

enum class E_SlotEvent : int {
  None = 0,
  One = 1,
  Double = 2,
  Jackpot = 3,
};

template <>
struct EnumTable<E_SlotEvent> {
  static constexpr std::string_view kTypeName = "E_SlotEvent";
  static constexpr std::array<EnumEntry<E_SlotEvent>, 4> kEntries{{
      {E_SlotEvent::None, "None"},
      {E_SlotEvent::One, "One"},
      {E_SlotEvent::Double, "Double"},
      {E_SlotEvent::Jackpot, "Jackpot"},
  }};
};
