#pragma once
// Turns its object about the axis that faces the viewer at a steady speed, in unscaled time, for
// as long as it is enabled: a glow or a burst behind a celebrated picture.
#include "engine/core/Component.h"

class SpinForever : public eng::Component {
 public:
  ENG_CLONEABLE(SpinForever)

  float degreesPerSecond = 30.f;  // positive turns counter-clockwise

 protected:
  void Update() override;

 private:
  float angle_ = 0.f;
};
