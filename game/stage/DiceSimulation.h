#pragma once
// The physics-only twin of a die in the prediction scene: thrown in place of the die, its poses
// are recorded step by step while the prediction scene is stepped by hand.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/stage/FaceMap.h"
#include "game/stage/Pose.h"

#include <functional>
#include <vector>

namespace eng {
class Collider;
}

namespace Valtrune {

class Dice;
class DiceLocomotion;

class DiceSimulation : public eng::Component {
 public:
  ENG_CLONEABLE(DiceSimulation)
  DiceSimulation() = default;
  DiceSimulation(const DiceSimulation& other) : Component(other), _faceMap(other._faceMap) {}

  // Raised when the twin is found at rest for the fifth time in a simulation.
  std::function<void()> OnStationary = [] {};

  const std::vector<Pose>& Trajectory() const { return _trajectory; }
  DiceLocomotion* Locomotion() const { return _locomotion.TryGet(); }
  eng::Collider* Collider() const;

  void Setup(const FaceMap& faceMap);
  // Forwards the throw to the twin's body driver.
  void Roll(const eng::Vector3& force, const eng::Vector3& torque);
  void AddPoseToTrajectory();
  // Both velocities are zero in effect.
  bool IsStationaryOnStep() const;
  // Per axis: |b - a| below max(1e-6 x max(|a|, |b|), 8 x the smallest normal float).
  static bool ApproxEqual(const eng::Vector3& a, const eng::Vector3& b);
  // Empties the trajectory, places the twin at the die's body pose and takes the die's faces.
  void ResetSimulationDice(Dice& dice);
  // Destroys the twin's object.
  void Destroy();
  // The face that looks up on the twin as it stands.
  int Outcome() const;

 private:
  FaceMap _faceMap;
  eng::Ref<DiceLocomotion> _locomotion;
  std::vector<Pose> _trajectory;
};

}  // namespace Valtrune
