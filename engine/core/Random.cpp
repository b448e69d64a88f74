#include "engine/core/Random.h"

#include <chrono>
#include <optional>

namespace eng {

void RandomGenerator::Seed(uint32_t seed) {
  // Spread the seed over the state the way a linear congruential step does.
  s_[0] = seed;
  s_[1] = s_[0] * 1812433253u + 1u;
  s_[2] = s_[1] * 1812433253u + 1u;
  s_[3] = s_[2] * 1812433253u + 1u;
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

namespace {
std::optional<RandomGenerator> g_runSource;
}

void Random::SeedRun(uint32_t seed) {
  Shared().Seed(seed);
  // A different start than the shared source's, so that the two streams do not repeat each other.
  g_runSource.emplace(seed ^ 0x9E3779B9u);
}

RandomGenerator* Random::RunSource() { return g_runSource ? &*g_runSource : nullptr; }

RandomGenerator& Random::Shared() {
  static RandomGenerator shared(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return shared;
}

}  // namespace eng
