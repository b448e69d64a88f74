#pragma once
// The player's unit on the stage: a drill that stands on the top ground block and turns each pip
// of a roll into one jump. Every jump squashes, rises, hovers at the apex (armed: state Attack),
// comes down onto the top block and hits it once on the contact of its capsule with the block's
// "Ground" child; a broken block makes the drill fall to the next one and go on with the jumps
// left; when the column is gone it falls to 2 above the goal. With at least two jumps and the two
// top blocks each breakable by one hit, it powers up and dives through the blocks instead (quick
// break), one hit and one jump per block, the camera gliding after it, and hands the jumps left
// to the ordinary sequence once a block would survive. Every Jump reports completion exactly once.
//
// The look follows the player's progress: the model "S{i}_Drill" of the looping stage index under
// the "DrillContainer" child, its part models shown by level (DrillModuleChecker), the parts
// spinning (fast while jumping), an idle spin and bob, a thruster under an upgraded booster shown
// from Jump to its completion, pooled debris and a damage number on every hit.
//
// Timing: tweens run in game time; the short continuations between phases (0.1 s and 0.2 s,
// landing squashes, the rest-position update, tip turns) run on the real-time clock, bound to the
// drill and to the Jump they belong to. The drill's body has gravity only while it rests on a
// block; tweens move it everywhere else. Whichever way the stage's last block breaks (a jump's
// hit, the roll's last hit, a quick-break dive), the drill falls to 2 above the goal.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/stage/DamageNumberSpread.h"
#include "game/stage/IStageDrill.h"
#include "game/stage/ThrusterColorData.h"
#include "game/stage/UnitRoot.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Camera;
class GameObject;
class Rigidbody;
struct Collision;
}  // namespace eng

class DrillModuleChecker;
class GroundBlock;
class GroundManager;
class ThrusterEffect;

class Drill : public UnitRoot, public IStageDrill {
 public:
  static constexpr const char* THRUSTER_KEY = "Thruster";
  static constexpr const char* DIG_SOUND = "sfx_digging_small";
  static constexpr float COLLIDER_RADIUS = 1.f;
  static constexpr float COLLIDER_HEIGHT = 4.1f;
  static constexpr float THRUSTER_SCALE = 0.75f;
  static constexpr float CAMERA_HEIGHT_ABOVE_DRILL = 5.f;
  static constexpr float CAMERA_RESTORE_SECONDS = 0.5f;
  // How far above the goal the drill rests once the column is gone.
  static constexpr float GOAL_REST_HEIGHT = 2.f;
  // The y scale factors of the descent's squash, of the landing bounce that follows it and of
  // the fall's landing squash.
  static constexpr float DESCENT_SQUASH_Y = 0.97f;
  static constexpr float BOUNCE_SQUASH_Y = 0.92f;
  static constexpr float FALL_SQUASH_Y = 0.88f;
  // How far a landing that has not touched yet is pressed into the block for one physics step.
  static constexpr float CONTACT_PRESS = 0.3f;

  // ---- Editor values
  std::vector<eng::Ref<eng::GameObject>> debriPrefabs;
  eng::Ref<eng::GameObject> drillContainer;
  float compressScale = 0.75f;
  float baseJumpDuration = 0.175f;
  float minJumpDuration = 0.075f;
  float jumpHeight = 2.2f;
  float compressDurationRatio = 0.375f;
  float jumpUpDurationRatio = 0.5f;
  float jumpDownDurationRatio = 0.625f;
  float bounceDurationRatio = 0.25f;
  float delayBetweenJumps = 0.015f;
  float minAttackWaitTime = 0.03f;
  float drillRotationSpeed = 360.f;
  float coreRotationSpeed = 360.f;
  float bodyRotationSpeed = 360.f;
  float boosterRotationSpeed = 360.f;
  int debrisCount = 5;
  float debrisMinSize = 0.3f;
  float debrisMaxSize = 0.7f;
  float debrisJumpPower = 5.f;
  float debrisSpreadRadius = 3.5f;
  float debrisAnimationDuration = 0.65f;
  float debrisStartHeight = 0.3f;
  float powerUpScaleMultiplier = 1.5f;
  float powerUpDuration = 0.5f;
  float hoverDuration = 0.3f;
  float cameraFollowSpeed = 10.f;
  float idleRotationSpeed = 8.f;
  float idleFloatHeight = 0.08f;
  float idleFloatDuration = 0.25f;
  std::array<ThrusterColorData, 5> stageColors = DefaultStageColors();

  static std::array<ThrusterColorData, 5> DefaultStageColors();
  // The jump unit time of a roll of `totalCount` jumps with these settings.
  float JumpUnitTime(int totalCount) const;

  // ---- IStageDrill
  void Init(const GameData::UnitData& data) override;
  void Jump(int count, std::function<void()> completeCallback) override;
  E_UnitState GetDrillState() const override { return unitState; }
  void PlayVictoryCelebration() override;
  bool IsQuickBreaking() const override { return isQuickBreaking; }

  // ---- UnitRoot
  void SetState(E_UnitState state) override;
  LargeNumber GetDamage() const override;
  void OnCollisionEnter(const eng::Collision& collision) override;

  DrillModuleChecker* ModuleChecker() const;
  bool CanQuickBreak() const;
  GroundBlock* GetNextGroundBlock() const;
  eng::Vector3 GetTopGroundPosition() const;
  float GetDrillBottomOffset() const;
  eng::Vector3 GetBestContactPoint(const eng::Collision& collision) const;

  // ---- Visuals
  void CheckAndLoadThruster();
  eng::Task<void> LoadThrusterIfBoosterActive();
  void SetThrusterColorByStage();
  void SetThrusterVisibility(bool visible);
  void ResetModuleRotations();
  void UpdateModuleRotations();
  void StartIdleRotation();
  void StopIdleRotation();
  void StartDrillRotation(float duration);
  void StopDrillRotation();
  eng::GameObject* GetDebriParticle();
  void SpawnDebris(const eng::Vector3& contactPoint, const eng::Color& debrisColor);

  // ---- Read-outs
  int RemainingJumps() const { return remainingJumps; }
  bool IsJumping() const { return isJumping; }
  bool IsJumpInProgress() const { return isJumpInProgress; }
  const eng::Vector3& OriginalScale() const { return originalScale; }
  eng::GameObject* ThrusterObject() const { return thrusterEffect.TryGet(); }
  const std::vector<eng::Ref<eng::GameObject>>& DebriParticles() const { return debriParticleList; }
  bool IsModelLoaded() const { return modelLoaded; }
  // The T of the running (or last) jump sequence.
  float CurrentJumpUnitTime() const { return currentJumpUnitTime; }

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void InitCollider();
  eng::Task<void> LoadDrill();
  void StartJumpSequence(int totalCount, int completedJumps);
  void LandingStep(int jump, int totalCount, float descent);
  void FallToGroundAndContinue(int totalJumpCount, int completedJumps);
  void FinishFall(int totalJumpCount, int completedJumps);
  // Runs `then` at once, or after the next physics step when the landing has not hit yet.
  void AfterLandingContact(std::function<void(Drill&)> then);
  void FallToGoal();
  void CompleteJump();
  eng::Task<void> StartQuickBreakMode();
  eng::Task<void> PlayPowerUpEffect();
  eng::Task<void> QuickBreakSequence();
  void EndQuickBreakSettled();
  void StartContinuousDrillRotation();
  eng::Task<void> StartSmoothCameraFollow();
  void StopSmoothCameraFollow() {}
  void RestoreCameraOffset();
  // The main camera's 2D move to height `cameraY` (with its CameraUtils; else nothing).
  void MoveCameraToY(float cameraY);
  void ShowDamage(const eng::Vector3& at, const LargeNumber& damage);
  // Runs `fn` after `seconds` of real time while this drill lives and the same Jump runs.
  void AfterRealtime(double seconds, std::function<void(Drill&)> fn);
  // Tweens move the body (no gravity, no carried speed) or gravity settles it.
  void SetTweenDriven(bool driven);
  eng::Tween ScaleTo(const eng::Vector3& factor, float duration) const;
  GroundManager* Ground() const;
  bool GroundAvailable() const;
  eng::GameObject* ActiveTip() const;
  eng::Rigidbody* Body() const;
  // The capsule's bottom offset at the rest scale times `squashY`.
  float BottomOffsetAt(float squashY) const;
  // The y at which the capsule, squashed by `squashY`, touches the top block.
  float TouchY(float squashY) const;
  // The top of the top block's collider (with active ground only).
  float TopSurfaceY() const;

  eng::Ref<DrillModuleChecker> moduleChecker;
  eng::Ref<eng::GameObject> thrusterEffect;
  eng::Ref<ThrusterEffect> thrusterVFX;
  eng::Tween thrusterScaleTween;
  bool isJumpInProgress = false;
  eng::Vector3 originalScale{1.f, 1.f, 1.f};
  eng::Vector3 originalDrillRotation{0.f, 0.f, 0.f};
  eng::Vector3 originalBodyRotation{0.f, 0.f, 0.f};
  eng::Vector3 originalCoreRotation{0.f, 0.f, 0.f};
  eng::Sequence jumpSequence;
  eng::Tween drillRotationTween;
  eng::Tween drillIdleTween;
  eng::Tween idleFloatTween;
  eng::Tween descentTween;
  eng::Sequence celebrationSequence;
  bool isJumping = false;
  std::vector<eng::Ref<eng::GameObject>> debriParticleList;
  std::function<void()> onJumpComplete;
  int remainingJumps = 0;
  bool isQuickBreaking = false;

  eng::Vector3 lastRestPosition{0.f, 0.f, 0.f};
  float currentJumpUnitTime = 0.f;
  int jumpRun = 0;
  bool tweenDriven = false;
  bool modelLoaded = false;
  DamageNumberSpread damageNumbers;
};
