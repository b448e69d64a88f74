#pragma once
// The onboarding's camera views: ShowCameraView saves the main camera's state and glides it to a
// vantage point 3 units behind and 1 unit above a named scene object (along the object's own axes),
// looking at it, then optionally zooms; ReturnCameraView glides it back to the saved state. Both
// run their movement as one queue entry with touches blocked and end when the camera has arrived.
// Moves ease with smoothstep and interpolate rotations component-wise (normalised); the zoom of a
// view is linear. All timing is game time. The saved state is the onboarding's (in memory only).
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "game/tutorial/OnboardingAction.h"

namespace eng {
class Camera;
}

class OnboardingCameraView {
 public:
  static constexpr float DEFAULT_TRANSITION_SECONDS = 0.5f;

  static eng::Task<void> Show(OnboardingAction action);
  static eng::Task<void> Return(OnboardingAction action);
  // The camera's orthographic size (isOrthographic) or field of view from `from` to `to` over
  // `duration` seconds, linearly; at once without a duration.
  static eng::Task<void> AnimateCameraValue(eng::Camera* cam, float from, float to, float duration,
                                            bool isOrthographic);
  // 3t² − 2t³ of t clamped to 0..1.
  static float Smoothstep(float t);

 private:
  static eng::Task<void> MoveToView(eng::Camera* cam, eng::Vector3 target, eng::Quaternion rotation, float duration,
                                    OnboardingAction action);
  static eng::Task<void> MoveBack(eng::Camera* cam, float duration);
};
