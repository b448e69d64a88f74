#pragma once
// The two colours of the booster thruster for one stage look.
#include "engine/core/Math.h"

struct ThrusterColorData {
  eng::Color highlightColor{0.f, 0.f, 0.f, 0.f};
  eng::Color trailColor{0.f, 0.f, 0.f, 0.f};
};
