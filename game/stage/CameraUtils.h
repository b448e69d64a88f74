#pragma once
// Moves the object it sits on (the stage's main camera) along awaitable, cancellable paths in
// world space: over a duration along an easing curve (3t^2 - 2t^3 by default), at a speed, in
// two dimensions keeping its depth, in unscaled time, or straight towards a point at a speed.
//
// The first step of a move runs inside the call with the current frame's time; each further
// step follows a frame later. A cancelled token ends a move at its next frame wait, leaving the
// object where it is (the awaitable ends as cancelled). Moves are not exclusive: two moves on
// the same object both write the position every frame. A move ends with its object.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"

#include <optional>

class CameraUtils : public eng::Component {
 public:
  using Curve = std::optional<eng::AnimationCurve>;

  // The default easing curve: from (0, 0) to (1, 1), flat at both ends.
  static const eng::AnimationCurve& DefaultCurve();

  // Over `duration` seconds of scaled time; a duration of 0 or less jumps at once.
  eng::Task<void> MoveToPosition(eng::Vector3 targetPosition, float duration = 1.f, Curve curve = std::nullopt,
                                 eng::CancellationToken cancellationToken = {});
  // Over distance / speed seconds. std::invalid_argument for a speed that is not above 0.
  eng::Task<void> MoveToPositionBySpeed(eng::Vector3 targetPosition, float speed = 5.f, Curve curve = std::nullopt,
                                        eng::CancellationToken cancellationToken = {});
  // To (x, y, the object's current z).
  eng::Task<void> MoveToPosition2D(eng::Vector2 targetPosition, float duration = 1.f, Curve curve = std::nullopt,
                                   eng::CancellationToken cancellationToken = {});
  // As MoveToPosition, in unscaled time (it ignores the game's time scale).
  eng::Task<void> MoveToPositionUnscaled(eng::Vector3 targetPosition, float duration = 1.f, Curve curve = std::nullopt,
                                         eng::CancellationToken cancellationToken = {});
  // At most speed x frame time per frame, never past the target, until within `threshold`;
  // then onto the target.
  eng::Task<void> MoveTowardsPosition(eng::Vector3 targetPosition, float speed = 5.f, float threshold = 0.01f,
                                      eng::CancellationToken cancellationToken = {});

 private:
  eng::Task<void> MoveOver(eng::Vector3 targetPosition, float duration, Curve curve, bool unscaled,
                           eng::CancellationToken cancellationToken);
};
