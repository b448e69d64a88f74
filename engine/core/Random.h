#pragma once
// The engine's random source (xorshift128), and seedable instances of the same generator.
#include <cstdint>

namespace eng {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 0x2545F491u) { Seed(seed); }
  void Seed(uint32_t seed);
  uint32_t NextUInt();
  // Integer in [min, max); min when max <= min.
  int Range(int min, int max);
  // Real in [min, max], both ends included.
  float Range(float min, float max);
  // Real in [0, 1], both ends included.
  float Value();

 private:
  uint32_t s_[4];
};

// The engine-wide source, as game code calls it.
struct Random {
  static RandomGenerator& Shared();
  static void InitState(uint32_t seed) { Shared().Seed(seed); }
  static int Range(int min, int max) { return Shared().Range(min, max); }
  static float Range(float min, float max) { return Shared().Range(min, max); }
  static float Value() { return Shared().Value(); }
};

}  // namespace eng
