#pragma once
// Keeps a camera vertically on a target: a soft dead zone in which it stays put, a hard dead
// zone that limits each frame's goal, a look-ahead by the target's vertical speed, separate up
// and down smoothing (a critically damped spring with a speed cap) and a short hold after a
// sudden vertical spike. The camera's x follows the target at once; its depth never changes.
// Works after all other per-frame movement. A scene attaches it and sets its target and tuning.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Transform;
}

class FollowCamera : public eng::Component {
 public:
  static constexpr const char* NO_TARGET_WARNING = "FollowCamera: 타겟이 설정되지 않았습니다!";

  eng::Ref<eng::Transform> target;
  eng::Vector3 offset{0.f, 2.f, -5.f};
  float upSmoothTime = 0.35f;
  float downSmoothTime = 0.18f;
  float maxVerticalCatchUpSpeed = 10.f;
  float softDeadZoneHalfHeight = 0.7f;
  float hardDeadZoneHalfHeight = 1.6f;
  float spikeVelocityThreshold = 8.f;
  float spikeHoldTime = 0.08f;
  float minSpikeTravel = 0.25f;
  float velocityLookAhead = 0.05f;

  bool IsHoldingFromSpike() const { return holdingFromSpike; }
  float YVelocity() const { return yVelocity; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  eng::Vector3 lastTargetPos{0.f, 0.f, 0.f};
  float yVelocity = 0.f;
  float spikeTimer = 0.f;
  bool holdingFromSpike = false;
};
