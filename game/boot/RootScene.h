#pragma once
// Placed in every scene: holds the frame-rate target at 60.
#include "engine/core/Component.h"

class RootScene : public eng::Component {
 public:
  static constexpr int FRAME_RATE = 60;

 protected:
  void Awake() override;
  void Start() override {}
};
