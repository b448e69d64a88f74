#include "game/slot_tools/RTPAdj.h"

namespace Kestrom {

std::vector<int> RTPAdj::GetNextPositions(const std::vector<int>& fromController) {
  lastPositions = fromController;
  // Every mode but FULLRANDOM picks a precomputed window of its kind and falls back to the given
  // positions when it has none; no windows are computed here.
  return fromController;
}

}  // namespace Kestrom
