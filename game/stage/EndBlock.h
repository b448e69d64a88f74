#pragma once
// The end-of-stage slab: stretched to the stage width when it starts.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class EndBlock : public eng::Component {
 public:
  eng::Vector3 originalGroundModelScale{1.f, 1.f, 1.f};

  // x and z scaled so that the object's own mesh spans aspect x 20; nothing without a main
  // camera or a mesh of positive width.
  void FillWidth();

 protected:
  void Start() override;
};
