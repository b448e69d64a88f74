#include "engine/core/Random.h"

#include <chrono>

namespace eng {

void RandomGenerator::Seed(uint32_t seed) {
  // Spread the seed over the state the way a linear congruential step does.
  s_[0] = seed;
  s_[1] = s_[0] * 1812433253u + 1u;
  s_[2] = s_[1] * 1812433253u + 1u;
  s_[3] = s_[2] * 1812433253u + 1u;
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomGenerator::NextUInt() {
  uint32_t t = s_[0] ^ (s_[0] << 11);
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
  return s_[3];
}

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

float RandomGenerator::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float RandomGenerator::Range(float min, float max) { return min + (max - min) * Value(); }

RandomGenerator& Random::Shared() {
  static RandomGenerator shared(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return shared;
}

}  // namespace eng
