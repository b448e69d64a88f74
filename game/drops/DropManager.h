#pragma once
// The stage scene's owner of pickups. Ground blocks and treasure boxes ask it to drop a pickup of
// an asset key at a world point with an amount and a HUD target: it reuses an idle pickup of the
// key (the first in creation order) or makes one through the scene's instance pool, places it and
// throws it. It counts landings and, once more than 1 s has passed since the last one and no pass
// runs, collects on its own; the roll loop starts the passes after every roll's drill jumps.
//
// Two guarded passes, each waiting until no popup is open and working on a snapshot taken then:
// the coin pass (coins, dice, shields: cycles that wait for landings and start a flight every
// 25 ms) and the event-item pass (gathered above the screen centre, merged, swollen, topped up with
// picture-only copies up to 25 icons, flown out one after another). Both show the collection
// text: one floating line per item type beside the drill, 250 ms after the pass starts and 500 ms
// apart. Pickups more than 20 below the drill are granted at once without display.
//
// Also plays the collect effect where a pickup arrives (its own effect pool, at most one start
// per 0.075 s) and animates the HUD targets of event items (swollen while items fly to them,
// punched on each arrival, at most once per 0.08 s while swollen).
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "game/core/LargeNumber.h"
#include "game/core/SceneSingleton.h"
#include "game/drops/CollectionDisplayInfo.h"
#include "game/drops/IDropCollector.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Camera;
class Component;
class GameObject;
class RectTransform;
}  // namespace eng

class IDroppable;
class IDropStage;

class DropManager : public SceneSingleton<DropManager>, public IDropCollector {
 public:
  static constexpr float AutoCollectDelay = 1.f;
  static constexpr float EffectPlayInterval = 0.075f;
  static constexpr float OUT_OF_BOUNDS_DEPTH = 20.f;
  static constexpr double CYCLE_FLIGHT_SECONDS = 0.025;
  static constexpr double CYCLE_PAUSE_SECONDS = 0.5;
  static constexpr int PASS_TEXT_DELAY_MS = 250;
  static constexpr double TEXT_LINE_SECONDS = 0.5;
  static constexpr int MAX_VISUAL_ICONS = 25;
  static constexpr float TARGET_SWELL = 1.072f;
  static constexpr float PUNCH_INTERVAL = 0.08f;
  static constexpr const char* COLLECT_EFFECT_KEY = "Fx_ItemMerge_ingame";
  static constexpr const char* MERGE_EFFECT_KEY = "EvnetItemMergeFx";
  static constexpr int PRELOADED_EFFECTS = 3;

  struct MoveTargetAnimationState {
    eng::Vector3 OriginalScale{1.f};
    int ActiveCollectionCount = 0;
    float LastPunchTime = -1.f;
    eng::Tween CurrentPunchTween;
  };

  // ---- Scene values
  eng::Ref<eng::Camera> worldCamera;
  eng::Ref<eng::Camera> uiCamera;
  // The floating-text template of the collection text.
  eng::Ref<eng::GameObject> coinAmount;
  // The stage's side (a component implementing IDropStage); looked up in the scene when unset.
  eng::Ref<eng::Component> stage;

  // A scene object "DropManager" carrying the manager.
  static DropManager& Build(eng::Camera* world, eng::Camera* ui, eng::GameObject* textTemplate);

  // ---- Drops
  IDroppable* Drop(const std::string& key, const eng::Vector3& pos, const LargeNumber& value,
                   eng::GameObject* moveTarget);
  eng::Task<IDroppable*> DropAsync(std::string key, eng::Vector3 pos, LargeNumber value,
                                   eng::Ref<eng::GameObject> moveTarget);
  void OnItemDropped();
  void PreloadDroppable(const std::string& key, int count);

  // ---- Collection
  void CollectCoinsOnly() override;
  eng::Task<void> CollectEventItemsAsync() override;
  void CollectAll();
  eng::Task<void> CollectAllAsync();
  void CollectByKey(const std::string& key);

  // ---- Effects and HUD targets
  void PlayCollectEffect(const eng::Vector3& position, const std::string& effectKey);
  void PreloadEffect(const std::string& effectKey, int count);
  void ApplyMoveTargetPunchScalePublic(eng::GameObject* moveTarget) { ApplyMoveTargetPunchScale(moveTarget); }
  void StartMoveTargetScaleAnimation(eng::GameObject* moveTarget);
  void EndMoveTargetScaleAnimation(eng::GameObject* moveTarget);

  eng::Camera* GetUICamera() const { return uiCamera.TryGet(); }
  eng::Camera* GetWorldCamera() const { return worldCamera.TryGet(); }
  IDropStage* GetStage();

  // ---- Helpers of the passes (open for checks)
  static std::string NormalizeItemTypeName(const std::string& itemTypeName);
  // The display name of a pickup's item type; empty when it has none.
  static std::string GetItemTypeName(const IDroppable& droppable);
  static int CalculateVisualCount(const LargeNumber& totalValue, int originalCount);
  static float CalculateCollectionDelaySimple(int totalCount);
  eng::Vector2 GetDrillAnchoredPosition();
  eng::Vector3 GetScreenCenterWorldPosition();

  // ---- Full pickup copies (the gathering flights use picture-only copies; this one is a pickup)
  // A copy of `original` at `centerPosition`, ready to fly: worth zero, flying to the original's
  // move target, on the overlay layer, scaled to its scale in `originalScales` (else 1) x
  // `scaleMultiplier`, its body frozen, active. An inactive original is activated for the copy
  // and deactivated again. None when the copy has no pickup component.
  IDroppable* CreateCloneDroppable(IDroppable& original, eng::Vector3 centerPosition, float scaleMultiplier,
                                   const std::map<const IDroppable*, eng::Vector3>& originalScales);
  void InitializeCloneDroppable(eng::GameObject& cloneObj, IDroppable& cloneDrop, IDroppable& original,
                                eng::Vector3 centerPosition, float scaleMultiplier,
                                const std::map<const IDroppable*, eng::Vector3>& originalScales);
  // The copy's rigid body (when it has one) kinematic, without gravity and at rest.
  static void InitializeRigidbodyForClone(eng::GameObject& cloneObj);

  // ---- State (open for checks)
  bool IsCollectingCoins() const { return isCollectingCoins; }
  bool IsCollectingEventItems() const { return isCollectingEventItems; }
  bool IsCollecting() const { return isCollecting; }
  int DroppedItemCount() const { return droppedItemCount; }
  float LastDroppedTime() const { return lastDroppedTime; }
  // Every pickup made for the key, in creation order.
  std::vector<IDroppable*> Pickups(const std::string& key) const;
  const MoveTargetAnimationState* TargetState(const eng::GameObject* target) const;
  int QueuedDisplayCount() const { return static_cast<int>(collectionDisplayQueue.size()); }
  int IdleEffectCount(const std::string& key) const;

 protected:
  void Start() override;
  void Update() override;
  void OnSingletonDestroy() override;

 private:
  using Droppables = std::vector<eng::Ref<eng::Component>>;

  void AutoCollectItems();
  IDroppable* GetOrCreateDroppable(const std::string& key);
  eng::Task<IDroppable*> GetOrCreateDroppableAsync(std::string key);
  IDroppable* FindIdle(const std::string& key);
  Droppables& PoolOf(const std::string& key);
  void Place(IDroppable& droppable, const eng::Vector3& pos, const LargeNumber& value, eng::GameObject* moveTarget);
  eng::Task<void> PreloadDroppableAsync(std::string key, int count);

  eng::Task<void> CollectCoinsOnlyAsync();
  eng::Task<void> CollectAllFlow();
  eng::Task<void> WaitForPopupsAsync();
  // Active pickups of every pool (keys in first-drop order) that pass `keep`.
  template <class Keep>
  Droppables Snapshot(Keep keep) const;
  eng::Task<void> CollectDroppables(Droppables droppables, bool shouldDisplayAmount);
  eng::Task<void> CollectDroppablesLive(std::string key);
  void EnqueueCollectionDisplays(const Droppables& droppables, int delayMs);
  eng::Task<void> ProcessCollectionDisplayQueue(int initialDelayMs);

  eng::Task<void> CollectEventItemsWithSpecialAnimation(Droppables eventDroppables);
  eng::Task<void> CollectOutOfBoundsEventItems(Droppables outOfBoundsItems);
  eng::Task<void> CollectEventItemsSequentially(Droppables eventDroppables);
  eng::Task<void> GatherItemsToCenter(const Droppables& activeDrops, eng::Vector3 centerPosition);
  void PrepareItemsForGathering(const Droppables& activeDrops);
  eng::Task<void> PlayMergeEffect(eng::Vector3 centerPosition);
  eng::Task<void> ScaleUpAllItems(const Droppables& activeDrops, float scaleMultiplier);
  std::vector<std::pair<eng::Ref<eng::GameObject>, eng::Ref<eng::GameObject>>> CreateVisualClones(
      const Droppables& activeDrops, eng::Vector3 centerPosition);
  eng::Task<void> CollectOriginalsWithVisualEffect(
      Droppables activeDrops,
      std::vector<std::pair<eng::Ref<eng::GameObject>, eng::Ref<eng::GameObject>>> visualClones);
  eng::Task<void> AnimateVisualClone(eng::Ref<eng::GameObject> clone, eng::Ref<eng::GameObject> moveTarget);
  eng::Vector3 RectTransformToWorldPosition(eng::RectTransform& rectTransform, eng::Camera* camera);

  eng::Task<void> PlayCollectEffectAsync(eng::Vector3 position, std::string effectKey);
  eng::Task<void> ReturnEffectToPool(eng::Ref<eng::GameObject> effectObj, std::string effectKey, double delay,
                                     bool holdsCamera);
  // One overlay-camera reference of the manager's own flows (effects, the event sequence).
  bool TakeCamera(bool createService);
  void ReleaseCamera();
  eng::Task<void> PreloadEffectAsync(std::string effectKey, int count);
  void ApplyMoveTargetPunchScale(eng::GameObject* moveTarget);

  // Pools by key, and the keys in the order of their first drop.
  std::map<std::string, Droppables> dropPools;
  std::vector<std::string> dropKeys;
  bool isCollecting = false;
  bool isCollectingCoins = false;
  bool isCollectingEventItems = false;
  int droppedItemCount = 0;
  float lastDroppedTime = -1.f;
  std::map<std::string, std::deque<eng::Ref<eng::GameObject>>> effectPools;
  std::map<int, int> effectOriginalLayers;  // effect instance id -> layer
  float lastEffectPlayTime = -1.f;
  std::deque<CollectionDisplayInfo> collectionDisplayQueue;
  bool isProcessingCollectionDisplay = false;
  std::map<int, std::pair<eng::Ref<eng::GameObject>, MoveTargetAnimationState>> moveTargetStates;
  int cameraReferences = 0;
};
