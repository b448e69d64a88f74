#pragma once
// The roll-multiplier steps in order, and the largest step a maximum allows. The star-bonus
// helper of the HUD publishes the same table and rule under its own names.
#include <array>

class RollMultiplierSteps {
 public:
  static constexpr std::array<int, 10> Values{1, 2, 3, 5, 10, 20, 50, 100, 200, 500};

  // The largest step not above maxValue, scanning in order; 1 when none.
  static constexpr int GetMaxValidMultiplier(int maxValue) {
    int best = 1;
    for (int v : Values)
      if (v <= maxValue) best = v;
    return best;
  }
};
