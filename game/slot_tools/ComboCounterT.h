#pragma once
// Counts through every machine window: one window index per reel, all 0 at first; each step
// raises the last reel that can still go up and sets the reels after it back to 0, so the last
// reel varies fastest. Sizes and indices are 32-bit, so a strip may be as long as memory allows.
#include "game/slot_tools/ReelWindow.h"

#include <cstdint>
#include <vector>

namespace Kestrom {

class ComboCounterT {
 public:
  explicit ComboCounterT(const ReelWindowMap& sGD);
  explicit ComboCounterT(std::vector<uint32_t> sizes);

  std::vector<int> combo;
  std::vector<uint32_t> counterSizes;

  // The next combination; false (combo unchanged) after the last one.
  bool Next();
  bool NextCombo() { return Next(); }
};

}  // namespace Kestrom
