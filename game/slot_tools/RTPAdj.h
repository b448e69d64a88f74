#pragma once
// A return-to-player adjuster on a slot machine's object: records the stop positions the
// controller drew and answers with the positions of its mode. Without precomputed windows every
// mode answers with the given positions.
#include "engine/core/Component.h"
#include "game/slot/kestrom/IPositionAdjuster.h"

#include <vector>

namespace Kestrom {

class RTPAdj : public eng::Component, public IPositionAdjuster {
 public:
  enum class AdjMode { FULLRANDOM = 0, SCATTERWINS = 1, WINS = 2, LOSSES = 3, JPWINS = 4, AUTO = 5 };

  AdjMode adjMode = AdjMode::FULLRANDOM;
  // Target payout percent of the AUTO mode.
  double payOut = 80;
  // The positions the controller gave last.
  std::vector<int> lastPositions;

  bool AdjusterActive() const override { return IsActiveAndEnabled(); }
  std::vector<int> GetNextPositions(const std::vector<int>& fromController) override;
};

}  // namespace Kestrom
