#pragma once
// The random draws of the Lucky slot's outcome: the game passes the engine's global source, tests
// and the simulator a seeded generator or a scripted sequence.
class ISlotRandom {
 public:
  virtual ~ISlotRandom() = default;
  // An integer in [min, max) (max excluded); min when max <= min.
  virtual int Range(int min, int max) = 0;
  // A real in [0, 1], both ends included.
  virtual float Value() = 0;
};
