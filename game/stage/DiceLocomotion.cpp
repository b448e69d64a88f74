/*
 * Drives one body in two modes: kinematic while it is placed or replayed, dynamic once Roll throws
 * it. Both replays go through Show and then wait a physics step, because the body carries out a
 * requested move during the step. Cancellation ends them at that wait, without onComplete.
 */
#include "game/stage/DiceLocomotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace Valtrune {

void DiceLocomotion::Awake() {
  _rb = GetComponent<eng::Rigidbody>();
  if (eng::Rigidbody* rb = _rb.TryGet()) rb->SetIsKinematic(true);
}

eng::Collider* DiceLocomotion::Collider() {
  if (!_collider) _collider = GetComponent<eng::Collider>();
  return _collider.TryGet();
}

Pose DiceLocomotion::GetPose() const {
  if (eng::Rigidbody* rb = RB()) return {rb->Position(), rb->Rotation()};
  return {GetTransform().Position(), GetTransform().Rotation()};
}

void DiceLocomotion::ResetDice(const Pose& pose) {
  if (eng::Rigidbody* rb = RB()) {
    rb->SetIsKinematic(true);
    rb->SetPosition(pose.position);
    rb->SetRotation(pose.rotation);
  } else {
    GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
  }
}

void DiceLocomotion::Roll(const eng::Vector3& force, const eng::Vector3& torque) {
  eng::Rigidbody* rb = RB();
  if (!rb) return;
  // Must come first, as a kinematic body does not respond to forces.
  rb->SetIsKinematic(false);
  rb->AddForce(force, eng::ForceMode::Impulse);
  rb->AddTorque(torque, eng::ForceMode::Impulse);
}

void DiceLocomotion::Show(const Pose& pose) {
  if (eng::Rigidbody* rb = RB()) {
    rb->MovePosition(pose.position);
    rb->MoveRotation(pose.rotation);
  } else {
    GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
  }
}

eng::Task<void> DiceLocomotion::Play(std::vector<Pose> poses, std::function<void()> onComplete,
                                     eng::CancellationToken token) {
  // The list is a by-value parameter, so the references into it survive the waits.
  for (const Pose& pose : poses) {
    Show(pose);
    co_await eng::NextPhysicsStep(token);
  }
  if (onComplete) onComplete();
}

eng::Task<void> DiceLocomotion::PlayInTime(std::vector<Pose> poses, std::function<void()> onComplete,
                                           float completeTime, eng::CancellationToken token, float stepLength) {
  const size_t n = poses.size();
  // Handled apart because n - 1 would wrap around for an unsigned 0.
  if (n == 0) {
    co_await eng::NextPhysicsStep(token);
    if (onComplete) onComplete();
    co_return;
  }
  float t = 0.f;
  while (t < completeTime) {
    // With 11 poses over 1 s, t = 0.25 gives 2.5 and shows poses[2]. A completeTime of 0 or less
    // skips the loop, so nothing divides by it.
    const float share = t / completeTime * static_cast<float>(n - 1);
    const size_t index = std::min(n - 1, static_cast<size_t>(std::trunc(share)));
    Show(poses[index]);
    t += stepLength;
    co_await eng::NextPhysicsStep(token);
  }
  if (onComplete) onComplete();
}

}  // namespace Valtrune
