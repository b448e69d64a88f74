/*
 * Works out a pose from the animator's state name and time, and writes it to the limbs and the
 * model each frame. PoseOf keeps nothing between calls, so the same state and time give the same
 * pose.
 */
#include "game/raids/StealNpcPose.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kTakeOff = 0.5f;  // the jump's wait before it leaves the ground

float Hop(float t, float period, float height) {
  const float k = std::fmod(t, period) / period;
  return 4.f * k * (1.f - k) * height;
}

}  // namespace

StealNpcPose::Pose StealNpcPose::PoseOf(const std::string& state, float time) {
  Pose p;
  const float t = std::max(0.f, time);
  if (state == "Jump") {
    if (t < kTakeOff) {
      // The crouch is complete after 0.2 s and is then held until take-off.
      const float k = std::min(1.f, t / 0.2f);
      p.armSwing = 20.f * k;
      p.armForward = -40.f * k;
      p.legTuck = 35.f * k;
      p.lift = -0.12f * k;
    } else {
      p.armSwing = 150.f;
      p.legTuck = 45.f;
    }
  } else if (state == "Get") {
    p.armSwing = 160.f - 10.f * std::sin(t * 12.f);
    p.lift = t < 0.4f ? Hop(t, 0.4f, 0.25f) : 0.f;
  } else if (state == "Win") {
    p.armSwing = 135.f + 15.f * std::sin(t * 10.f);
    p.lift = Hop(t, 0.5f, 0.3f);
    // The legs straighten near the ground, so that each hop lands on stretched legs.
    p.legTuck = p.lift > 0.05f ? 25.f : 0.f;
  } else if (state == "Fail") {
    p.armSwing = 120.f + 35.f * std::sin(t * 18.f);
    p.armForward = 20.f * std::sin(t * 14.f);
    p.legForward = 30.f * std::sin(t * 16.f);
  } else {
    // Any unknown state name ends up here too.
    p.armSwing = 8.f + 3.f * std::sin(t * 2.5f);
    p.lift = 0.02f * std::sin(t * 2.5f);
  }
  return p;
}

void StealNpcPose::Update() {
  const eng::Animator* a = animator.TryGet();
  const Pose p = PoseOf(a ? a->GetCurrentStateName() : std::string("Idle"),
                        a ? static_cast<float>(a->GetStateTime()) : 0.f);
  if (eng::Transform* m = model.TryGet()) m->SetLocalPosition({0.f, p.lift, 0.f});
  if (eng::Transform* arm = leftArm.TryGet()) arm->SetLocalEulerAngles({p.armForward, 0.f, -p.armSwing});
  if (eng::Transform* arm = rightArm.TryGet()) arm->SetLocalEulerAngles({p.armForward, 0.f, p.armSwing});
  // The swing has opposite signs for the two legs, while the tuck bends both the same way.
  if (eng::Transform* leg = leftLeg.TryGet()) leg->SetLocalEulerAngles({p.legForward - p.legTuck, 0.f, 0.f});
  if (eng::Transform* leg = rightLeg.TryGet()) leg->SetLocalEulerAngles({-p.legForward - p.legTuck, 0.f, 0.f});
}
