#pragma once
// The body driver shared by a die and its twin: reads and places the body's pose, throws it, and
// replays recorded poses on it once per physics step of the main scene.
#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/stage/Pose.h"

#include <functional>
#include <vector>

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng

namespace Valtrune {

class DiceLocomotion : public eng::Component {
 public:
  ENG_CLONEABLE(DiceLocomotion)
  static constexpr float kPhysicsStep = static_cast<float>(eng::Engine::kFixedDeltaTime);

  DiceLocomotion() = default;
  // A copy finds its own body when it wakes.
  DiceLocomotion(const DiceLocomotion& other) : Component(other) {}

  eng::Rigidbody* RB() const { return _rb.TryGet(); }
  // The object's collider, looked up on first use.
  eng::Collider* Collider();

  Pose GetPose() const;
  // Makes the body kinematic and places it at the pose.
  void ResetDice(const Pose& pose);
  // Makes the body dynamic and gives it the impulse and the angular impulse.
  void Roll(const eng::Vector3& force, const eng::Vector3& torque);

  // Moves the body to each pose in turn, one per physics step, then calls onComplete one step
  // after the last pose.
  eng::Task<void> Play(std::vector<Pose> poses, std::function<void()> onComplete, eng::CancellationToken token = {});
  // Stretches the poses over completeTime seconds: on each physics step shows the pose at the
  // elapsed share of the time (no interpolation) and calls onComplete once the time is up. An
  // empty list completes at the next physics step. `stepLength` is the time one physics step adds.
  eng::Task<void> PlayInTime(std::vector<Pose> poses, std::function<void()> onComplete, float completeTime,
                             eng::CancellationToken token = {}, float stepLength = kPhysicsStep);

 protected:
  void Awake() override;

 private:
  void Show(const Pose& pose);

  eng::Ref<eng::Rigidbody> _rb;
  eng::Ref<eng::Collider> _collider;
};

}  // namespace Valtrune
