#pragma once
// One random stop position per reel, all redrawn on every Update (the controller calls it once
// per frame), from the engine's random source or the package's Mersenne Twister.
#include "game/slot/kestrom/RNGType.h"
#include "game/slot/kestrom/RandomMT.h"
#include "game/slot/kestrom/ReelData.h"

#include <functional>
#include <memory>
#include <vector>

namespace Kestrom {

class RNG {
 public:
  RNG(RNGType rngType, std::vector<ReelData> reelsData);
  RNG(const RNG&) = delete;
  RNG& operator=(const RNG&) = delete;

  // Draws once with the chosen source; allocates nothing.
  void Update() { UpdateRNGAction(); }
  // The live positions, not a copy.
  std::vector<int>& GetRandSymbols() { return randSymb; }

  std::vector<int> randSymb;
  RNGType rngType;
  std::function<void()> UpdateRNGAction;
  std::vector<ReelData> reelsData;
  std::unique_ptr<RandomMT> randomMT;
  int rand = 0;

 private:
  void EngineRandomUpdate();
  void MersenneUpdate();
};

}  // namespace Kestrom
