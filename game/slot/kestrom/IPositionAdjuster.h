#pragma once
// What the controller asks of a return-to-player adjuster on its own object: whether it is active
// and enabled, and the stop positions it wants instead of the generator's (one per reel).
#include <vector>

namespace Kestrom {

class IPositionAdjuster {
 public:
  virtual ~IPositionAdjuster() = default;
  virtual bool AdjusterActive() const = 0;
  virtual std::vector<int> GetNextPositions(const std::vector<int>& fromController) = 0;
};

}  // namespace Kestrom
