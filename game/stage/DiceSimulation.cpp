#include "game/stage/DiceSimulation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/stage/Dice.h"
#include "game/stage/DiceLocomotion.h"

namespace Valtrune {

eng::Collider* DiceSimulation::Collider() const {
  DiceLocomotion* loco = Locomotion();
  return loco ? loco->Collider() : nullptr;
}

void DiceSimulation::Setup(const FaceMap& faceMap) {
  _faceMap = faceMap;
  _locomotion = GetComponent<DiceLocomotion>();
}

void DiceSimulation::Roll(const eng::Vector3& force, const eng::Vector3& torque) {
  if (DiceLocomotion* loco = Locomotion()) loco->Roll(force, torque);
}

void DiceSimulation::AddPoseToTrajectory() {
  if (DiceLocomotion* loco = Locomotion()) _trajectory.push_back(loco->GetPose());
}

bool DiceSimulation::ApproxEqual(const eng::Vector3& a, const eng::Vector3& b) {
  return eng::math::Approximately(a.x, b.x) && eng::math::Approximately(a.y, b.y) && eng::math::Approximately(a.z, b.z);
}

bool DiceSimulation::IsStationaryOnStep() const {
  DiceLocomotion* loco = Locomotion();
  eng::Rigidbody* rb = loco ? loco->RB() : nullptr;
  // A twin without a body counts as at rest, so a loop that waits for rest can end.
  if (!rb) return true;
  const eng::Vector3 zero(0.f);
  return ApproxEqual(rb->AngularVelocity(), zero) && ApproxEqual(rb->Velocity(), zero);
}

void DiceSimulation::ResetSimulationDice(Dice& dice) {
  _trajectory.clear();
  if (DiceLocomotion* loco = Locomotion()) loco->ResetDice(dice.GetPose());
  _faceMap = dice.faceMap;
}

void DiceSimulation::Destroy() {
  if (IsAlive()) eng::Destroy(GetGameObject());
}

int DiceSimulation::Outcome() const { return _faceMap.FaceLookingUp(GetTransform().LocalToWorldMatrix()); }

}  // namespace Valtrune
