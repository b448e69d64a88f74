#pragma once
// The player's character in the steal raid: turns toward a target and jumps onto it in an arc,
// and falls after a wrong floor. `isJumping` holds from the start of a jump (set before the call
// returns) until it lands, and during the fall. Its animator's triggers are "Jump", "Idle", "Get",
// "Win" and "Fail"; its animation event "OnLanding" plays the landing vibration.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace eng {
class Animator;
class Transform;
}  // namespace eng

class AnimEvent;

class StealPlayerNpc : public eng::Component {
 public:
  static constexpr float TURN_SECONDS = 0.5f;
  static constexpr const char* LANDING_HAPTIC = "Steel/jumpandlanding";
  static constexpr float LANDING_HAPTIC_INTENSITY = 0.1f;
  static constexpr float FALL_DROP = 50.f;

  float delayBeforeJump = 0.5f;
  float jumpPower = 2.f;
  float jumpDuration = 0.5f;
  eng::Ref<eng::Animator> animator;
  eng::Ref<AnimEvent> animEvent;
  bool isJumping = false;

  // Fire-and-forget jump; nothing while already jumping.
  void JumpToPosition(const eng::Vector3& targetPosition);
  eng::Task<void> JumpWithArc(eng::Vector3 targetPosition);
  void OnLanding();
  bool IsJumping() const { return isJumping; }
  void PlayGetAnimation() { Trigger("Get"); }
  void PlayWinAnimation() { Trigger("Win"); }
  eng::Task<void> LookForward(float duration);
  eng::Task<void> FallWithFloor(eng::Ref<eng::Transform> floorTransform, float duration);

  // The character "StealNpc": a body with its animator states and triggers.
  static StealPlayerNpc& Build(eng::Transform* parent);

 protected:
  void Awake() override;

 private:
  void Trigger(const char* name);
  eng::Task<void> JumpAsync(eng::Vector3 targetPosition);
  eng::Task<void> TurnTo(eng::Quaternion rotation, float duration);
};
