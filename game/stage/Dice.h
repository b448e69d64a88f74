#pragma once
// A die that lands on a chosen face. When it starts, the die's object is split in three: the
// object itself keeps its collider and a kinematic body and stops rendering; a render-only copy
// under it shows the die (DiceGraphic); a physics-only twin lives in the prediction scene
// (DiceSimulation). A throw is computed on the twin (RollDiceWithOutCome, then
// ProjectionSceneManager::Simulate); PlaySimulation turns the graphic inside the body so that the
// chosen face sits where the simulated top face ends, and replays the twin's poses on the body.
#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/stage/DiceEvent.h"
#include "game/stage/FaceMap.h"
#include "game/stage/Pose.h"
#include "game/stage/RollData.h"

#include <memory>
#include <optional>

namespace eng {
class GameObject;
}

namespace Valtrune {

class DiceGraphic;
class DiceLocomotion;
class DiceSimulation;
class ProjectionSceneManager;

class Dice : public eng::Component {
 public:
  ENG_CLONEABLE(Dice)
  static constexpr const char* NO_MANAGER_WARNING = "ProjectionSceneManager not found, creating a new one";

  Dice() = default;
  // A copy has the settings and faces of the original, none of its parts.
  Dice(const Dice& other);

  // Replay over PlaybackTime seconds instead of one recorded pose per physics step.
  bool _usePlaybackTime = false;
  bool hideGraphicObject = true;
  FaceMap faceMap;

  DiceEvent<> OnRollStart;
  DiceEvent<int> OnRollEnd;
  DiceEvent<int> OnFaceChanged;

  float PlaybackTime() const { return _playbackTime; }
  void SetPlaybackTime(float seconds) { _playbackTime = seconds; }
  DiceGraphic* GetDiceGraphic() const { return _diceGraphic.TryGet(); }
  DiceSimulation* Simulation() const { return _simulation.TryGet(); }
  const RollData& GetRollData() const { return _rollData; }
  bool IsRolling() const { return _isRolling; }
  bool IsClone() const { return _isClone; }

  // Prepares the twin at the die's pose and throws it (nothing on a disabled or inactive die, or
  // before the die has started).
  void RollDiceWithOutCome(const RollData& data);
  // Chooses the face and starts the replay; call after ProjectionSceneManager::Simulate.
  void PlaySimulation();
  // Moves the die at once (stopping a replay without OnRollEnd); the rotation is kept when none
  // is given; with resyncSimulation the twin is placed at the new pose too.
  void TeleportDice(const eng::Vector3& worldPos, std::optional<eng::Quaternion> worldRot = std::nullopt,
                    bool resyncSimulation = false);
  // The value of the face shown on top (read from the graphic, its rotation included); -1
  // without a graphic.
  int FaceLookingUp() const;
  // The pose of the die's body.
  Pose GetPose() const;

  // The turn of the graphic that shows faceValue where the simulated top face ends.
  void ChangeOutcome(int faceValue);
  static eng::Vector3 CalculateRotationAxis(const eng::Vector3& changeVec, const eng::Vector3& targetDir);
  static float CalculateRotationAngle(const eng::Vector3& changeVec, const eng::Vector3& targetDir,
                                      const eng::Vector3& rotationAxis);

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  struct Replay {
    eng::CancellationTokenSource cancel;
    eng::Task<void> task;
  };

  // Turns a fresh copy of a die into a stripped part: no die component, no children.
  static void SetClone(eng::GameObject& copy);
  ProjectionSceneManager* GetProjectionSceneManager();
  void CreateGfx();
  void SetupLocomotion();
  void SetupProjection();
  void CheckFaceChange();
  void StopPlay();
  void OnReplayEnd();

  float _playbackTime = 1.f;
  std::unique_ptr<Replay> _play;
  bool _isClone = false;
  eng::Ref<DiceGraphic> _diceGraphic;
  eng::Ref<DiceLocomotion> _locomotion;
  eng::Ref<DiceSimulation> _simulation;
  eng::Ref<ProjectionSceneManager> _projectionSceneManager;
  RollData _rollData = RollData::Default();
  int _lastFaceValue = -1;
  bool _isRolling = false;
};

}  // namespace Valtrune
