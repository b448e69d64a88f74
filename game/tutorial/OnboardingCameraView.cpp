/*
 * Moves the main camera to look at a scene object and later back again, as queued coroutines
 * spread over frames. Show stores the camera's pose, zoom and projection in OnboardingSequence's
 * State, works out the vantage point and queues MoveToView; Return queues MoveBack, which reads
 * the same stored state and so depends on an earlier Show. Across frames the camera is held
 * through eng::Ref and looked up again after a wait, because it can disappear meanwhile; the move
 * then just ends.
 */
#include "game/tutorial/OnboardingCameraView.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "game/tutorial/OnboardingSequence.h"
#include "game/ui/Q.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace {

// A configured time of zero or less means the default: 0 gives 0.5 s, while 1.2 stays 1.2.
float Duration(float configured) {
  return configured > 0.f ? configured : OnboardingCameraView::DEFAULT_TRANSITION_SECONDS;
}

// Blends per component and rescales to unit length, since a weighted sum of two different
// rotations is shorter than one. Opposite inputs cancel out: with a = -b and s = 0.5 the sum is
// zero, and b is returned instead of dividing by zero.
eng::Quaternion Nlerp(const eng::Quaternion& a, const eng::Quaternion& b, float s) {
  eng::Quaternion q = a * (1.f - s) + b * s;
  const float length = glm::length(q);
  return length > 1e-6f ? q / length : b;
}

std::string Text(const eng::Vector3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }
std::string Text(const eng::Quaternion& q) {
  return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w);
}

void SetValue(eng::Camera& cam, float value, bool isOrthographic) {
  if (isOrthographic)
    cam.SetOrthographicSize(value);
  else
    cam.SetFieldOfView(value);
}

}  // namespace

float OnboardingCameraView::Smoothstep(float t) {
  // The clamp absorbs the overshoot of a last frame: 0.6 s elapsed of 0.5 s gives 1.2 and so
  // exactly 1. Early on, 0.25 gives 0.0625 * 2.5 = 0.15625, a slow start.
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

eng::Task<void> OnboardingCameraView::AnimateCameraValue(eng::Camera* cam, float from, float to, float duration,
                                                         bool isOrthographic) {
  eng::Ref<eng::Camera> ref(cam);
  if (!cam || duration <= 0.f) {
    if (cam) SetValue(*cam, to, isOrthographic);
    co_return;
  }
  float t = 0.f;
  while (true) {
    eng::Camera* c = ref.TryGet();
    if (!c) co_return;
    if (t >= duration) {
      SetValue(*c, to, isOrthographic);
      co_return;
    }
    // Time is added before the value is set, so the first pass already moves. Going from 60 to 40
    // in 0.5 s with 0.2 s frames sets 52, 44 and 40; the pass after that writes the exact target
    // and ends.
    t += static_cast<float>(eng::Time::DeltaTime());
    SetValue(*c, from + (to - from) * std::clamp(t / duration, 0.f, 1.f), isOrthographic);
    co_await eng::NextFrame();
  }
}

eng::Task<void> OnboardingCameraView::Show(OnboardingAction action) {
  eng::Log::Info("[Onboarding] ShowCameraView - Target: " + action.cameraTargetPath);
  OnboardingSequence::State& s = OnboardingSequence::GetState();
  eng::Camera* cam = eng::Camera::Main();
  s.mainCamera = cam;
  if (!cam) {
    eng::Log::Error("[Onboarding] ShowCameraView: the main camera was not found");
    co_return;
  }
  eng::Transform& t = cam->GetTransform();
  // Saved before the target is checked, so Return has a pose to go to even if the target turns out
  // to be missing. Every Show that finds a camera overwrites the previous save.
  s.cachedCameraPosition = t.Position();
  s.cachedCameraRotation = t.Rotation();
  s.cachedCameraFov = cam->FieldOfView();
  s.cachedCameraOrthographicSize = cam->OrthographicSize();
  s.cachedCameraOrthographic = cam->Orthographic();
  eng::Log::Info(
      "[Onboarding] Saved camera state - Position: {}, Rotation: {}, FOV: {}, OrthographicSize: {}, "
      "Orthographic: {}",
      Text(s.cachedCameraPosition), Text(s.cachedCameraRotation), s.cachedCameraFov, s.cachedCameraOrthographicSize,
      s.cachedCameraOrthographic);
  if (action.cameraTargetPath.empty()) {
    eng::Log::Error("[Onboarding] Camera target path is required!");
    co_return;
  }
  eng::GameObject* target = eng::GameObject::Find(action.cameraTargetPath);
  if (!target) {
    eng::Log::Warning("[Onboarding] Camera target '" + action.cameraTargetPath + "' not found!");
    co_return;
  }
  eng::Log::Info("[Onboarding] Camera target found: " + action.cameraTargetPath);
  const eng::Transform& tt = target->GetTransform();
  const eng::Vector3 p = tt.Position();
  // For a target at the origin facing +Z with +Y up, this gives (0, 1, -3) and a look direction of
  // (0, -1, 3).
  const eng::Vector3 vantage = p - 3.f * tt.Forward() + 1.f * tt.Up();
  const eng::Vector3 look = p - vantage;
  const eng::Quaternion rotation =
      glm::length(look) > 1e-6f ? glm::quatLookAtLH(glm::normalize(look), eng::Vector3(0.f, 1.f, 0.f)) : t.Rotation();
  const float duration = Duration(action.cameraTransitionTime);
  eng::Ref<eng::Camera> camRef(cam);
  // The entry may start later than this call, so it carries a weak camera reference and resolves
  // it on starting; MoveToView accepts null. The lambda only forwards to MoveToView, whose
  // by-value parameters keep the data through the frames.
  auto move = [camRef, vantage, rotation, duration, action]() -> eng::Task<void> {
    return MoveToView(camRef.TryGet(), vantage, rotation, duration, action);
  };
  eng::Task<void> queued = Q::Run(std::move(move), true);
  co_await queued;
}

eng::Task<void> OnboardingCameraView::MoveToView(eng::Camera* cam, eng::Vector3 target, eng::Quaternion rotation,
                                                 float duration, OnboardingAction action) {
  eng::Ref<eng::Camera> ref(cam);
  if (!cam) co_return;
  const eng::Vector3 startPosition = cam->GetTransform().Position();
  const eng::Quaternion startRotation = cam->GetTransform().Rotation();
  float elapsed = 0.f;
  while (elapsed < duration) {
    eng::Camera* c = ref.TryGet();
    if (!c) co_return;
    elapsed += static_cast<float>(eng::Time::DeltaTime());
    const float s = Smoothstep(elapsed / duration);
    c->GetTransform().SetPosition(startPosition + (target - startPosition) * s);
    c->GetTransform().SetRotation(Nlerp(startRotation, rotation, s));
    co_await eng::NextFrame();
  }
  eng::Camera* c = ref.TryGet();
  if (!c) co_return;
  c->GetTransform().SetPosition(target);
  c->GetTransform().SetRotation(rotation);
  // The zoom starts once the move is done and takes the same duration again, so 0.5 s can become
  // about 1 s in total. A size or field of view of zero or less keeps the current value, but the
  // projection is still set, after the zoom.
  if (action.useOrthographic) {
    if (action.cameraOrthographicSize > 0.f)
      co_await AnimateCameraValue(c, c->OrthographicSize(), action.cameraOrthographicSize, duration, true);
    if (eng::Camera* after = ref.TryGet()) after->SetOrthographic(true);
  } else {
    if (action.cameraFov > 0.f) co_await AnimateCameraValue(c, c->FieldOfView(), action.cameraFov, duration, false);
    if (eng::Camera* after = ref.TryGet()) after->SetOrthographic(false);
  }
  eng::Log::Info("[Onboarding] Camera view transition completed, continuing to next action...");
}

eng::Task<void> OnboardingCameraView::Return(OnboardingAction action) {
  eng::Log::Info("[Onboarding] ReturnCameraView - Returning to original camera position");
  OnboardingSequence::State& s = OnboardingSequence::GetState();
  // Without a view saved in this process there is nothing to return to: the camera stays.
  if (s.cachedCameraRotation == eng::Quaternion(0.f, 0.f, 0.f, 0.f)) {
    eng::Log::Warning("[Onboarding] ReturnCameraView: no camera view was saved; the camera stays where it is");
    co_return;
  }
  // The camera saved by Show is preferred; if the reference is empty, the current main camera
  // takes over and is remembered.
  if (!s.mainCamera) s.mainCamera = eng::Camera::Main();
  eng::Camera* cam = s.mainCamera.TryGet();
  if (!cam) {
    eng::Log::Warning("[Onboarding] ReturnCameraView: the main camera was not found; the camera cannot be returned");
    co_return;
  }
  const float duration = Duration(action.cameraTransitionTime);
  eng::Ref<eng::Camera> camRef(cam);
  auto back = [camRef, duration]() -> eng::Task<void> { return MoveBack(camRef.TryGet(), duration); };
  eng::Task<void> queued = Q::Run(std::move(back), true);
  co_await queued;
}

eng::Task<void> OnboardingCameraView::MoveBack(eng::Camera* cam, float duration) {
  eng::Ref<eng::Camera> ref(cam);
  if (!cam) co_return;
  // The saved values are read through this reference on each frame, not copied at the start.
  // Unlike in MoveToView, position, rotation and zoom run together over one duration with the same
  // easing, and only the value belonging to the saved projection is blended.
  const OnboardingSequence::State& s = OnboardingSequence::GetState();
  const eng::Vector3 startPosition = cam->GetTransform().Position();
  const eng::Quaternion startRotation = cam->GetTransform().Rotation();
  const float startSize = cam->OrthographicSize();
  const float startFov = cam->FieldOfView();
  float elapsed = 0.f;
  while (elapsed < duration) {
    eng::Camera* c = ref.TryGet();
    if (!c) co_return;
    elapsed += static_cast<float>(eng::Time::DeltaTime());
    const float k = Smoothstep(elapsed / duration);
    c->GetTransform().SetPosition(startPosition + (s.cachedCameraPosition - startPosition) * k);
    c->GetTransform().SetRotation(Nlerp(startRotation, s.cachedCameraRotation, k));
    if (s.cachedCameraOrthographic)
      c->SetOrthographicSize(startSize + (s.cachedCameraOrthographicSize - startSize) * k);
    else
      c->SetFieldOfView(startFov + (s.cachedCameraFov - startFov) * k);
    co_await eng::NextFrame();
  }
  eng::Camera* c = ref.TryGet();
  if (!c) co_return;
  c->GetTransform().SetPosition(s.cachedCameraPosition);
  c->GetTransform().SetRotation(s.cachedCameraRotation);
  if (s.cachedCameraOrthographic) {
    c->SetOrthographicSize(s.cachedCameraOrthographicSize);
    c->SetOrthographic(true);
  } else {
    c->SetFieldOfView(s.cachedCameraFov);
    c->SetOrthographic(false);
  }
  eng::Log::Info("[Onboarding] Camera returned to original position");
}
