#pragma once
// E_GameState: the stage scene's game state (the stage manager's gameState).
#include "game/core/EnumTable.h"

enum class E_GameState : int {
  None = 0,        // the manager exists but the stage has not started
  Ready = 1,       // the stage is being prepared
  Idle = 2,        // the stage waits for a roll
  Processing = 3,  // a roll is running
  End = 4,         // the stage is cleared; the clear runs and the scene is reloaded
};

template <>
struct EnumTable<E_GameState> {
  static constexpr std::string_view kTypeName = "E_GameState";
  static constexpr std::array<EnumEntry<E_GameState>, 5> kEntries{{
      {E_GameState::None, "None"},
      {E_GameState::Ready, "Ready"},
      {E_GameState::Idle, "Idle"},
      {E_GameState::Processing, "Processing"},
      {E_GameState::End, "End"},
  }};
};
