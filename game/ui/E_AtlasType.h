#pragma once
// E_AtlasType: the sprite atlases asked for by kind; an atlas's key and name are "Atlas_" + the
// member name.
#include "game/core/EnumTable.h"

enum class E_AtlasType : int {
  Npc = 0,
  Item = 1,
  Card = 2,
  Avatar = 3,
  AccountBonus = 4,
};

template <>
struct EnumTable<E_AtlasType> {
  static constexpr std::string_view kTypeName = "E_AtlasType";
  static constexpr std::array<EnumEntry<E_AtlasType>, 5> kEntries{{
      {E_AtlasType::Npc, "Npc"},
      {E_AtlasType::Item, "Item"},
      {E_AtlasType::Card, "Card"},
      {E_AtlasType::Avatar, "Avatar"},
      {E_AtlasType::AccountBonus, "AccountBonus"},
  }};
};
