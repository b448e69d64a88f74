#pragma once
// A slot outcome with its chance.
#include "game/core/E_SlotEvent.h"

struct SlotEventChance {
  E_SlotEvent eventType;
  int chance;
};
