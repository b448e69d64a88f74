#pragma once
// One ground block of the stage's column: a unit with health, shown as a slab stretched to the
// stage width (aspect x 20) and seen corner-on, with a health label, four crack overlays that
// appear as its health falls (85, 65, 45 and 25 %), a short vertical shake on every hit and a
// shred when it breaks. Blocks are pooled: the ground manager calls Init and one of the two
// health set-ups on every use, which reset everything of the previous use.
//
// The break sequence runs once per use, when the block dies: the stage record's BreakCount, the
// ground manager's respawn window and destroyed count, the camera to 5 above the new top (or the
// goal) in 0.75 s unless the drill is quick-breaking, the treasure box, the shred.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "game/core/E_GroundType.h"
#include "game/stage/UnitRoot.h"

#include <utility>
#include <vector>

namespace eng {
class GameObject;
class Transform;
class WorldText;
}  // namespace eng

class GroundCrack;

class GroundBlock : public UnitRoot {
 public:
  // The stage width in world units is the main camera's aspect x this (an orthographic camera
  // of size 10 shows 20 units vertically).
  static constexpr float STAGE_WIDTH_PER_ASPECT = 20.f;
  static constexpr const char* GROUND_NAME = "Ground";
  static constexpr const char* GROUND_LAYER = "Enemy";
  static constexpr const char* DO_NOT_MOVE_TAG = "DO_NOT_MOVE";
  static constexpr const char* SHRED_KEY = "Stone_Broken";
  static constexpr const char* BREAK_SOUND = "sfx_digging_huge";
  static constexpr float SHAKE_DURATION = 0.15f;
  static constexpr float CAMERA_MOVE_SECONDS = 0.75f;
  static constexpr float CAMERA_HEIGHT_ABOVE_GROUND = 5.f;
  static constexpr int DICE_BLOCK_HP_STEP = 8;

  // ---- Editor values of the block asset
  E_GroundType groundType = E_GroundType::Normal;
  // The slab: a direct child carrying the mesh and the box collider.
  eng::Ref<eng::GameObject> groundModel;
  eng::Ref<eng::GameObject> decorationModel;
  eng::Ref<eng::WorldText> hpText;
  float additionalSpace = 0.f;
  eng::Color debrisColor = eng::Color::White();
  std::vector<eng::Ref<GroundCrack>> cracks;
  eng::Vector3 crackPosition{0.f, 2.f, 0.f};
  eng::Color stoneColor = eng::Color::White();
  eng::Color crackColor_1 = eng::Color::White();
  eng::Color crackColor_2 = eng::Color::White();

  // ---- Set-up by the ground manager
  void Init(const GameData::UnitData& data) override;
  void InitializeHp(int floorIndex);
  void InitializeConcreteHp();
  void UpdateLeftHp(const LargeNumber& hp);
  void SetPosition(const eng::Vector3& position);
  void SetAttackingBotInfo(int blockIndex);
  // Where a concrete block's raider tag (its avatar) stands on the face seen on the left, as a
  // share of the face's half length left of its middle.
  static constexpr float RAID_TAG_SPAN = 0.25f;
  // How far in front of the block's near corner the tag stands.
  static constexpr float RAID_TAG_LIFT = 0.3f;

  // ---- The hit exchange
  void Hit(UnitRoot* from) override;
  LargeNumber GetDamage() const override { return LargeNumber::Zero(); }

  float GetGroundHeight() const;
  E_GroundType GetGroundType() const { return groundType; }
  void SetGroundType(E_GroundType type) { groundType = type; }
  const eng::Color& DebrisColor() const { return debrisColor; }
  const eng::Vector3& LastHitPosition() const { return lastHitPosition; }
  int CurrentCrackIndex() const { return currentCrackIndex; }
  int LastHpPercentStep() const { return lastHpPercentStep; }
  bool IsShaking() const { return isShake; }
  bool IsDestroyProcessed() const { return isDestroyProcessed; }

  // ---- Drops: dice for every 12.5 % of a dice block's health lost, one event item per running
  // dropping event, and the treasure box of a break (fire-and-forget flows that log their own
  // failures).
  eng::Task<void> CheckDiceBlockDrop();
  eng::Task<void> CheckEventItemDrop();
  // 0, 5, 10, 15 or 20 (50, 30, 10, 5 and 5 %).
  static int CalculateGoldBlockDiceCount();
  bool IsDiceDropProcessing() const { return isDiceDropProcessing; }

  // The block's own listener: the break sequence on Die.
  void OnStateChanged(E_UnitState state);
  void FillWidth();
  // Puts a concrete block's raider tag on the face seen on the left (after FillWidth).
  void PlaceRaidTag();
  void UpdateCracks();
  eng::Task<void> Shake();
  eng::Task<void> ShowBrokenShred();

 protected:
  void OnEnable() override;

 private:
  void StoreOriginalDecorationPositions();
  void CollectDoNotMoveTransforms(eng::Transform& parent);
  void InitializeCracks();
  void InstantiateCrackMaterials();
  void ApplyDiceBlockHpStep();
  void ShowLeftHp();
  void MoveCameraToTop();
  // The drops of a hit: its coins, the dice check and the event-item chance.
  void DropHitItems(UnitRoot* from);
  void DropBonusCoins();
  eng::Task<void> DropBonusCoinsAsync();
  // lastHitPosition + (0, the block's local scale y, 0).
  eng::Vector3 AboveBlock() const;

  eng::Vector3 lastHitPosition{0.f, 0.f, 0.f};
  eng::Tween shake;
  bool isShake = false;
  int shakeRun = 0;
  eng::Vector3 originalGroundModelScale{1.f, 1.f, 1.f};
  eng::Vector3 originalDecorationModelScale{1.f, 1.f, 1.f};
  std::vector<std::pair<eng::Ref<eng::Transform>, eng::Vector3>> doNotMoveOriginalPositions;
  eng::Vector3 originalBoxColliderSize{1.f, 1.f, 1.f};
  eng::Vector3 originalBoxColliderCenter{0.f, 0.f, 0.f};
  bool isColliderInitialized = false;
  int lastHpPercentStep = -1;
  bool isDiceDropProcessing = false;
  bool isDestroyProcessed = false;
  int currentCrackIndex = -1;
  StateCallback stateListener;
};
