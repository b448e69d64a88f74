/*
 * Splits a die into body, graphic and twin, then carries a throw from one to the next.
 * RollDiceWithOutCome places and throws the twin and remembers the request; once the simulation
 * has run, PlaySimulation turns the graphic for the requested face and hands the recorded poses to
 * DiceLocomotion. The turn sits on the graphic alone, so the body follows the simulated path
 * unchanged. One Replay at a time is held in _play, and its token is how a new throw, a teleport
 * or destruction ends it.
 */
#include "game/stage/Dice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/stage/DiceGraphic.h"
#include "game/stage/DiceLocomotion.h"
#include "game/stage/DiceSimulation.h"
#include "game/stage/DiceUtility.h"
#include "game/stage/ProjectionSceneManager.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Valtrune {

namespace {

// Two vectors count as equal when the squared length of their difference is this small.
constexpr float kEqualSqr = 9.99999944e-11f;

// The limit is on the squared length, so vectors less than about 0.00001 apart count as equal.
bool Equal(const eng::Vector3& a, const eng::Vector3& b) {
  const eng::Vector3 d = a - b;
  return glm::dot(d, d) < kEqualSqr;
}

}  // namespace

Dice::Dice(const Dice& other)
    : Component(other),
      _usePlaybackTime(other._usePlaybackTime),
      hideGraphicObject(other.hideGraphicObject),
      faceMap(other.faceMap),
      _playbackTime(other._playbackTime) {}

// ---- Set-up

void Dice::Start() {
  // The stripped copies must not split again, or each would make further copies. Below, the
  // graphic is copied before the die loses its render components, and the locomotion exists before
  // the twin's set-up asks it for the collider.
  if (_isClone) return;
  GetProjectionSceneManager();
  CreateGfx();
  DiceUtility::DestroyRenderComponents(GetGameObject());
  SetupLocomotion();
  SetupProjection();
}

// The die component is disabled and marked as a clone before it is destroyed, so its Start and
// OnDestroy do nothing. The children are listed first because destroying one changes the list
// being walked; for the twin they include the graphic already made.
void Dice::SetClone(eng::GameObject& copy) {
  Dice* die = copy.GetComponent<Dice>();
  if (die) {
    die->SetEnabled(false);
    die->_isClone = true;
  }
  std::vector<eng::GameObject*> children;
  for (const auto& child : copy.Children()) children.push_back(child.get());
  for (eng::GameObject* child : children) eng::DestroyImmediate(child);
  if (die) eng::DestroyImmediate(die);
}

ProjectionSceneManager* Dice::GetProjectionSceneManager() {
  ProjectionSceneManager* manager = ProjectionSceneManager::Instance();
  if (!manager) {
    manager = &eng::GameObject::Create("ProjectionSceneManager").AddComponent<ProjectionSceneManager>();
    eng::Log::Warning(NO_MANAGER_WARNING);
  }
  _projectionSceneManager = manager;
  return manager;
}

void Dice::CreateGfx() {
  eng::GameObject& copy = eng::GameObject::Instantiate(GetGameObject(), &GetTransform());
  SetClone(copy);
  eng::Transform& t = copy.GetTransform();
  t.SetLocalPosition(eng::Vector3(0.f));
  t.SetLocalRotation(eng::Quaternion(1, 0, 0, 0));
  t.SetLocalScale(eng::Vector3(1.f));
  DiceUtility::DestroyNonRenderComponents(copy);
  _diceGraphic = &copy.AddComponent<DiceGraphic>();
}

void Dice::SetupLocomotion() { _locomotion = &GetGameObject().GetOrAddComponent<DiceLocomotion>(); }

void Dice::SetupProjection() {
  const eng::Transform& t = GetTransform();
  eng::GameObject& twin = eng::GameObject::Instantiate(GetGameObject(), t.Position(), t.Rotation(), nullptr);
  SetClone(twin);
  // The twin has no parent, so it takes the die's world scale as its own: a die of 0.5 under a
  // parent of 2 gets a twin of 1.
  twin.GetTransform().SetLocalScale(t.LossyScale());
  auto& simulation = twin.AddComponent<DiceSimulation>();
  simulation.Setup(faceMap);
  _simulation = &simulation;
  eng::Collider* own = _locomotion ? _locomotion->Collider() : nullptr;
  // Both colliders start in the same place; ignoring the pair keeps them from pushing each other
  // apart.
  if (own && simulation.Collider()) eng::Physics::IgnoreCollision(*own, *simulation.Collider());
  if (ProjectionSceneManager* manager = _projectionSceneManager.TryGet()) manager->AddDice(*this);
}

void Dice::OnDestroy() {
  if (_isClone) return;
  StopPlay();
  if (ProjectionSceneManager* manager = _projectionSceneManager.TryGet()) manager->RemoveDice(*this);
  // The twin is not a child of the die and would otherwise outlive it.
  if (DiceSimulation* simulation = _simulation.TryGet()) simulation->Destroy();
}

// ---- Throw and replay

void Dice::RollDiceWithOutCome(const RollData& data) {
  if (!IsActiveAndEnabled()) return;
  StopPlay();
  DiceSimulation* simulation = Simulation();
  if (!simulation) return;
  simulation->ResetSimulationDice(*this);
  simulation->Roll(data.force, data.torque);
  // Stored only once the twin is thrown, so a refused call leaves the previous request in place.
  _rollData = data;
}

void Dice::PlaySimulation() {
  DiceLocomotion* loco = _locomotion.TryGet();
  if (!loco || !Enabled() || !Simulation()) return;
  // For RandomFace the graphic is not turned here and keeps its current rotation.
  if (_rollData.faceValue != RollData::RandomFace) ChangeOutcome(_rollData.faceValue);
  OnRollStart.Invoke();
  _isRolling = true;
  _lastFaceValue = -1;
  StopPlay();
  _play = std::make_unique<Replay>();
  // The callback holds a Ref, so a replay that ends after the die is gone does nothing.
  eng::Ref<Dice> self(this);
  auto end = [self] {
    if (Dice* die = self.TryGet()) die->OnReplayEnd();
  };
  std::vector<Pose> poses = Simulation()->Trajectory();
  const eng::CancellationToken token = _play->cancel.Token();
  eng::Task<void> replay = _usePlaybackTime ? loco->PlayInTime(std::move(poses), end, _playbackTime, token)
                                            : loco->Play(std::move(poses), end, token);
  // The replay's first step runs inside the call above; with no poses it can already have ended,
  // and an OnRollEnd listener may have emptied _play.
  if (_play) _play->task = replay;
  replay.Forget();
}

// The flag is cleared first, so listeners see IsRolling() as false. They receive the requested
// value, not one read from the graphic.
void Dice::OnReplayEnd() {
  _isRolling = false;
  OnRollEnd.Invoke(_rollData.faceValue);
}

void Dice::StopPlay() {
  if (!_play) return;
  // Emptied before the cancel, so a nested StopPlay finds nothing to do. A cancelled replay never
  // reaches its completion callback.
  std::unique_ptr<Replay> play = std::move(_play);
  play->cancel.Cancel();
}

void Dice::FixedUpdate() {
  if (_isRolling && _diceGraphic) CheckFaceChange();
}

void Dice::CheckFaceChange() {
  const int face = FaceLookingUp();
  // The first reading after a start only sets the baseline: readings of 3, 3, 5 raise one event,
  // with 5.
  if (face != _lastFaceValue && _lastFaceValue != -1) OnFaceChanged.Invoke(face);
  _lastFaceValue = face;
}

void Dice::TeleportDice(const eng::Vector3& worldPos, std::optional<eng::Quaternion> worldRot, bool resyncSimulation) {
  StopPlay();
  DiceLocomotion* loco = _locomotion.TryGet();
  if (loco) loco->SetEnabled(false);
  if (auto* rb = GetComponent<eng::Rigidbody>()) {
    rb->SetPosition(worldPos);
    if (worldRot) rb->SetRotation(*worldRot);
    if (!rb->IsKinematic()) {
      rb->SetVelocity(eng::Vector3(0.f));
      rb->SetAngularVelocity(eng::Vector3(0.f));
    } else {
      // A replay's move still waiting for the next step would undo the teleport.
      rb->MovePosition(worldPos);
      rb->MoveRotation(worldRot ? *worldRot : rb->Rotation());
    }
  }
  GetTransform().SetPosition(worldPos);
  if (worldRot) GetTransform().SetRotation(*worldRot);
  // Comes after the move, because the twin is placed at the die's pose.
  if (resyncSimulation)
    if (DiceSimulation* simulation = Simulation()) simulation->ResetSimulationDice(*this);
  if (loco) loco->SetEnabled(true);
}

int Dice::FaceLookingUp() const {
  DiceGraphic* graphic = GetDiceGraphic();
  if (!graphic) return -1;
  return faceMap.FaceLookingUp(graphic->GetTransform().LocalToWorldMatrix());
}

Pose Dice::GetPose() const {
  if (DiceLocomotion* loco = _locomotion.TryGet()) return loco->GetPose();
  if (auto* rb = GetComponent<eng::Rigidbody>()) return {rb->Position(), rb->Rotation()};
  return {GetTransform().Position(), GetTransform().Rotation()};
}

// ---- The choice of the face

void Dice::ChangeOutcome(int faceValue) {
  DiceGraphic* graphic = GetDiceGraphic();
  DiceSimulation* simulation = Simulation();
  if (!graphic || !simulation) return;
  // Starting from no turn means the early returns below leave the simulated face showing.
  graphic->ResetRotation();
  const Face outcome = faceMap.GetFace(simulation->Outcome());
  if (outcome.faceValue == faceValue) return;
  const std::vector<Face> candidates = faceMap.GetFaces(faceValue);
  if (candidates.empty()) {
    eng::Log::Warning("[Dice] No face carries the value {0}: the die shows the simulated face {1}", faceValue,
                      outcome.faceValue);
    return;
  }
  // Several faces may carry the same value; one of them is picked at random.
  const Face& target = candidates[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(candidates.size())))];
  const eng::Vector3 a = outcome.faceDirection;
  const eng::Vector3 b = target.faceDirection;
  const eng::Vector3 axis = CalculateRotationAxis(a, b);
  const float angle = CalculateRotationAngle(a, b, axis);
  const float length = glm::length(axis);
  if (length <= 0.f) return;
  // The axis and angle carry the simulated face onto the target, so the negated axis brings the
  // target to the simulated face's place. With outcome (0,1,0) and target (1,0,0) the axis is
  // (0,0,-1), and 90 degrees about (0,0,1) turns x onto y.
  graphic->ChangeRotation(glm::angleAxis(glm::radians(angle), -axis / length));
}

eng::Vector3 Dice::CalculateRotationAxis(const eng::Vector3& changeVec, const eng::Vector3& targetDir) {
  const eng::Vector3 c = glm::cross(changeVec, targetDir);
  // Parallel or opposite directions have no cross product, so any perpendicular axis serves. Up is
  // crossed with the direction, or x when the direction is itself vertical: (0,1,0) against
  // (0,-1,0) gives (0,0,1).
  if (!Equal(c, eng::Vector3(0.f))) return c;
  const eng::Vector3 up(0, 1, 0);
  const eng::Vector3 reference = Equal(changeVec, up) || Equal(changeVec, -up) ? eng::Vector3(1, 0, 0) : up;
  return glm::cross(reference, changeVec);
}

float Dice::CalculateRotationAngle(const eng::Vector3& changeVec, const eng::Vector3& targetDir,
                                   const eng::Vector3& rotationAxis) {
  if (Equal(rotationAxis, eng::Vector3(0.f))) return 180.f;
  const float root = std::sqrt(glm::dot(changeVec, changeVec) * glm::dot(targetDir, targetDir));
  if (root < 1e-15f) return 0.f;
  // Rounding can push the cosine just past 1, where acos returns NaN. The result is in degrees: a
  // cosine of 0 gives 90.
  const float cosine = std::clamp(glm::dot(changeVec, targetDir) / root, -1.f, 1.f);
  return std::acos(cosine) * 57.29578f;
}

}  // namespace Valtrune
