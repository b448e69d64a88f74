/*
 * Carries the pose and field of view of the live virtual camera over to this object's transform
 * and camera. Each update first settles the follow position, then checks for a change of live
 * camera, and then either applies the target directly or advances a blend towards it. A blend
 * works from its own copies of the start pose, duration and ease, so setting a new default blend
 * does not disturb one that is running.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace eng {

void CameraBrain::LateUpdate() { ManualUpdate(static_cast<float>(Time::DeltaTime())); }

void CameraBrain::ManualUpdate(float deltaTime) {
  VirtualCamera* live = VirtualCamera::Live();
  if (!live) {
    live_.Reset();
    blending_ = false;
    return;
  }
  // The brain's late update may run before the virtual camera's own, so the follow is applied here
  // too; repeating it gives the same position.
  live->ApplyFollow();
  Transform& own = GetTransform();
  Camera* camera = GetComponent<Camera>();
  if (live != live_.TryGet()) {
    // Must be read before live_ is overwritten on the next line.
    const bool first = !live_;
    live_ = Ref<VirtualCamera>(live);
    blending_ = !first && blend_.duration > 0.f;
    if (blending_) {
      fromPosition_ = own.Position();
      fromRotation_ = own.Rotation();
      fromFieldOfView_ = camera ? camera->FieldOfView() : live->FieldOfView();
      elapsed_ = 0.f;
      duration_ = blend_.duration;
      ease_ = blend_.ease;
      // The frame of the switch shows the pose it starts from.
      deltaTime = 0.f;
    }
  }
  const Transform& target = live->GetTransform();
  if (!blending_) {
    Apply(target.Position(), target.Rotation(), live->FieldOfView());
    return;
  }
  elapsed_ += deltaTime;
  // With 0.125 s elapsed of 0.5 s, t is 0.25; blending_ is set for a positive duration, so the
  // divisor is not zero.
  const float t = math::Clamp01(elapsed_ / duration_);
  const float k = easing::Evaluate(ease_, t);
  Apply(glm::mix(fromPosition_, target.Position(), k), glm::slerp(fromRotation_, target.Rotation(), k),
        math::LerpUnclamped(fromFieldOfView_, live->FieldOfView(), k));
  if (t >= 1.f) blending_ = false;
}

void CameraBrain::Apply(const Vector3& position, const Quaternion& rotation, float fieldOfView) {
  GetTransform().SetPositionAndRotation(position, rotation);
  if (Camera* camera = GetComponent<Camera>())
    if (fieldOfView > 0.f && fieldOfView < 180.f) camera->SetFieldOfView(fieldOfView);
}

}  // namespace eng
