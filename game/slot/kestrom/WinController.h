#pragma once
// The machine's win side, as far as the spin routine and the spin states ask it: the win search
// (switched off in this system: it finds nothing), whether the spin won, the coins, free spins and
// multipliers of the result, and clearing the win display. The evaluation, the line and scatter
// wins and the display routines belong to the win controller itself.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace Kestrom {

class JackPot;

class WinController : public eng::Component {
 public:
  void SearchWinSymbols() {}
  // Whether the last spin won; leaves the outputs and the jackpot list as the caller set them.
  bool HasAnyWinn(bool& /*hasLineWin*/, bool& /*hasScatterWin*/, std::vector<eng::Ref<JackPot>>& /*jackPotWin*/) {
    return false;
  }
  int GetLineWinCoins() const { return 0; }
  int GetScatterWinCoins() const { return 0; }
  int GetWinSpins() const { return 0; }
  int GetPayMultiplier() const { return 1; }
  int GetFreeSpinsMultiplier() const { return 1; }

  void WinEffectsShow(bool /*flashingLines*/, bool /*showSymbolParticles*/) {}
  void WinShowCancel() {}
  void ResetWin() {}
};

}  // namespace Kestrom
