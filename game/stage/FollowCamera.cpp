/*
 * Moves the camera after its target: Start places it, and LateUpdate turns the target's travel
 * since the last frame into a goal height and eases towards it.
 */
#include "game/stage/FollowCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

void FollowCamera::Start() {
  eng::Transform* t = target.TryGet();
  if (!t) {
    eng::Log::Warning("{}", NO_TARGET_WARNING);
    SetEnabled(false);
    return;
  }
  lastTargetPos = t->Position();
  eng::Transform& cam = GetTransform();
  cam.SetPosition({lastTargetPos.x + offset.x, lastTargetPos.y + offset.y, cam.Position().z});
}

void FollowCamera::LateUpdate() {
  eng::Transform* t = target.TryGet();
  if (!t) return;
  eng::Transform& cam = GetTransform();
  const eng::Vector3 c = cam.Position();
  const eng::Vector3 p = t->Position();
  const float dt = static_cast<float>(eng::Time::DeltaTime());

  const float travel = p.y - lastTargetPos.y;
  // The lower bound on dt avoids a division by zero. A rise of 0.2 in 0.02 seconds gives v = 10,
  // which adds 0.5 to wanted at the default look-ahead.
  const float v = travel / std::max(dt, 0.0001f);
  const float wanted = p.y + offset.y + velocityLookAhead * v;
  const float diff = wanted - c.y;

  if (holdingFromSpike) {
    spikeTimer -= dt;
    if (spikeTimer <= 0.f) holdingFromSpike = false;
  } else if (std::fabs(v) >= spikeVelocityThreshold && std::fabs(travel) >= minSpikeTravel) {
    holdingFromSpike = true;
    spikeTimer = spikeHoldTime;
  }

  // With the default zones, a diff of 0.5 keeps c.y, 1.2 takes wanted, and 3 is cut to c.y +
  // 1.599.
  float goal;
  if (std::fabs(diff) <= softDeadZoneHalfHeight)
    goal = c.y;
  else if (std::fabs(diff) <= hardDeadZoneHalfHeight)
    goal = wanted;
  else
    goal = c.y + std::copysign(hardDeadZoneHalfHeight - 0.001f, diff >= 0.f ? 1.f : -1.f);

  // A spike slows only the upward move: 0.35 becomes 0.525.
  float smoothTime;
  if (diff > 0.f && holdingFromSpike)
    smoothTime = std::min(upSmoothTime * 1.5f, 0.6f);
  else
    smoothTime = diff > 0.f ? upSmoothTime : downSmoothTime;

  const float y = eng::math::SmoothDamp(c.y, goal, yVelocity, smoothTime, maxVerticalCatchUpSpeed, dt);
  cam.SetPosition({p.x + offset.x, y, c.z});
  lastTargetPos = p;
}
