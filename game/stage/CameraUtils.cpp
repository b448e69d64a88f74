/*
 * Timed moves all run in MoveOver, which blends from the position at its first step to the target
 * by eased progress; the speed and 2D variants first work out a duration or a target.
 * MoveTowardsPosition keeps no start: it measures the remaining way afresh each frame, so it still
 * arrives if something else shifts the object. Both loops end by writing the exact target, which a
 * cancelled wait skips.
 */
#include "game/stage/CameraUtils.h"

#include "engine/core/Engine.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

const eng::AnimationCurve& CameraUtils::DefaultCurve() {
  static const eng::AnimationCurve curve = eng::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
  return curve;
}

eng::Task<void> CameraUtils::MoveToPosition(eng::Vector3 targetPosition, float duration, Curve curve,
                                            eng::CancellationToken cancellationToken) {
  return MoveOver(targetPosition, duration, std::move(curve), false, std::move(cancellationToken));
}

eng::Task<void> CameraUtils::MoveToPositionUnscaled(eng::Vector3 targetPosition, float duration, Curve curve,
                                                    eng::CancellationToken cancellationToken) {
  return MoveOver(targetPosition, duration, std::move(curve), true, std::move(cancellationToken));
}

eng::Task<void> CameraUtils::MoveOver(eng::Vector3 targetPosition, float duration, Curve curve, bool unscaled,
                                      eng::CancellationToken cancellationToken) {
  // The curve is a by-value parameter, so the coroutine keeps it alive across the waits and this
  // reference stays valid.
  const eng::AnimationCurve& ease = curve ? *curve : DefaultCurve();
  eng::Transform& t = GetTransform();
  const eng::Vector3 start = t.Position();
  float elapsed = 0.f;
  while (elapsed < duration) {
    elapsed += static_cast<float>(unscaled ? eng::Time::UnscaledDeltaTime() : eng::Time::DeltaTime());
    // With the default curve, 0.25 s into a 1 s move gives 3 * 0.0625 - 2 * 0.015625, about 0.156
    // of the way. The clamp stops a custom curve from overshooting either end.
    const float progress = std::clamp(ease.Evaluate(elapsed / duration), 0.f, 1.f);
    t.SetPosition(start + (targetPosition - start) * progress);
    co_await eng::NextFrame(cancellationToken);
  }
  t.SetPosition(targetPosition);
}

eng::Task<void> CameraUtils::MoveToPositionBySpeed(eng::Vector3 targetPosition, float speed, Curve curve,
                                                   eng::CancellationToken cancellationToken) {
  // The negated test refuses NaN as well.
  if (!(speed > 0.f)) throw std::invalid_argument("CameraUtils::MoveToPositionBySpeed: the speed must be above 0");
  const float distance = glm::distance(GetTransform().Position(), targetPosition);
  // 10 units at speed 5 take 2 s; the speed is an average, since the curve still eases.
  co_await MoveToPosition(targetPosition, distance / speed, std::move(curve), std::move(cancellationToken));
}

eng::Task<void> CameraUtils::MoveToPosition2D(eng::Vector2 targetPosition, float duration, Curve curve,
                                              eng::CancellationToken cancellationToken) {
  const eng::Vector3 target{targetPosition.x, targetPosition.y, GetTransform().Position().z};
  co_await MoveToPosition(target, duration, std::move(curve), std::move(cancellationToken));
}

eng::Task<void> CameraUtils::MoveTowardsPosition(eng::Vector3 targetPosition, float speed, float threshold,
                                                 eng::CancellationToken cancellationToken) {
  eng::Transform& t = GetTransform();
  while (glm::distance(t.Position(), targetPosition) > threshold) {
    const eng::Vector3 current = t.Position();
    const float step = speed * static_cast<float>(eng::Time::DeltaTime());
    const eng::Vector3 delta = targetPosition - current;
    const float distance = glm::length(delta);
    // With 0.25 left and steps of 0.1, the distance goes 0.15, 0.05, then lands on the target. The
    // zero test avoids dividing by a zero distance.
    t.SetPosition(distance <= step || distance == 0.f ? targetPosition : current + delta / distance * step);
    co_await eng::NextFrame(cancellationToken);
  }
  t.SetPosition(targetPosition);
}
