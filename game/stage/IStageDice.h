#pragma once
// The scene's dice as the roll loop drives them (the dice manager implements it).
#include "engine/core/Task.h"
#include "game/core/E_DiceEvent.h"

#include <functional>

class IStageDice {
 public:
  using EndCallback = std::function<void(int sum, E_DiceEvent diceEvent)>;
  using Callback = std::function<void()>;

  virtual ~IStageDice() = default;
  // Throws the dice. Calls endCb once with the result; on a Lucky roll it first calls
  // luckySlotShowCb and, 750 ms later, luckySlotRunCb.
  virtual void RollDice(EndCallback endCb, Callback luckySlotShowCb, Callback luckySlotRunCb) = 0;
  // Creates the given number of dice.
  virtual eng::Task<void> InitDice(int count) = 0;
};
