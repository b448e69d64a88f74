/*
 * Binds one of two draw methods at construction; each Update then overwrites randSymb in place,
 * one entry per reel.
 */
#include "game/slot/kestrom/RNG.h"

#include "engine/core/Random.h"

#include <utility>

namespace Kestrom {

// The stops are 0 until the first Update.
RNG::RNG(RNGType type, std::vector<ReelData> data)
    : randSymb(data.size(), 0), rngType(type), reelsData(std::move(data)) {
  if (rngType == RNGType::MersenneTwister) {
    randomMT = std::make_unique<RandomMT>();
    // The stored lambda keeps this object's address, so a copied RNG would draw into the original.
    UpdateRNGAction = [this] { MersenneUpdate(); };
  } else {
    UpdateRNGAction = [this] { EngineRandomUpdate(); };
  }
}

void RNG::EngineRandomUpdate() {
  for (size_t i = 0; i < randSymb.size(); ++i) {
    // An empty strip gives 0 (Range(0, 0) is its minimum).
    rand = eng::Random::Range(0, reelsData[i].Length());
    randSymb[i] = rand;
  }
}

void RNG::MersenneUpdate() {
  for (size_t i = 0; i < randSymb.size(); ++i) {
    // RandomRange includes its upper end, hence the -1; an empty strip gives 0.
    rand = randomMT->RandomRange(0, reelsData[i].Length() - 1);
    randSymb[i] = rand;
  }
}

}  // namespace Kestrom
