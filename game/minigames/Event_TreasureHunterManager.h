#pragma once
// The treasure hunter scene's board ("Event_TreasureHunterScene"): numbers its blocks (by world z,
// then x), restores the saved round or lays out a new one of three treasures of chosen sizes under
// the 6 x 6 blocks (a layout that places fewer than three is tried again, up to 10 times), takes
// taps (one per frame; each costs one event item through the item store's subtraction, a refused
// spend or an empty board ignores the tap, none left opens the lack-item popup), breaks blocks,
// finds a treasure when every cell it covers is broken, presents it and flies it to its stand, and
// ends a round when all its placed treasures are found.
//
// The round end's data step (the round reward collected and granted, the bonus and the next cycle
// when the cycle completes, the found count reset, the saved round cleared) runs in one frame
// before the HUD animation and the reward popups, so a round is paid once whatever happens after.
// A saved round whose treasures are all found (or a found count of 3) at scene start runs that
// step. The board's flows stop at their first await after the board is destroyed; what they wrote
// before stays.
#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Sprite.h"
#include "game/core/SceneSingleton.h"
#include "game/data/RewardData.h"
#include "game/minigames/Event_TreasureHunterUtils.h"

#include <array>
#include <memory>
#include <set>
#include <vector>

namespace eng {
class MeshRenderer;
class SpriteRenderer;
class Transform;
}  // namespace eng
class Event_TreasureHunterBlock;
class Event_TreasureHunterUI;

class Event_TreasureHunterManager : public SceneSingleton<Event_TreasureHunterManager> {
 public:
  ENG_CLONEABLE(Event_TreasureHunterManager)
  static constexpr const char* NAME = "Event_TreasureHunterManager";
  static constexpr const char* SCENE_NAME = "Event_TreasureHunterScene";
  static constexpr int GridWidth = 6;
  static constexpr int GridHeight = 6;
  static constexpr int LAYOUT_ATTEMPTS = 10;
  static constexpr int SIZE_DRAWS = 100;
  // Presentation (world units, seconds).
  static constexpr eng::Vector3 SHOW_POINT{0.f, 10.5f, -2.f};
  static constexpr eng::Vector3 FIREWORK_POINT{0.f, 9.f, -2.f};
  static constexpr eng::Vector3 STAND_POSITION{0.f, 0.75f, -0.38f};
  static constexpr float STAND_SCALE = 2.f;
  static constexpr float DIM_ALPHA = 200.f / 255.f;
  static constexpr int DROP_STEP_MS = 50;

  struct Size {
    int x = 0, y = 0;
    friend bool operator==(const Size&, const Size&) = default;
  };
  struct TreasureObject {
    eng::Ref<eng::GameObject> obj;
    Size position;
    Size size;
    Size originalSize;
    int spriteIndex = 0;
    std::vector<int> occupiedBlockIndices;
    bool isFound = false;
    int standIndex = -1;
    eng::Ref<eng::GameObject> silhouetteObject;
  };

  Event_TreasureHunterManager() = default;
  Event_TreasureHunterManager(const Event_TreasureHunterManager& other);
  void RemapReferences(const eng::ObjectRemap& remap) override;

  // Set on the scene.
  eng::Ref<Event_TreasureHunterUI> ui;
  eng::Ref<eng::MeshRenderer> wave;
  eng::Ref<eng::SpriteRenderer> dimmed;
  eng::Ref<eng::GameObject> fireworkParticle_1;
  eng::Ref<eng::GameObject> fireworkParticle_2;
  float scaleAmplitude = 0.05f;
  float scaleSpeed = 1.5f;
  std::vector<eng::Ref<Event_TreasureHunterBlock>> blocks;
  std::vector<eng::SpritePtr> objects_1x1, objects_2x1, objects_2x2, objects_2x3, objects_3x1, objects_3x2;
  std::vector<eng::Ref<eng::MeshRenderer>> objectStands;
  eng::Vector3 objectOffset{0.f, 0.1f, 0.f};
  float blockSize = 1.f;

  void OnBlockClicked(Event_TreasureHunterBlock* clickedBlock);

  // Read by tests and the cheat menu.
  const std::vector<TreasureObject>& CurrentTreasures() const { return currentTreasures; }
  bool IsClickEnabled() const { return isClickEnabled; }
  Event_TreasureHunterBlock* BlockAt(int gridIndex) const;

  // ---- Animations
  eng::Task<void> AnimateWaveAsync(eng::CancellationToken token);
  void CreateSilhouetteOnStandWithAnimation(TreasureObject& treasure, const eng::SpritePtr& sprite, float zRotation);
  void CreateSilhouetteOnStand(TreasureObject& treasure, const eng::SpritePtr& sprite, float zRotation);
  eng::Task<void> MoveTreasureToStandAsync(size_t treasureIndex, const eng::SpritePtr& sprite, float zRotation);
  eng::Task<void> ResetBlocksWithAnimation();
  eng::Task<void> DropBlockWithDelay(eng::Ref<Event_TreasureHunterBlock> block, int delayMilliseconds);

  // ---- Layout
  std::vector<Size> SelectObjectSizes() const;
  const std::vector<eng::SpritePtr>* SpritesFor(const Size& sizeClass) const;

 protected:
  void OnSingletonAwake() override {}
  void Start() override;
  void OnSingletonDestroy() override;

 private:
  // What the round end's data step paid.
  struct RoundEnd {
    std::shared_ptr<GameData::RewardData> reward, bonus;
    bool cycleComplete = false;
  };

  void NumberBlocks();
  void OpenRound();
  eng::Task<void> PlaceTreasures();
  bool TryPlaceObject(const Size& size);
  bool CanPlaceObject(int column, int row, const Size& placed) const;
  void PlaceObjectAt(int column, int row, const Size& sizeClass, const Size& placed);
  eng::SpritePtr GetRandomSpriteForSize(const Size& sizeClass);
  eng::Vector3 GetBlockWorldPosition(int column, int row) const;
  eng::GameObject& MakeTreasureObject(const Size& sizeClass, const eng::SpritePtr& sprite, eng::Transform& parent);
  eng::Vector3 BoardPosition(const Size& position, const Size& placed) const;
  bool IsCellBroken(int cell) const;
  eng::Task<void> OnTreasureFound(size_t treasureIndex);
  RoundEnd CompleteRoundData();
  eng::Task<void> WaitForRewardPopup(const GameData::RewardData& reward);
  void ClearBoardObjects();
  void SaveCurrentState();
  void LoadFromSaveData(const Event_TreasureHunterUtils::RoundSaveData& saved);
  eng::Transform* StandFor(int standIndex, const char* invalidLog, const char* nullLog) const;
  // The black outline "Silhouette_{stand}" on the treasure's stand at full size; false without
  // the stand (logged).
  bool MakeSilhouette(TreasureObject& treasure, const eng::SpritePtr& sprite);

  eng::Vector3 originalScale{1.f};
  std::unique_ptr<eng::CancellationTokenSource> cancellationTokenSource;
  std::vector<TreasureObject> currentTreasures;
  std::array<std::array<bool, GridHeight>, GridWidth> gridOccupied{};
  std::set<const eng::Sprite*> usedSprites;
  bool isClickEnabled = true;
  long lastTapFrame_ = -1;
};
