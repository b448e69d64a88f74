#pragma once
// Where a hit's damage number shows. A hit within WINDOW seconds of the one before it (the quick
// break's dives, a jump that lands twice) would print its number on the number still rising from
// the last hit; it moves aside instead, alternately right and left of the hit and a step further
// out each time, and a little higher, so every number of a quick run stays readable. A hit after a
// pause starts over at the hit's own spot. Times are seconds of the caller's clock.
#include "engine/core/Math.h"

#include <limits>

class DamageNumberSpread {
 public:
  static constexpr double WINDOW = 0.3;
  // World units: a damage number is about 0.8 high and up to 2 wide. Each step rises by more than
  // a number's height, so neighbours never meet even when they overlap sideways, and the outermost
  // place stays clear of the HUD's button columns at the screen's sides.
  static constexpr float STEP_X = 1.f;
  static constexpr float STEP_Y = 0.9f;
  static constexpr int MAX_STEPS = 2;  // the outermost place on each side; then it starts again

  eng::Vector3 Place(const eng::Vector3& spot, double now);

 private:
  double lastTime = -std::numeric_limits<double>::infinity();
  int streak = 0;
};
