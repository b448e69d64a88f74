#pragma once
// The stage's column of ground blocks: builds it at stage start from the save record and keeps
// it going while the drill breaks it. A stage has Balancing::GetStageMaxBlockCount() blocks,
// numbered from 0 at the top (block i at y = -2 (i + 1)); at most 20 are active at once, and each
// break tops the window up by at most 5 (during the onboarding every block is made at once). A
// block's kind comes from its index: concrete (attacked by a bot rival) > gold > dice > one of the
// stage's two looks. When the last block has been made the goal is placed 8 below the lowest
// block with 8 decorative blocks under it; when as many blocks are broken as the stage has, the
// stage ends (once). Markers of the blocks left ("x48") stand beside every third block.
//
// Generation runs as awaitable flows serialised by one lock. The saved progress is checked when
// the column is built: a negative BreakCount reads (and is stored) as 0; a BlockLeftHp that is not
// finite or above the top block's full health is ignored; with BreakCount at or above the stage's
// block count no block is made, the goal goes where it would stand below a full column and the
// stage clears as soon as the start flow has reached Idle.
#include "engine/core/AsyncLock.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/core/SceneSingleton.h"
#include "game/stage/IStageGround.h"
#include "game/tutorial/IDestroyedGroundCounter.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class GroundBlock;

class GroundManager : public SceneSingleton<GroundManager>, public IStageGround, public IDestroyedGroundCounter {
 public:
  static constexpr int MAX_ACTIVE_GROUND = 20;
  static constexpr int MAX_RESPAWN_PER_BREAK = 5;
  static constexpr int DECORATIVE_BLOCK_COUNT = 8;
  static constexpr float GOAL_DEPTH = 8.f;
  static constexpr float DECORATION_GAP = 1.75f;
  static constexpr float LEFT_BLOCK_COUNT_Z = 9.5f;
  static constexpr int BLOCK_UNIT_DATA_INDEX = 2;
  static constexpr float NO_GROUND_TOP = std::numeric_limits<float>::lowest();
  static constexpr float NO_GROUND_BOTTOM = std::numeric_limits<float>::max();
  static constexpr const char* CONCRETE_KEY = "BG_ConcreteBlock";
  static constexpr const char* GOLD_KEY = "BG_GoldBlock";
  static constexpr const char* DICE_KEY = "BG_DiceBlock";
  static constexpr const char* LEFT_BLOCK_COUNT_KEY = "LeftBlockCount";

  // ---- Scene values
  eng::Ref<eng::GameObject> goal;
  eng::Ref<eng::GameObject> goalConfetti;
  eng::Ref<eng::GameObject> goalDancingCharacter;

  // The scene object "GroundManager" with its "Goal", the confetti and the dancing character.
  static GroundManager& Build();

  // ---- The column
  eng::Task<void> Init() override;
  void CheckGroundRespawn();
  void IncDestroyedGroundCount();
  eng::Task<void> GenerateGroundAsync();
  void SetGoal();
  eng::Task<void> GenerateGroundBelowGoalAsync(float startY, int count);
  eng::Task<void> SpawnInitialLeftBlockCounts(int breakBlockCount, int maxBlockCount);
  eng::Task<void> SpawnLeftBlockCountAsync(eng::Ref<eng::GameObject> groundObj, int currentBlockCount);
  bool HasLeftBlockCount(const eng::GameObject* groundObj) const;
  static bool ShouldSpawnDiceBlock(int stage, int groundIndex);
  // The asset key of block `index` of the current stage.
  std::string GetBlockKey(int index) const;

  // ---- Queries
  eng::Transform* GetTopGround() const;
  float GetTopGroundY() const override;
  eng::Transform* GetBottomGround() const;
  float GetBottomGroundY() const;
  bool IsActiveGroundAvailable() const;
  std::optional<LargeNumber> GetTopGroundLeftHp() const override;
  // Where the drill stands at the start: 5 above the top block, or 2 above the goal without one.
  float GetDrillStartY() const override;

  std::vector<eng::GameObject*> GetGroundList() const;
  std::vector<eng::GameObject*> GetDecorativeGroundList() const;
  int GetGroundCount() const { return groundCount; }
  int GetDestroyedGroundCount() const override { return destroyedGroundCount; }
  eng::GameObject* GetGoal() const { return goal.TryGet(); }
  bool IsGoalReached() const { return isGoalReached; }
  bool IsInitialized() const { return isInitialized; }

  // ---- Goal effects of the stage clear
  void ShowConfetti() override;
  eng::Task<void> ShowDancingCharacter() override;

 protected:
  // Registers the ground with the onboarding (its block waits read the count).
  void OnSingletonAwake() override;

 private:
  eng::Task<void> SetGoalAsync();
  eng::Task<void> EndGameWhenIdleAsync();
  eng::Task<GroundBlock*> GetPooledBlockAsync(std::string key);
  static float SafeHeight(float h, const std::string& key);
  float ClampedY(float y) const;
  // The top (or bottom) of a block: from a box collider on the block's own object, else its y.
  static float BlockEdgeY(const eng::GameObject& go, bool top);
  static std::optional<float> SaneEdgeY(const eng::GameObject& go, bool top);

  eng::AsyncLock generateLock;
  int groundCount = 0;
  int destroyedGroundCount = 0;
  std::vector<eng::Ref<eng::GameObject>> groundList;
  std::vector<eng::Ref<eng::GameObject>> decorativeGroundList;
  float currentY = 0.f;
  bool isGoalReached = false;
  bool isInitialized = false;
};
