#pragma once
// The steal floors' arrows bob up and down above their floor while they show, so that the floors a
// player may tap stand out.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class StealArrowBob : public eng::Component {
 public:
  static constexpr float HEIGHT = 0.25f;   // world units, up and down from the rest height
  static constexpr float PERIOD = 0.9f;    // seconds for one bob

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  eng::Vector3 rest_{0.f};
  double shownFor_ = 0.0;
};
