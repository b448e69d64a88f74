#pragma once
// The Lucky slot's draws from an engine random generator (the global source, or a seeded one).
#include "engine/core/Random.h"
#include "game/slot/ISlotRandom.h"

class SlotRandomGenerator final : public ISlotRandom {
 public:
  explicit SlotRandomGenerator(eng::RandomGenerator& generator) : generator_(generator) {}

  int Range(int min, int max) override { return generator_.Range(min, max); }
  float Value() override { return generator_.Value(); }

 private:
  eng::RandomGenerator& generator_;
};
