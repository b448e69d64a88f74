/*
 * Numbers the event slots and pairs each with its text name in EnumTable.
 */
#pragma once
// E_EventType: the four event slots (key of UserData::EventProgressMap).
#include "game/core/EnumTable.h"

enum class E_EventType : int {
  // Zero is a real slot, so a value-initialized E_EventType means Event_Harvest rather than no
  // event.
  Event_Harvest = 0,
  Event_MiniGame = 1,
  Event_Rank = 2,
  Event_Collection = 3,
};

template <>
struct EnumTable<E_EventType> {
  static constexpr std::string_view kTypeName = "E_EventType";
  static constexpr std::array<EnumEntry<E_EventType>, 4> kEntries{{
      {E_EventType::Event_Harvest, "Event_Harvest"},
      {E_EventType::Event_MiniGame, "Event_MiniGame"},
      {E_EventType::Event_Rank, "Event_Rank"},
      {E_EventType::Event_Collection, "Event_Collection"},
  }};
};
