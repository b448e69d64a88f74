#pragma once
// Drives the camera on its object from the live virtual camera (VirtualCamera::Live): in every
// late update the camera takes the live one's position, rotation and field of view. When another
// virtual camera becomes live, the camera blends from the pose and field of view it had at that
// moment to the new live camera (which may move meanwhile) over the blend's duration, by its ease
// on the scaled clock; a switch during a blend starts again from the blended pose. The first live
// camera the brain sees is taken at once. Without a live virtual camera the camera is left alone.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace eng {

class VirtualCamera;

struct CameraBlend {
  static constexpr float kDefaultSeconds = 0.5f;
  // 0 or less cuts at once.
  float duration = kDefaultSeconds;
  Ease ease = Ease::InOutQuad;
};

class CameraBrain : public Component {
 public:
  ENG_CLONEABLE(CameraBrain)
  CameraBrain() = default;
  CameraBrain(const CameraBrain&) = default;

  const CameraBlend& DefaultBlend() const { return blend_; }
  void SetDefaultBlend(const CameraBlend& blend) { blend_ = blend; }

  // The virtual camera the brain follows now (null before the first one).
  VirtualCamera* ActiveVirtualCamera() const { return live_.TryGet(); }
  bool IsBlending() const { return blending_; }

  // Brings the camera to the live virtual camera now (the late update does it every frame).
  void ManualUpdate(float deltaTime);

 protected:
  void LateUpdate() override;

 private:
  void Apply(const Vector3& position, const Quaternion& rotation, float fieldOfView);

  CameraBlend blend_;
  Ref<VirtualCamera> live_;
  bool blending_ = false;
  float elapsed_ = 0.f, duration_ = 0.f;
  Ease ease_ = Ease::InOutQuad;
  Vector3 fromPosition_{0.f};
  Quaternion fromRotation_{1.f, 0.f, 0.f, 0.f};
  float fromFieldOfView_ = 60.f;
};

}  // namespace eng
