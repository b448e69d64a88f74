#pragma once
// E_MiniGameOpenType: how an event's HUD button opens the event (EventData.open_type): the popup
// "Popup_" + event key, or the scene event key + "Scene".
#include "game/core/EnumTable.h"

enum class E_MiniGameOpenType : int {
  Popup = 0,
  Scene = 1,
};

template <>
struct EnumTable<E_MiniGameOpenType> {
  static constexpr std::string_view kTypeName = "E_MiniGameOpenType";
  static constexpr std::array<EnumEntry<E_MiniGameOpenType>, 2> kEntries{{
      {E_MiniGameOpenType::Popup, "Popup"},
      {E_MiniGameOpenType::Scene, "Scene"},
  }};
};
