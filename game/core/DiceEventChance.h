#pragma once
// A dice event with its chance.
#include "game/core/E_DiceEvent.h"

struct DiceEventChance {
  E_DiceEvent eventType;
  int chance;
};
