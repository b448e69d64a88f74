#pragma once
// A balloon that sways in the wind: every 10 s of game time it turns a few degrees about z one
// way and then back, each turn eased in and out.
#include "engine/core/Component.h"
#include "game/slot/kestrom/EaseAnim.h"

#include <functional>

namespace Kestrom {

class BallonWind : public eng::Component {
 public:
  bool animBalloonsLeftComplete = true;
  double nextAnimTime = 0;
  float dirF = 1;

  void AnimateBaloon();
  void RotateZ(float angle, float time, float startDelay, EaseAnim ease, std::function<void()> completeCallBack);
  void RotateStepZ(float dA);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace Kestrom
