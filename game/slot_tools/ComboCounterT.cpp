/*
 * Steps through index combinations like an odometer with its own size for each wheel. Sizes 2 and
 * 3 give 00, 01, 02, 10, 11, 12, and then false.
 */
#include "game/slot_tools/ComboCounterT.h"

#include <utility>

namespace Kestrom {

ComboCounterT::ComboCounterT(const ReelWindowMap& sGD) {
  for (const auto& [reel, windows] : sGD) counterSizes.push_back(static_cast<uint32_t>(windows.size()));
  combo.assign(counterSizes.size(), 0);
}

ComboCounterT::ComboCounterT(std::vector<uint32_t> sizes) : counterSizes(std::move(sizes)) {
  combo.assign(counterSizes.size(), 0);
}

bool ComboCounterT::Next() {
  for (size_t i = combo.size(); i-- > 0;) {
    // Compared as signed 64-bit values: a size of 0 gives -1, where unsigned arithmetic would wrap
    // to a huge limit.
    if (static_cast<int64_t>(combo[i]) < static_cast<int64_t>(counterSizes[i]) - 1) {
      ++combo[i];
      for (size_t k = i + 1; k < combo.size(); ++k) combo[k] = 0;
      return true;
    }
  }
  return false;
}

}  // namespace Kestrom
