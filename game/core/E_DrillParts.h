/*
 * Numbers and names the drill's parts from 0 without a None value, so a value-initialized part is
 * Body, not an empty choice.
 */
#pragma once
// E_DrillParts: the drill's parts, one upgrade card each.
#include "game/core/EnumTable.h"

enum class E_DrillParts : int {
  Body = 0,
  Booster = 1,
  Core = 2,
  Drill = 3,
};

template <>
struct EnumTable<E_DrillParts> {
  static constexpr std::string_view kTypeName = "E_DrillParts";
  static constexpr std::array<EnumEntry<E_DrillParts>, 4> kEntries{{
      {E_DrillParts::Body, "Body"},
      {E_DrillParts::Booster, "Booster"},
      {E_DrillParts::Core, "Core"},
      {E_DrillParts::Drill, "Drill"},
  }};
};
