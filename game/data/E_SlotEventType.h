/*
 * Defines the numbered slot outcomes and, through an EnumTable specialization, the name belonging
 * to each number.
 */
#pragma once
// E_SlotEventType: what a lucky-slot symbol does when it stands in the middle row
// (SlotSymbolData.evnet_type).
#include "game/core/EnumTable.h"

enum class E_SlotEventType : int {
  // Zero means no event, so a value-initialized field starts out as None.
  None = 0,
  Steal = 1,
  Attack = 2,
  Shield = 3,
  Dice = 4,
  // The coin members are consecutive: Coin_n has the value n + 4, so Coin_3 is 7.
  Coin_1 = 5,
  Coin_2 = 6,
  Coin_3 = 7,
  Coin_4 = 8,
  Coin_5 = 9,
  Event = 10,
};

template <>
struct EnumTable<E_SlotEventType> {
  static constexpr std::string_view kTypeName = "E_SlotEventType";
  // A new member needs its own row here and a size above 11.
  static constexpr std::array<EnumEntry<E_SlotEventType>, 11> kEntries{{
      {E_SlotEventType::None, "None"},
      {E_SlotEventType::Steal, "Steal"},
      {E_SlotEventType::Attack, "Attack"},
      {E_SlotEventType::Shield, "Shield"},
      {E_SlotEventType::Dice, "Dice"},
      {E_SlotEventType::Coin_1, "Coin_1"},
      {E_SlotEventType::Coin_2, "Coin_2"},
      {E_SlotEventType::Coin_3, "Coin_3"},
      {E_SlotEventType::Coin_4, "Coin_4"},
      {E_SlotEventType::Coin_5, "Coin_5"},
      {E_SlotEventType::Event, "Event"},
  }};
};
