#pragma once
// E_BotAttackType: kinds of raid a bot makes on the player.
#include "game/core/EnumTable.h"

enum class E_BotAttackType : int {
  Attack = 0,
  Steal = 1,
};

template <>
struct EnumTable<E_BotAttackType> {
  static constexpr std::string_view kTypeName = "E_BotAttackType";
  static constexpr std::array<EnumEntry<E_BotAttackType>, 2> kEntries{{
      {E_BotAttackType::Attack, "Attack"},
      {E_BotAttackType::Steal, "Steal"},
  }};
};
