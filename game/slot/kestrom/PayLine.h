#pragma once
// One row of the pay table: the required icon per reel (-1 any), its pay and free spins, and its
// multipliers. The win side (clamping to the reel count, wild variants, probabilities) builds on
// these fields.
#include <vector>

namespace Kestrom {

class PayLine {
 public:
  static constexpr int maxLength = 5;

  PayLine() : line(maxLength, -1) {}

  std::vector<int> line;
  int pay = 0;
  int freeSpins = 0;
  bool showEvent = false;
  int payMult = 1;
  int freeSpinsMult = 1;
  bool useWildInFirstPosition = false;
};

}  // namespace Kestrom
