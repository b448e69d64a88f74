#pragma once
// One chicken of the egg farm: its idle life (a random start in "Idle", now and then "Idle_2"),
// the tap's hop (squash, rise with a full turn, fall with a squash punch; 0.66 s) and the walk-off
// to the left (1.75 s), after which its container is hidden. Its marker "Arrow" shows while it
// waits to be tapped.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Sequence.h"

#include <functional>

namespace eng {
class Animator;
}

class Event_EggDropChicken : public eng::Component {
 public:
  ENG_CLONEABLE(Event_EggDropChicken)
  static constexpr float WALK_TO_X = -3.5f;
  static constexpr float WALK_SECONDS = 1.75f;
  static constexpr float JUMP_SECONDS = 0.66f;

  Event_EggDropChicken() = default;
  Event_EggDropChicken(const Event_EggDropChicken& other)
      : eng::Component(other), arrow(other.arrow), shadow(other.shadow), animator(other.animator) {}
  void RemapReferences(const eng::ObjectRemap& remap) override;

  eng::Ref<eng::GameObject> arrow;
  eng::Ref<eng::GameObject> shadow;
  eng::Ref<eng::Animator> animator;
  bool isJumping = false;
  bool isWalkingAway = false;

  void Jump(std::function<void()> onComplete);
  void WalkAndDisappear(std::function<void()> onComplete);
  void ResetToInitialState();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  void Play(const std::string& state);
  eng::Task<void> IdleLife();

  eng::Sequence walkSequence;
  eng::Vector3 initialLocalPosition{0.f};
  eng::Quaternion initialLocalRotation{1.f, 0.f, 0.f, 0.f};
  eng::Vector3 initialLocalScale{1.f};
  eng::Vector3 shadowInitialLocalPosition{0.f};
  eng::Vector3 shadowInitialLocalScale{1.f};
};
