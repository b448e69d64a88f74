#pragma once
// E_PopupType: the kind an opener gives a popup's stack entry: Default closes with the back key,
// Loading counts as loading and never closes with it, DoNotClose never closes with it either.
#include "game/core/EnumTable.h"

enum class E_PopupType : int {
  Default = 0,
  Loading = 1,
  DoNotClose = 2,
};

template <>
struct EnumTable<E_PopupType> {
  static constexpr std::string_view kTypeName = "E_PopupType";
  static constexpr std::array<EnumEntry<E_PopupType>, 3> kEntries{{
      {E_PopupType::Default, "Default"},
      {E_PopupType::Loading, "Loading"},
      {E_PopupType::DoNotClose, "DoNotClose"},
  }};
};
