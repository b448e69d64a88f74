#pragma once
// The engine's random source (xorshift128), and seedable instances of the same generator.
#include <cstdint>

namespace eng {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 0x2545F491u) { Seed(seed); }
  void Seed(uint32_t seed);
  // The draws are inline: simulators call them many millions of times a second.
  uint32_t NextUInt() {
    const uint32_t t = s_[0] ^ (s_[0] << 11);
    s_[0] = s_[1];
    s_[1] = s_[2];
    s_[2] = s_[3];
    s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
    return s_[3];
  }
  // Integer in [min, max); min when max <= min.
  int Range(int min, int max) {
    if (max <= min) return min;
    // max - min is below 2^32, so the 32-bit remainder is the whole draw.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
  }
  // Real in [min, max], both ends included.
  float Range(float min, float max) { return min + (max - min) * Value(); }
  // Real in [0, 1], both ends included.
  float Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

 private:
  uint32_t s_[4];
};

// The engine-wide source, as game code calls it.
//
// A seeded run (quillfen --seed) calls SeedRun once before the game starts: the shared source is
// seeded, and the draws that are secure in a normal run (player ids, tags, the stored seeds) come
// from RunSource instead, a second generator seeded from the same value, so that the run replays.
struct Random {
  static RandomGenerator& Shared();
  static void InitState(uint32_t seed) { Shared().Seed(seed); }
  static void SeedRun(uint32_t seed);
  // The seeded run's generator for otherwise secure draws; null in a normal run.
  static RandomGenerator* RunSource();
  static int Range(int min, int max) { return Shared().Range(min, max); }
  static float Range(float min, float max) { return Shared().Range(min, max); }
  static float Value() { return Shared().Value(); }
};

}  // namespace eng
