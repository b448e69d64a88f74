#pragma once
// E_UnitState: the state of a stage unit (the drill and every ground block).
#include "game/core/EnumTable.h"

enum class E_UnitState : int {
  Idle = 0,
  Attack = 1,
  Die = 2,
};

template <>
struct EnumTable<E_UnitState> {
  static constexpr std::string_view kTypeName = "E_UnitState";
  static constexpr std::array<EnumEntry<E_UnitState>, 3> kEntries{{
      {E_UnitState::Idle, "Idle"},
      {E_UnitState::Attack, "Attack"},
      {E_UnitState::Die, "Die"},
  }};
};
