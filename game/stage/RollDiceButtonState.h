#pragma once
// RollDiceButtonState: the roll button's state; each member's name is also its animator trigger.
#include "game/core/EnumTable.h"

enum class RollDiceButtonState : int {
  Normal = 0,   // idle; a tap is accepted once the click gate is open
  Pressed = 1,  // the pointer is down after an accepted tap; the hold timer runs
  Hold = 2,     // auto-roll is on
  Wait = 3,     // a roll or a shortage popup is handled, or auto-roll finishes its roll
};

template <>
struct EnumTable<RollDiceButtonState> {
  static constexpr std::string_view kTypeName = "RollDiceButtonState";
  static constexpr std::array<EnumEntry<RollDiceButtonState>, 4> kEntries{{
      {RollDiceButtonState::Normal, "Normal"},
      {RollDiceButtonState::Pressed, "Pressed"},
      {RollDiceButtonState::Hold, "Hold"},
      {RollDiceButtonState::Wait, "Wait"},
  }};
};
