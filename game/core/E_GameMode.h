/*
 * Fixes a number and a text name for each game mode, so EnumTable.h can parse and print them; a
 * new mode must be added to both lists.
 */
#pragma once
// E_GameMode: game modes (stage table and scene stack).
#include "game/core/EnumTable.h"

enum class E_GameMode : int {
  None = 0,
  Stage = 1,
  AttackPlayer = 2,
  StealPlayer = 3,
};

template <>
struct EnumTable<E_GameMode> {
  static constexpr std::string_view kTypeName = "E_GameMode";
  static constexpr std::array<EnumEntry<E_GameMode>, 4> kEntries{{
      {E_GameMode::None, "None"},
      {E_GameMode::Stage, "Stage"},
      {E_GameMode::AttackPlayer, "AttackPlayer"},
      {E_GameMode::StealPlayer, "StealPlayer"},
  }};
};
