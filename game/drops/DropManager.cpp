// Sections:
//   Pickups; Automatic collection; The two passes; Coin collection cycles; The collection text;
//   Event items; Collect effects; HUD targets.

#include "game/drops/DropManager.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/EnumTable.h"
#include "game/data/EventData.h"
#include "game/drops/BaseDroppable.h"
#include "game/drops/DroppedEventCoin.h"
#include "game/drops/DroppedItem.h"
#include "game/drops/DroppedShield.h"
#include "game/drops/IDropStage.h"
#include "game/drops/IDroppable.h"
#include "game/drops/PoolManager.h"
#include "game/drops/UIParticleManager.h"
#include "game/events/EventHelper.h"
#include "game/ui/FloatingText.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Q.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <functional>

#include <stdexcept>

namespace {

// Scaled game time drives the intervals measured in this file (auto-collect wait, effect spacing,
// punch spacing), so they stretch or stand still together with the game's time scale.
float Now() { return static_cast<float>(eng::Time::Scaled()); }

// Pickups are held as component references because IDroppable is an interface and not a component.
// The cast gives null both for a destroyed pickup and for a component that is no IDroppable, so a
// single null check covers both.
IDroppable* AsDroppable(const eng::Ref<eng::Component>& ref) { return dynamic_cast<IDroppable*>(ref.TryGet()); }

// The entries that still exist and whose object is active.
std::vector<eng::Ref<eng::Component>> ActiveOf(const std::vector<eng::Ref<eng::Component>>& list) {
  // The result is a separate list in the same order, so callers can iterate it while the pool
  // lists grow, and can write `active = ActiveOf(active)`.
  std::vector<eng::Ref<eng::Component>> out;
  for (const auto& ref : list)
    if (IDroppable* d = AsDroppable(ref); d && d->SceneObject().ActiveSelf()) out.push_back(ref);
  return out;
}

// Every entry is gone, inactive or landed.
bool AllSettled(const std::vector<eng::Ref<eng::Component>>& list) {
  // An empty list counts as settled, and so does a pickup destroyed during the wait. Without that,
  // one lost object would keep a collection waiting forever.
  for (const auto& ref : list)
    if (IDroppable* d = AsDroppable(ref); d && d->SceneObject().ActiveSelf() && !d->IsDropped()) return false;
  return true;
}

int ParticleLayer() { return eng::Layers::Register(UIParticleManager::PARTICLE_LAYER); }

// Takes the tweens by value because the coroutine outlives the call. All completion tasks are made
// before the first suspension, so the total wait is that of the longest tween, not the sum.
eng::Task<void> AwaitAll(std::vector<eng::Tween> tweens) {
  std::vector<eng::Task<void>> tasks;
  tasks.reserve(tweens.size());
  for (const eng::Tween& t : tweens) tasks.push_back(t.AwaitCompletion());
  co_await eng::WhenAll(std::move(tasks));
}

}  // namespace

// The cameras and the text template are assigned after AddComponent returns, so nothing that runs
// during AddComponent may rely on them. A null template turns the collection text off (with a
// warning), and a null world camera makes the position helpers fall back to fixed values.
DropManager& DropManager::Build(eng::Camera* world, eng::Camera* ui, eng::GameObject* textTemplate) {
  eng::GameObject& go = eng::GameObject::Create("DropManager");
  auto& drops = go.AddComponent<DropManager>();
  drops.worldCamera = world;
  drops.uiCamera = ui;
  drops.coinAmount = textTemplate;
  return drops;
}

// The stage is looked up on first use and cached as a component reference. Once that stage is
// destroyed the reference tests false and the next call searches again. With no stage in the scene
// the result is null and each call repeats the search, so callers need their own fallback.
IDropStage* DropManager::GetStage() {
  if (!stage) {
    if (IDropStage* found = eng::GameObject::FindObjectOfType<IDropStage>())
      stage = dynamic_cast<eng::Component*>(found);
  }
  return dynamic_cast<IDropStage*>(stage.TryGet());
}

void DropManager::Start() { PreloadEffect(COLLECT_EFFECT_KEY, PRELOADED_EFFECTS); }

// A true result means one reference was added to both the service and cameraReferences, and it
// must be matched by one ReleaseCamera. False means nothing was taken and nothing may be released.
bool DropManager::TakeCamera(bool createService) {
  UIParticleManager* particles = createService ? UIParticleManager::Instance() : UIParticleManager::GetInstance();
  if (!particles) return false;
  particles->Enable3DParticleCamera();
  ++cameraReferences;
  return true;
}

// The count stops at zero, so a release that comes after OnSingletonDestroy has given everything
// back does nothing and cannot take away a reference held by someone else.
void DropManager::ReleaseCamera() {
  if (cameraReferences <= 0) return;
  --cameraReferences;
  // The lookup goes through GetInstance, the same call TakeCamera uses when it was not asked to
  // create the service. The count has already been lowered, so it stays right even when the
  // service is gone.
  if (UIParticleManager* particles = UIParticleManager::GetInstance()) particles->Disable3DParticleCameraIfPossible();
}

void DropManager::OnSingletonDestroy() {
  // Flows cut short by the scene's end give back what they held.
  while (cameraReferences > 0) ReleaseCamera();
}

// ---- Pickups

DropManager::Droppables& DropManager::PoolOf(const std::string& key) {
  // The first use of a key also appends it to dropKeys, once. Snapshot and CollectAllAsync walk
  // dropKeys, so collections run in the order in which keys were first used.
  auto it = dropPools.find(key);
  if (it != dropPools.end()) return it->second;
  dropKeys.push_back(key);
  return dropPools[key];
}

// An inactive object counts as free for reuse. Whoever takes one has to activate it before the
// next request for that key, or the same object is handed out twice. Asking for an unknown key
// registers it through PoolOf.
IDroppable* DropManager::FindIdle(const std::string& key) {
  for (const auto& ref : PoolOf(key))
    if (IDroppable* d = AsDroppable(ref); d && !d->SceneObject().ActiveSelf()) return d;
  return nullptr;
}

// Looks the key up without registering it, and returns inactive pickups too, unlike the collection
// helpers.
std::vector<IDroppable*> DropManager::Pickups(const std::string& key) const {
  std::vector<IDroppable*> out;
  auto it = dropPools.find(key);
  if (it == dropPools.end()) return out;
  for (const auto& ref : it->second)
    if (IDroppable* d = AsDroppable(ref)) out.push_back(d);
  return out;
}

IDroppable* DropManager::GetOrCreateDroppable(const std::string& key) {
  // Failures, including a missing PoolManager, are logged and turned into null, so callers need a
  // null check but no exception handling.
  try {
    if (IDroppable* idle = FindIdle(key)) return idle;
    PoolManager* pool = PoolManager::Instance();
    if (!pool) throw std::runtime_error("the scene has no PoolManager");
    eng::GameObject& obj = pool->Get(key, nullptr);
    IDroppable* droppable = obj.GetComponent<IDroppable>();
    if (!droppable) {
      eng::Log::Error("Object " + key + " doesn't implement IDroppable!");
      return nullptr;
    }
    // The instance joins the key's list here. From then on FindIdle can reuse it and the
    // collection passes can see it.
    PoolOf(key).emplace_back(dynamic_cast<eng::Component*>(droppable));
    return droppable;
  } catch (...) {
    eng::LogFailure("GetOrCreateDroppable Error: ");
    return nullptr;
  }
}

// Same contract as GetOrCreateDroppable, but the pool request may suspend. The key is taken by
// value so that it survives the suspension.
eng::Task<IDroppable*> DropManager::GetOrCreateDroppableAsync(std::string key) {
  try {
    if (IDroppable* idle = FindIdle(key)) co_return idle;
    PoolManager* pool = PoolManager::Instance();
    if (!pool) throw std::runtime_error("the scene has no PoolManager");
    eng::GameObject* obj = co_await pool->GetAsync(key, nullptr);
    if (!obj) throw std::runtime_error("no instance of " + key);
    IDroppable* droppable = obj->GetComponent<IDroppable>();
    if (!droppable) {
      eng::Log::Error("Object " + key + " doesn't implement IDroppable!");
      co_return nullptr;
    }
    eng::Ref<eng::Component> ref(dynamic_cast<eng::Component*>(droppable));
    // The list is fetched after the await, because other calls may have added keys or pickups in
    // the meantime.
    Droppables& list = PoolOf(key);
    // The pool may hand back an instance that is already listed. A second entry would put the same
    // pickup twice into a snapshot, so its value would be summed twice in the collection text and
    // it would be collected twice.
    if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
    co_return droppable;
  } catch (...) {
    eng::LogFailure("GetOrCreateDroppableAsync Error: ");
  }
  co_return nullptr;
}

// The order matters: position, value and target are set before activation, so the pickup does not
// appear at its previous place or with its previous amount. Activation takes it out of FindIdle's
// reach, and the throw comes last, on an active object.
void DropManager::Place(IDroppable& droppable, const eng::Vector3& pos, const LargeNumber& value,
                        eng::GameObject* moveTarget) {
  eng::GameObject& obj = droppable.SceneObject();
  obj.GetTransform().SetPosition(pos);
  droppable.SetValue(value);
  droppable.SetMoveTarget(moveTarget);
  obj.SetActive(true);
  droppable.Drop();
}

IDroppable* DropManager::Drop(const std::string& key, const eng::Vector3& pos, const LargeNumber& value,
                              eng::GameObject* moveTarget) {
  IDroppable* droppable = GetOrCreateDroppable(key);
  if (!droppable) return nullptr;
  Place(*droppable, pos, value, moveTarget);
  return droppable;
}

// The target is passed as a reference object because it can be destroyed while the pickup loads.
// TryGet then yields null and the pickup is thrown without a target of its own.
eng::Task<IDroppable*> DropManager::DropAsync(std::string key, eng::Vector3 pos, LargeNumber value,
                                              eng::Ref<eng::GameObject> moveTarget) {
  IDroppable* droppable = co_await GetOrCreateDroppableAsync(key);
  if (!droppable) co_return nullptr;
  Place(*droppable, pos, value, moveTarget.TryGet());
  co_return droppable;
}

// Each call restarts the inactivity wait measured in Update, so a steady stream of drops keeps
// postponing the automatic collection.
void DropManager::OnItemDropped() {
  ++droppedItemCount;
  lastDroppedTime = Now();
}

void DropManager::PreloadDroppable(const std::string& key, int count) { PreloadDroppableAsync(key, count).Forget(); }

eng::Task<void> DropManager::PreloadDroppableAsync(std::string key, int count) {
  for (int i = 0; i < count; ++i)
    if (IDroppable* d = co_await GetOrCreateDroppableAsync(key)) d->SceneObject().SetActive(false);
}

// ---- Automatic collection

void DropManager::Update() {
  // A time of zero or below means that no wait is pending. While either pass runs, the count and
  // the time are left alone, so drops reported meanwhile are judged once the pass is over.
  if (droppedItemCount <= 0 || isCollectingCoins || isCollectingEventItems || lastDroppedTime <= 0.f) return;
  if (Now() - lastDroppedTime <= AutoCollectDelay) return;
  eng::Log::Info("[DropManager] Auto-collecting {0} items after {1}s of inactivity.", droppedItemCount,
                 AutoCollectDelay);
  AutoCollectItems();
  // The counters are cleared when the passes have been started, not when they finish. A drop
  // reported during the passes therefore begins a fresh count and a fresh wait.
  droppedItemCount = 0;
  lastDroppedTime = -1.f;
}

void DropManager::AutoCollectItems() {
  // The two passes are started together and neither waits for the other. They can overlap because
  // each has its own flag and they pick different kinds: items and shields here, event coins in
  // the next call.
  CollectCoinsOnly();
  CollectEventItemsAsync().Forget();
}

// ---- The two passes

eng::Task<void> DropManager::WaitForPopupsAsync() {
  eng::Ref<PopupManager> popups(PopupManager::GetInstance());
  if (!popups) co_return;
  // The condition captures the local reference, which stays alive in the coroutine frame for the
  // whole wait. A popup manager destroyed meanwhile counts as having no popups, so the wait still
  // ends.
  std::function<bool()> closed = [&popups] { return !popups || popups->IsEmpty(); };
  co_await eng::WaitUntil(closed, DestroyToken());
}

// Copies the references of the active pickups accepted by `keep`, in dropKeys order. A pickup
// first placed after this call is not in the copy and is left to a later pass. `keep` is called
// with existing, active objects, so it needs no checks for that.
template <class Keep>
DropManager::Droppables DropManager::Snapshot(Keep keep) const {
  Droppables out;
  for (const std::string& key : dropKeys) {
    auto it = dropPools.find(key);
    if (it == dropPools.end()) continue;
    for (const auto& ref : it->second) {
      IDroppable* d = AsDroppable(ref);
      if (d && d->SceneObject().ActiveSelf() && keep(d->SceneObject())) out.push_back(ref);
    }
  }
  return out;
}

void DropManager::CollectCoinsOnly() { CollectCoinsOnlyAsync().Forget(); }

eng::Task<void> DropManager::CollectCoinsOnlyAsync() {
  eng::Log::Info("[ActionQueueTest] CollectCoinsOnly called");
  // A call made while a pass is running is dropped, not queued. Pickups thrown after that pass
  // took its snapshot need another call.
  if (isCollectingCoins) {
    eng::Log::Info("[ActionQueueTest] Already collecting coins, returning");
    co_return;
  }
  // Set before the first suspension, so a second call that arrives during the popup wait is turned
  // away as well.
  isCollectingCoins = true;
  try {
    co_await WaitForPopupsAsync();
    eng::Log::Info("[ActionQueueTest] No popups, starting coin collection");
    // The snapshot is taken after the popups have closed, so pickups dropped during that wait are
    // included.
    Droppables snapshot = Snapshot([](const eng::GameObject& go) {
      return go.GetComponent<DroppedItem>() != nullptr || go.GetComponent<DroppedShield>() != nullptr;
    });
    eng::Log::Info("[ActionQueueTest] Collecting {0} coins and shields", snapshot.size());
    // The text is queued before collecting because EnqueueCollectionDisplays skips inactive
    // pickups, and collected ones become inactive. The `false` passed to CollectDroppables below
    // keeps it from queueing the same amounts again.
    EnqueueCollectionDisplays(snapshot, PASS_TEXT_DELAY_MS);
    co_await CollectDroppables(snapshot, false);
    eng::Log::Info("[ActionQueueTest] Coins and shields collected");
  } catch (...) {
    eng::LogFailure("CollectCoinsOnly Error: ");
  }
  // The catch above swallows the failure, so this line is reached after an error too. A flag left
  // set would block later coin passes and also the automatic collection in Update.
  isCollectingCoins = false;
}

// Runs the same steps as the coin pass (flag, popup wait, snapshot, text), but hands the pickups
// to the gather-and-fly sequence instead of the plain collection cycles.
eng::Task<void> DropManager::CollectEventItemsAsync() {
  eng::Log::Info("[ActionQueueTest] CollectEventItemsAsync called");
  if (isCollectingEventItems) {
    eng::Log::Info("[ActionQueueTest] Already collecting event items, returning");
    co_return;
  }
  isCollectingEventItems = true;
  try {
    co_await WaitForPopupsAsync();
    eng::Log::Info("[ActionQueueTest] No popups, starting event item collection");
    Droppables snapshot =
        Snapshot([](const eng::GameObject& go) { return go.GetComponent<DroppedEventCoin>() != nullptr; });
    eng::Log::Info("[ActionQueueTest] Collecting {0} event items", snapshot.size());
    EnqueueCollectionDisplays(snapshot, PASS_TEXT_DELAY_MS);
    co_await CollectEventItemsWithSpecialAnimation(snapshot);
    eng::Log::Info("[ActionQueueTest] Event items collected");
  } catch (...) {
    eng::LogFailure("CollectEventItemsAsync Error: ");
  }
  isCollectingEventItems = false;
}

void DropManager::CollectAll() { CollectAllFlow().Forget(); }

eng::Task<void> DropManager::CollectAllFlow() {
  eng::Log::Info("[ActionQueueTest] DropManager.CollectAll called (standalone), isCollecting: {0}", isCollecting);
  // A first check that spares the queue a pointless job. It cannot catch everything, because
  // isCollecting is set when the queued job starts and not when it is enqueued.
  if (isCollecting) {
    eng::Log::Info("[ActionQueueTest] Already collecting, returning");
    co_return;
  }
  eng::Log::Info("[ActionQueueTest] Enqueueing CollectAllAsync to ActionQueue (standalone)");
  // The queue may run the job after this manager has been destroyed. The job holds a reference
  // instead of `this` and then ends at once with a completed task.
  eng::Ref<DropManager> self(this);
  // The queued job is made before it is awaited (no temporaries inside the co_await).
  eng::CallerInfo caller{"CollectAll", 664};
  eng::Task<void> queued =
      Q::Run([self] { return self ? self->CollectAllAsync() : eng::CompletedTask(); }, true, std::move(caller));
  co_await queued;
  eng::Log::Info("[ActionQueueTest] CollectAll ActionQueue task completed (standalone)");
}

eng::Task<void> DropManager::CollectAllAsync() {
  eng::Log::Info("[ActionQueueTest] CollectAllAsync started, isCollecting: {0}", isCollecting);
  // Two CollectAll calls made before the first job starts both pass the check in CollectAllFlow.
  // This one stops a job that begins while another is still collecting.
  if (isCollecting) co_return;
  isCollecting = true;
  try {
    eng::Log::Info("[ActionQueueTest] Collecting all droppables");
    // The list takes every known pickup, idle ones included, since CollectDroppables filters for
    // active ones in each cycle. An idle object that is thrown again while the collection runs is
    // therefore picked up too.
    Droppables all;
    for (const std::string& key : dropKeys)
      for (const auto& ref : dropPools[key]) all.push_back(ref);
    // No text has been queued on this path, so `true` lets CollectDroppables queue it after the
    // pickups have settled.
    co_await CollectDroppables(all, true);
    eng::Log::Info("[ActionQueueTest] All droppables collected");
  } catch (...) {
    eng::LogFailure("CollectAll Error: ");
  }
  isCollecting = false;
}

void DropManager::CollectByKey(const std::string& key) {
  // An unknown key ends here, so it neither occupies the action queue nor creates an empty pool
  // entry.
  if (dropPools.find(key) == dropPools.end()) return;
  eng::Ref<DropManager> self(this);
  Q::Run([self, key] { return self ? self->CollectDroppablesLive(key) : eng::CompletedTask(); }, true,
         eng::CallerInfo{"CollectByKey", 348})
      .Forget();
}

eng::Task<void> DropManager::CollectDroppablesLive(std::string key) {
  // Each cycle reads the key's live list, so pickups added meanwhile join the later cycles.
  try {
    while (true) {
      // ActiveOf returns a copy, so the pool list may grow during the awaits below without
      // disturbing the iteration.
      Droppables active = ActiveOf(dropPools[key]);
      if (active.empty()) co_return;
      co_await CollectDroppables(active, false);
    }
  } catch (...) {
    eng::LogFailure("CollectDroppables Error: ");
  }
}

// ---- Coin collection cycles

eng::Task<void> DropManager::CollectDroppables(Droppables droppables, bool shouldDisplayAmount) {
  try {
    while (true) {
      Droppables active = ActiveOf(droppables);
      if (active.empty()) co_return;
      IDropStage* stageSide = GetStage();
      // Without a stage the drill is taken to be at height 0, so the limit becomes
      // OUT_OF_BOUNDS_DEPTH below the origin.
      const float drillY = stageSide ? stageSide->GetDrillY() : 0.f;
      for (const auto& ref : active) {
        // No null check is needed: ActiveOf has just filtered the list and nothing is awaited in
        // between.
        IDroppable* d = AsDroppable(ref);
        const float y = d->SceneObject().GetTransform().Position().y;
        // A pickup this far below the drill may never touch ground, and the wait below would then
        // hold up the whole batch. A BaseDroppable still gets its grant through CollectSilently,
        // while other kinds are just switched off. Either way it is inactive and counts as
        // settled.
        if (y < drillY - OUT_OF_BOUNDS_DEPTH) {
          eng::Log::Warning("[DropManager] Item fell out of bounds (Y: {0}, DrillY: {1}). Collecting immediately.", y,
                            drillY);
          if (auto* base = dynamic_cast<BaseDroppable*>(d))
            base->CollectSilently();
          else
            d->SceneObject().SetActive(false);
        }
      }
      // The condition refers to the local `active`, which lives in the coroutine frame, so the
      // list must not be replaced before the wait has ended.
      std::function<bool()> settled = [&active] { return AllSettled(active); };
      co_await eng::WaitUntil(settled, DestroyToken());
      // Pickups can be collected or reset by their own safety rules during the wait. Filtering
      // again keeps them out of the text and the loop.
      active = ActiveOf(active);
      if (active.empty()) co_return;
      if (shouldDisplayAmount) EnqueueCollectionDisplays(active, 0);
      for (const auto& ref : active) {
        // The delay comes before each Collect, the first included. Collect is not awaited, so the
        // flights overlap and only their starts are spaced.
        co_await eng::Delay(CYCLE_FLIGHT_SECONDS, DestroyToken());
        // Checked again after the delay, because something else may have collected or destroyed
        // this pickup meanwhile.
        if (IDroppable* d = AsDroppable(ref); d && d->SceneObject().ActiveSelf()) d->Collect();
      }
      co_await eng::Delay(CYCLE_PAUSE_SECONDS, DestroyToken());
    }
  } catch (...) {
    eng::LogFailure("CollectDroppables Error: ");
  }
}

// ---- The collection text

std::string DropManager::NormalizeItemTypeName(const std::string& itemTypeName) {
  if (itemTypeName.empty()) return itemTypeName;
  // Cuts a final underscore plus one capital letter, so lettered variants share one line of text.
  // "Item_Coin_A" becomes "Item_Coin", while "Item_Coin" stays because its tail has four letters.
  // Names with nothing before or after the last underscore, such as "_A" or "Item_", are returned
  // unchanged.
  const size_t i = itemTypeName.rfind('_');
  if (i == std::string::npos || i == 0 || i + 1 == itemTypeName.size()) return itemTypeName;
  const std::string tail = itemTypeName.substr(i + 1);
  if (tail.size() == 1 && tail[0] >= 'A' && tail[0] <= 'Z') return itemTypeName.substr(0, i);
  return itemTypeName;
}

// The name serves both as the grouping key and as the base of the sprite name in the text. An
// empty result means that no name could be found, and EnqueueCollectionDisplays then leaves that
// pickup out of the text.
std::string DropManager::GetItemTypeName(const IDroppable& droppable) {
  const eng::GameObject& go = droppable.SceneObject();
  if (auto* item = go.GetComponent<DroppedItem>()) return NormalizeItemTypeName(std::string(EnumName(item->itemType)));
  if (go.GetComponent<DroppedShield>()) return "Item_Shield";
  if (auto* coin = go.GetComponent<DroppedEventCoin>()) {
    // An event coin carries no item type of its own. Its name comes from the current event's key,
    // so with no such event, or a key that is no E_ItemType value, the coin gets no text. That
    // does not affect its collection.
    const auto current = EventHelper::GetCurrentEvent(coin->eventType, true);
    if (!current) return {};
    const std::optional<E_ItemType> type = EnumTryParse<E_ItemType>(current->event_key);
    if (!type) return {};
    return NormalizeItemTypeName(std::string(EnumName(*type)));
  }
  return {};
}

void DropManager::EnqueueCollectionDisplays(const Droppables& droppables, int delayMs) {
  if (!coinAmount) {
    eng::Log::Warning("[DropManager] coinAmount is not assigned.");
    return;
  }
  try {
    // The groups keep the order in which their names first occur, which is also the order of the
    // displayed lines. Amounts of 5 and 7 under one name and 1 under another give two groups:
    // total 12 with count 2, then total 1 with count 1.
    std::vector<CollectionDisplayInfo> groups;
    for (const auto& ref : droppables) {
      IDroppable* d = AsDroppable(ref);
      if (!d || !d->SceneObject().ActiveSelf()) continue;
      const std::string name = GetItemTypeName(*d);
      if (name.empty()) {
        eng::Log::Warning("[DropManager] Item type name is null or empty for " + d->SceneObject().Name());
        continue;
      }
      auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.ItemTypeName == name; });
      if (it == groups.end()) it = groups.insert(groups.end(), CollectionDisplayInfo{name, LargeNumber::Zero(), 0});
      it->TotalAmount += d->GetValue();
      it->Count += 1;
    }
    eng::Log::Info("[DropManager] Total item groups: {0}", groups.size());
    for (const CollectionDisplayInfo& g : groups) {
      // A group whose pickups add up to zero is logged but not shown, so the text does not
      // announce a gain of nothing.
      if (g.TotalAmount > LargeNumber::Zero()) {
        collectionDisplayQueue.push_back(g);
        eng::Log::Info("[DropManager] Enqueued display: {0} x{1} = {2}", g.ItemTypeName, g.Count,
                       g.TotalAmount.ToString());
      } else {
        eng::Log::Warning("[DropManager] Skipped (zero amount): {0} x{1}", g.ItemTypeName, g.Count);
      }
    }
    // The queue is shared by all callers, so the lines of overlapping passes appear one after
    // another instead of on top of each other. Starting a second processor is harmless because it
    // returns when one is already running.
    if (!collectionDisplayQueue.empty()) ProcessCollectionDisplayQueue(delayMs).Forget();
  } catch (...) {
    eng::LogFailure("EnqueueCollectionDisplays Error: ");
  }
}

eng::Task<void> DropManager::ProcessCollectionDisplayQueue(int initialDelayMs) {
  // The delay comes before the check of the running flag. When two passes queue text close
  // together, the processor that wakes first shows the waiting lines of both.
  if (initialDelayMs > 0) co_await eng::Delay(initialDelayMs / 1000.0);
  // The running loop tests the queue again after each pause, so it also takes lines added
  // meanwhile. Nothing suspends between its last empty test and the clearing of the flag, so no
  // line slips through between them.
  if (isProcessingCollectionDisplay) co_return;
  isProcessingCollectionDisplay = true;
  try {
    while (!collectionDisplayQueue.empty()) {
      // The line is copied and removed before anything can suspend or fail. A line that cannot be
      // shown is thus dropped and does not block the ones behind it.
      CollectionDisplayInfo info = collectionDisplayQueue.front();
      collectionDisplayQueue.pop_front();
      IDropStage* stageSide = GetStage();
      eng::GameObject* hud = stageSide ? stageSide->GetHud() : nullptr;
      eng::Canvas* canvas = hud ? hud->GetComponentInParent<eng::Canvas>(true) : nullptr;
      auto* canvasRect = canvas ? dynamic_cast<eng::RectTransform*>(&canvas->GetTransform()) : nullptr;
      if (!canvasRect) {
        eng::Log::Error("[DropManager] Canvas not found in UI_Stage parents");
        continue;
      }
      // The rfind call with position 0 is a starts-with test: "Coin" becomes "Item_Coin", and
      // "Item_Coin" is used as it is.
      const std::string sprite =
          info.ItemTypeName.rfind("Item_", 0) == 0 ? info.ItemTypeName : "Item_" + info.ItemTypeName;
      const std::string text = "<size=36><voffset=0.5><sprite name=" + sprite + "></voffset></size> " +
                               AlphabeticNotationExtension::ToAlphabetFrom100B(info.TotalAmount);
      FloatingText::SpawnAnchored(coinAmount.Get(), *canvasRect, GetDrillAnchoredPosition(), text);
      eng::Log::Info("[DropManager] Displayed: {0} x{1} = {2}", sprite, info.Count, info.TotalAmount.ToString());
      // The pause separates two lines, so the last line ends the loop without a wait.
      if (!collectionDisplayQueue.empty()) co_await eng::Delay(TEXT_LINE_SECONDS);
    }
  } catch (...) {
    eng::LogFailure("ProcessCollectionDisplayQueue Error: ");
  }
  isProcessingCollectionDisplay = false;
}

// Gives the drill's offset from the screen centre in pixels. On a 1080 by 1920 screen, a drill
// seen at (540, 600) gives (0, -360). Without a drill or a world camera the result is (0, 0), and
// the text appears at the centre.
eng::Vector2 DropManager::GetDrillAnchoredPosition() {
  IDropStage* stageSide = GetStage();
  eng::Transform* drill = stageSide ? stageSide->GetDrill() : nullptr;
  eng::Camera* cam = worldCamera.TryGet();
  if (!drill || !cam) return {0.f, 0.f};
  const eng::Vector3 screen = cam->WorldToScreenPoint(drill->Position());
  return {screen.x - static_cast<float>(eng::Screen::Width()) * 0.5f,
          screen.y - static_cast<float>(eng::Screen::Height()) * 0.5f};
}

// ---- Event items

eng::Task<void> DropManager::CollectEventItemsWithSpecialAnimation(Droppables eventDroppables) {
  try {
    Droppables active = ActiveOf(eventDroppables);
    if (active.empty()) co_return;
    IDropStage* stageSide = GetStage();
    const float drillY = stageSide ? stageSide->GetDrillY() : 0.f;
    Droppables outOfBounds;
    for (const auto& ref : active) {
      // The cast result is used unchecked because the list was filtered just above and nothing has
      // been awaited since.
      const float y = AsDroppable(ref)->SceneObject().GetTransform().Position().y;
      if (y < drillY - OUT_OF_BOUNDS_DEPTH) {
        eng::Log::Warning("[DropManager] Event item fell out of bounds (Y: {0}, DrillY: {1}). Collecting immediately.",
                          y, drillY);
        outOfBounds.push_back(ref);
      }
    }
    if (!outOfBounds.empty()) {
      co_await CollectOutOfBoundsEventItems(outOfBounds);
      // The removed entries have already been granted and switched off. They are taken out by
      // reference so that an object reused during the await above is not carried into the
      // animation as one of the old coins.
      std::erase_if(active, [&](const auto& ref) {
        return std::find(outOfBounds.begin(), outOfBounds.end(), ref) != outOfBounds.end();
      });
    }
    if (active.empty()) co_return;
    std::function<bool()> settled = [&active] { return AllSettled(active); };
    co_await eng::WaitUntil(settled, DestroyToken());
    // The list is filtered once more, since a coin may have been reset or destroyed while the
    // others were landing.
    active = ActiveOf(active);
    if (active.empty()) co_return;
    co_await CollectEventItemsSequentially(active);
  } catch (...) {
    eng::LogFailure("CollectEventItemsWithSpecialAnimation Error: ");
  }
}

eng::Task<void> DropManager::CollectOutOfBoundsEventItems(Droppables outOfBoundsItems) {
  for (const auto& ref : ActiveOf(outOfBoundsItems)) {
    IDroppable* d = AsDroppable(ref);
    // The grant comes before the object is switched off, because an inactive object is free for
    // reuse and could receive a new value.
    if (auto* coin = dynamic_cast<DroppedEventCoin*>(d)) coin->CollectImmediately();
    d->SceneObject().SetActive(false);
  }
  co_await eng::NextFrame();
}

eng::Task<void> DropManager::CollectEventItemsSequentially(Droppables eventDroppables) {
  if (eventDroppables.empty()) co_return;
  // These two flags and the target list record what has been taken so far. The clean-up after the
  // catch then undoes just that, whether the sequence ended normally or failed halfway.
  bool tookCamera = false;
  bool swelled = false;
  std::vector<eng::Ref<eng::GameObject>> targets;
  try {
    if (UIParticleManager* particles = UIParticleManager::Instance()) {
      // The particle service finishes its initialisation before its camera is requested.
      co_await particles->EnsureInitializedAsync();
      tookCamera = TakeCamera(true);
    }
    // Filtered again because the initialisation may have suspended and coins may have gone
    // meanwhile.
    Droppables active = ActiveOf(eventDroppables);
    if (!active.empty()) {
      LargeNumber total = LargeNumber::Zero();
      for (const auto& ref : active) total += AsDroppable(ref)->GetValue();
      eng::Log::Info("[DropManager] Collecting {0} event items (Expected total reward: {1})", active.size(),
                     total.ToString());
      for (const auto& ref : active)
        if (auto* base = dynamic_cast<BaseDroppable*>(AsDroppable(ref)))
          if (eng::GameObject* target = base->GetMoveTarget()) {
            eng::Ref<eng::GameObject> t(target);
            // Coins usually share a HUD target. Listing it once makes this sequence add one to the
            // target's count, which the one End call at the bottom takes off again.
            if (std::find(targets.begin(), targets.end(), t) == targets.end()) targets.push_back(t);
          }
      // Set before the loop, so a failure partway still restores the targets already enlarged.
      // Ending a target that was never started merely logs a warning.
      swelled = true;
      for (const auto& t : targets) StartMoveTargetScaleAnimation(t.TryGet());
      const eng::Vector3 centre = GetScreenCenterWorldPosition();
      co_await GatherItemsToCenter(active, centre);
      co_await PlayMergeEffect(centre);
      // The enlargement has to finish before the copies are made, because CreateVisualClones gives
      // them the current scale of the first original.
      co_await ScaleUpAllItems(active, 1.5f);
      auto copies = CreateVisualClones(active, centre);
      co_await CollectOriginalsWithVisualEffect(active, std::move(copies));
      // The flights are not awaited. A copy flies for 0.25 s, so this half second gives the last
      // ones time to arrive before the targets shrink and the camera reference is given back.
      co_await eng::Delay(0.5, DestroyToken());
    }
  } catch (...) {
    eng::LogFailure("CollectEventItemsSequentially Error: ");
  }
  if (swelled)
    for (const auto& t : targets) EndMoveTargetScaleAnimation(t.TryGet());
  if (tookCamera) ReleaseCamera();
}

// The gathering point lies halfway across the screen, at 0.6 of its height and 10 units in front
// of the world camera. RectTransformToWorldPosition uses the same depth, so the flight to a HUD
// target stays at that distance.
eng::Vector3 DropManager::GetScreenCenterWorldPosition() {
  eng::Camera* cam = worldCamera.TryGet();
  if (!cam) {
    eng::Log::Warning("[DropManager] World camera not found. Using default position.");
    return eng::Vector3(0.f);
  }
  return cam->ScreenToWorldPoint(
      {static_cast<float>(eng::Screen::Width()) * 0.5f, static_cast<float>(eng::Screen::Height()) * 0.6f, 10.f});
}

void DropManager::PrepareItemsForGathering(const Droppables& activeDrops) {
  const int layer = ParticleLayer();
  for (const auto& ref : activeDrops) {
    IDroppable* d = AsDroppable(ref);
    if (!d) continue;
    // The tweens have to be the only thing moving the coins. A body still driven by gravity or
    // leftover velocity would work against them.
    if (auto* body = d->SceneObject().GetComponent<eng::Rigidbody>()) {
      body->SetIsKinematic(true);
      body->SetVelocity(eng::Vector3(0.f));
      body->SetAngularVelocity(eng::Vector3(0.f));
    }
    // The coins are not put back on their own layer here. For a BaseDroppable that is part of the
    // reset that ends its collection.
    ComponentExtensions::SetLayerRecursively(d->SceneObject(), layer);
  }
}

// The list is held by reference across suspensions, so the caller must keep it alive and unchanged
// until the task ends. CollectEventItemsSequentially does so by awaiting it directly.
eng::Task<void> DropManager::GatherItemsToCenter(const Droppables& activeDrops, eng::Vector3 centerPosition) {
  PrepareItemsForGathering(activeDrops);
  std::vector<eng::Tween> moves;
  bool first = true;
  for (const auto& ref : activeDrops) {
    // The starts are 0.025 s apart, with no wait before the first. For five coins the last one
    // starts after about 0.1 s and the gathering ends after about 0.35 s.
    if (!first) co_await eng::Delay(0.025, DestroyToken());
    first = false;
    IDroppable* d = AsDroppable(ref);
    if (!d) continue;
    eng::Transform& t = d->SceneObject().GetTransform();
    eng::Sequence seq = eng::Tweens::NewSequence();
    seq.Append(eng::Tweens::Move(t, centerPosition, 0.25f).SetEase(eng::Ease::OutQuad));
    seq.Join(eng::Tweens::Rotate(t, eng::Vector3(0.f), 0.25f).SetEase(eng::Ease::OutQuad));
    seq.SetLink(d->SceneObject());
    moves.emplace_back(seq);
  }
  co_await AwaitAll(std::move(moves));
}

// The effect is decoration: a missing pool, a missing instance or an exception leaves it out, and
// the coins are still collected afterwards.
eng::Task<void> DropManager::PlayMergeEffect(eng::Vector3 centerPosition) {
  try {
    PoolManager* pool = PoolManager::Instance();
    if (!pool) co_return;
    eng::GameObject* fx = co_await pool->GetAsync(MERGE_EFFECT_KEY, nullptr);
    if (!fx) co_return;
    fx->GetTransform().SetPosition(centerPosition);
    fx->SetActive(true);
    if (auto* ps = fx->GetComponent<eng::ParticleSystem>()) {
      // A pooled instance may still hold particles from its last use, so they are removed before
      // it plays again.
      ps->Clear();
      ps->Play();
    }
  } catch (...) {
    eng::LogFailure("Failed to play merge particle: ");
  }
}

eng::Task<void> DropManager::ScaleUpAllItems(const Droppables& activeDrops, float scaleMultiplier) {
  co_await eng::Delay(0.05, DestroyToken());
  std::vector<eng::Tween> scales;
  for (const auto& ref : ActiveOf(activeDrops)) {
    eng::GameObject& go = AsDroppable(ref)->SceneObject();
    eng::Transform& t = go.GetTransform();
    // The factor applies to the scale each coin has now, so a second call would multiply it again.
    // The enlarged scale is not undone here. The reset at the end of a BaseDroppable's collection
    // restores its initial scale.
    scales.push_back(
        eng::Tweens::Scale(t, t.LocalScale() * scaleMultiplier, 0.2f).SetEase(eng::Ease::OutBack).SetLink(go));
  }
  co_await AwaitAll(std::move(scales));
}

// Decides how many icons fly in total, so that small rewards show about one icon per unit. With 3
// originals, a total of 7 gives 7 icons and a total of 2 gives 3. Larger results are capped at
// MAX_VISUAL_ICONS.
int DropManager::CalculateVisualCount(const LargeNumber& totalValue, int originalCount) {
  const double total = totalValue.ToDouble();
  // Totals from 1000 upwards get no extra icons. Leaving here also keeps very large amounts away
  // from the conversion to int below, which could not hold them.
  if (total >= 1000.0) return originalCount;
  const int c = static_cast<int>(std::nearbyint(static_cast<float>(total)));
  if (c < originalCount) return originalCount;
  return std::min(c, MAX_VISUAL_ICONS);
}

float DropManager::CalculateCollectionDelaySimple(int totalCount) {
  // The spacing shrinks linearly from 0.06 s for one icon to 0.05 s for 25 or more, so large
  // batches do not drag on. For 13 icons t is 12 / 24 = 0.5 and the delay is 0.055 s. The clamp
  // also covers a count of 0.
  const float t = std::clamp(static_cast<float>(totalCount - 1) / 24.f, 0.f, 1.f);
  return 0.06f + (0.05f - 0.06f) * t;
}

// Makes the additional icons for the fly-out and pairs each with its HUD target. They are pure
// decoration, since the reward is granted by the originals alone.
std::vector<std::pair<eng::Ref<eng::GameObject>, eng::Ref<eng::GameObject>>> DropManager::CreateVisualClones(
    const Droppables& activeDrops, eng::Vector3 centerPosition) {
  std::vector<std::pair<eng::Ref<eng::GameObject>, eng::Ref<eng::GameObject>>> copies;
  LargeNumber total = LargeNumber::Zero();
  for (const auto& ref : activeDrops)
    if (IDroppable* d = AsDroppable(ref)) total += d->GetValue();
  const int originals = static_cast<int>(activeDrops.size());
  const int visual = CalculateVisualCount(total, originals);
  // This can be negative when there are more originals than the icon cap, hence the test for zero
  // or less below.
  const int extra = visual - originals;
  eng::Log::Info("[DropManager] Creating {0} visual clones (total visual: {1}, originals: {2})", std::max(extra, 0),
                 visual, originals);
  if (extra <= 0 || activeDrops.empty()) return copies;
  // The first coin serves as the template for all copies, so they share its look, scale and
  // target. If it is gone, the originals fly without copies.
  IDroppable* first = AsDroppable(activeDrops.front());
  if (!first) return copies;
  eng::GameObject& source = first->SceneObject();
  const eng::Vector3 scale = source.GetTransform().LocalScale();
  eng::GameObject* target = nullptr;
  if (auto* base = dynamic_cast<BaseDroppable*>(first)) target = base->GetMoveTarget();
  const int layer = ParticleLayer();
  for (int i = 0; i < extra; ++i) {
    eng::GameObject& copy = eng::GameObject::Instantiate(source, centerPosition, eng::Quaternion(1.f, 0.f, 0.f, 0.f));
    copy.SetName(fmt::format("VisualClone_{0}", i));
    if (auto* pickup = copy.GetComponent<BaseDroppable>()) {
      pickup->SetEnabled(false);
      // The pickup component is removed at once and not at a later point, so the copy is a plain
      // object that cannot land, run the safety rules or grant anything once it starts to move.
      eng::DestroyImmediate(*pickup);
    }
    if (auto* body = copy.GetComponent<eng::Rigidbody>()) {
      body->SetIsKinematic(true);
      body->SetUseGravity(false);
    }
    ComponentExtensions::SetLayerRecursively(copy, layer);
    copy.GetTransform().SetLocalScale(scale);
    copy.GetTransform().SetPosition(centerPosition);
    copy.GetTransform().SetRotation(eng::Quaternion(1.f, 0.f, 0.f, 0.f));
    copy.SetActive(true);
    copies.emplace_back(eng::Ref<eng::GameObject>(copy), eng::Ref<eng::GameObject>(target));
  }
  return copies;
}

// Unlike CreateVisualClones this keeps the pickup component, so the result can still be collected
// through IDroppable. The result is null when no component of the copy implements that interface.
IDroppable* DropManager::CreateCloneDroppable(IDroppable& original, eng::Vector3 centerPosition, float scaleMultiplier,
                                              const std::map<const IDroppable*, eng::Vector3>& originalScales) {
  eng::GameObject& source = original.SceneObject();
  const bool wasInactive = !source.ActiveSelf();
  // An idle source is switched on just for copying and switched off again right after, so it
  // remains available for reuse.
  if (wasInactive) source.SetActive(true);
  eng::GameObject& copy = eng::GameObject::Instantiate(source, centerPosition, eng::Quaternion(1.f, 0.f, 0.f, 0.f));
  if (wasInactive) source.SetActive(false);
  IDroppable* cloneDrop = nullptr;
  for (const auto& component : copy.Components())
    if ((cloneDrop = dynamic_cast<IDroppable*>(component.get()))) break;
  if (cloneDrop) InitializeCloneDroppable(copy, *cloneDrop, original, centerPosition, scaleMultiplier, originalScales);
  return cloneDrop;
}

void DropManager::InitializeCloneDroppable(eng::GameObject& cloneObj, IDroppable& cloneDrop, IDroppable& original,
                                           eng::Vector3 centerPosition, float scaleMultiplier,
                                           const std::map<const IDroppable*, eng::Vector3>& originalScales) {
  eng::GameObject* target = nullptr;
  if (auto* base = dynamic_cast<BaseDroppable*>(&original)) target = base->GetMoveTarget();
  // The copy stays inactive while its value, target, layer, scale and body are set, and is shown
  // when all of them are in place.
  cloneObj.SetActive(false);
  if (auto* base = dynamic_cast<BaseDroppable*>(&cloneDrop))
    base->InitializeForClone();
  else
    InitializeRigidbodyForClone(cloneObj);
  eng::Transform& t = cloneObj.GetTransform();
  eng::Tweens::KillAll(t, false);
  // The copy carries no amount, so it adds nothing to the totals and the reward is not counted
  // twice.
  cloneDrop.SetValue(LargeNumber::Zero());
  cloneDrop.SetMoveTarget(target);
  ComponentExtensions::SetLayerRecursively(cloneObj, ParticleLayer());
  const auto scale = originalScales.find(&original);
  // The scale comes from the recorded map because the original may be enlarged by an animation at
  // this moment. A recorded 0.8 with a multiplier of 1.5 gives 1.2. An original without a record
  // counts as scale 1.
  t.SetLocalScale((scale != originalScales.end() ? scale->second : eng::Vector3(1.f)) * scaleMultiplier);
  t.SetPosition(centerPosition);
  t.SetRotation(eng::Quaternion(1.f, 0.f, 0.f, 0.f));
  // Runs for both branches above, so the body is motionless and free of gravity before activation,
  // whatever InitializeForClone did with it.
  InitializeRigidbodyForClone(cloneObj);
  cloneObj.SetActive(true);
}

void DropManager::InitializeRigidbodyForClone(eng::GameObject& cloneObj) {
  if (auto* body = cloneObj.GetComponent<eng::Rigidbody>()) {
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    body->SetVelocity(eng::Vector3(0.f));
    body->SetAngularVelocity(eng::Vector3(0.f));
  }
}

eng::Task<void> DropManager::CollectOriginalsWithVisualEffect(
    Droppables activeDrops, std::vector<std::pair<eng::Ref<eng::GameObject>, eng::Ref<eng::GameObject>>> visualClones) {
  // Originals and copies fly in one row, so the spacing is worked out from their combined number.
  const float delay = CalculateCollectionDelaySimple(static_cast<int>(visualClones.size() + activeDrops.size()));
  eng::Log::Info("[DropManager] Collecting {0} originals + {1} visual clones (delay: {2}s)", activeDrops.size(),
                 visualClones.size(), delay);
  // An empty `pickup` marks a visual copy. That decides below between a real collection and a mere
  // flight.
  struct Entry {
    eng::Ref<eng::GameObject> object;
    eng::Ref<eng::Component> pickup;
    eng::Ref<eng::GameObject> target;
  };
  std::vector<Entry> flyOut;
  for (const auto& ref : activeDrops) {
    IDroppable* d = AsDroppable(ref);
    if (!d) continue;
    eng::GameObject* target = nullptr;
    if (auto* base = dynamic_cast<BaseDroppable*>(d)) target = base->GetMoveTarget();
    flyOut.push_back({eng::Ref<eng::GameObject>(d->SceneObject()), ref, eng::Ref<eng::GameObject>(target)});
  }
  // The copies are placed behind the originals, so the real collections start first.
  for (const auto& [copy, target] : visualClones) flyOut.push_back({copy, {}, target});
  // The delay is cut to whole milliseconds: for 9 icons 0.0567 s becomes 0.056 s.
  const double wait = static_cast<int>(delay * 1000.f) / 1000.0;
  for (size_t i = 0; i < flyOut.size(); ++i) {
    const Entry& e = flyOut[i];
    eng::GameObject* go = e.object.TryGet();
    // An object that has vanished or been switched off is skipped along with its delay, so it
    // leaves no gap in the row.
    if (!go || !go->ActiveSelf()) continue;
    if (e.pickup) {
      if (IDroppable* d = AsDroppable(e.pickup)) d->Collect();
    } else {
      AnimateVisualClone(e.object, e.target).Forget();
    }
    // The flights started above are not awaited, so they overlap. The wait sets the distance
    // between two starts and is left out after the last one.
    if (i + 1 < flyOut.size()) co_await eng::Delay(wait, DestroyToken());
  }
}

// Flies one copy to its target and destroys it on arrival. Both objects are passed as references
// because either can be destroyed during the flight.
eng::Task<void> DropManager::AnimateVisualClone(eng::Ref<eng::GameObject> clone, eng::Ref<eng::GameObject> moveTarget) {
  if (!clone) co_return;
  try {
    eng::Vector3 destination(0.f);
    eng::Camera* cam = worldCamera.TryGet();
    if (eng::GameObject* target = moveTarget.TryGet()) {
      // A HUD element has to be converted to a point in front of the world camera, while an
      // ordinary object's position can be used directly. Without a target the copy flies to the
      // middle of the screen's far edge at y = height, and without a camera as well to the world
      // origin.
      if (auto* rect = dynamic_cast<eng::RectTransform*>(&target->GetTransform()))
        destination = RectTransformToWorldPosition(*rect, cam);
      else
        destination = target->GetTransform().Position();
    } else if (cam) {
      destination = cam->ScreenToWorldPoint(
          {static_cast<float>(eng::Screen::Width()) * 0.5f, static_cast<float>(eng::Screen::Height()), 10.f});
    }
    eng::Transform& t = clone->GetTransform();
    eng::Sequence seq = eng::Tweens::NewSequence();
    seq.Append(eng::Tweens::Move(t, destination, 0.25f).SetEase(eng::Ease::InOutQuad));
    seq.Join(eng::Tweens::Scale(t, t.LocalScale() * 0.7f, 0.25f).SetEase(eng::Ease::InOutQuad));
    seq.SetLink(clone.Get());
    co_await seq.AwaitCompletion();
    // The target is tested again after the flight, since it may have been destroyed while the copy
    // was moving.
    if (moveTarget) ApplyMoveTargetPunchScale(moveTarget.TryGet());
    if (clone) eng::Destroy(clone.Get());
  } catch (...) {
    eng::LogFailure("AnimateVisualClone Error: ");
  }
}

eng::Vector3 DropManager::RectTransformToWorldPosition(eng::RectTransform& rectTransform, eng::Camera* camera) {
  const eng::Vector3 p = rectTransform.Position();
  eng::Vector2 screen{p.x, p.y};
  // With a UI camera the element's position is a world position and must be projected to the
  // screen first. Without one its x and y are taken as screen coordinates directly.
  if (eng::Camera* ui = uiCamera.TryGet()) screen = eng::RectTransformUtility::WorldToScreenPoint(ui, p);
  // Without a camera to project back, the element's own position is returned unconverted.
  if (!camera) return p;
  return camera->ScreenToWorldPoint({screen.x, screen.y, 10.f});
}

// ---- Collect effects

void DropManager::PlayCollectEffect(const eng::Vector3& position, const std::string& effectKey) {
  const float now = Now();
  // Requests that come too soon after the last effect are dropped, not delayed. The interval is
  // shared by all effect keys and positions, so a burst of pickups shows a few effects instead of
  // one per pickup.
  if (now - lastEffectPlayTime < EffectPlayInterval) return;
  lastEffectPlayTime = now;
  PlayCollectEffectAsync(position, effectKey).Forget();
}

int DropManager::IdleEffectCount(const std::string& key) const {
  auto it = effectPools.find(key);
  if (it == effectPools.end()) return 0;
  int n = 0;
  // Destroyed instances and those still playing or in use elsewhere are left out, so the result
  // can be smaller than the queue.
  for (const auto& ref : it->second) n += ref && !ref->ActiveSelf() ? 1 : 0;
  return n;
}

eng::Task<void> DropManager::PlayCollectEffectAsync(eng::Vector3 position, std::string effectKey) {
  try {
    auto& queue = effectPools[effectKey];
    eng::GameObject* fx = nullptr;
    // Takes entries from the front until a usable one turns up. Destroyed and busy ones leave the
    // queue for good, which keeps it from filling with dead references.
    while (!queue.empty() && !fx) {
      eng::GameObject* candidate = queue.front().TryGet();
      queue.pop_front();
      // An instance another user of the scene's pool has taken meanwhile is left to it.
      if (candidate && !candidate->ActiveSelf()) fx = candidate;
    }
    if (!fx) {
      if (PoolManager* pool = PoolManager::Instance()) {
        eng::Ref<DropManager> self(this);
        fx = co_await pool->GetAsync(effectKey, nullptr);
        // The layer is recorded on the first fetch only, before the effect is moved to the
        // particle layer. Recording it again later could store the particle layer as the original
        // one.
        if (fx && !effectOriginalLayers.count(fx->InstanceId())) effectOriginalLayers[fx->InstanceId()] = fx->Layer();
      }
    }
    if (!fx) {
      eng::Log::Warning("Failed to load effect: " + effectKey);
      co_return;
    }
    // Taken after the last early return, so a failed load holds no reference. The service is not
    // created for an effect alone. Without it the effect plays and no reference is noted.
    const bool tookCamera = TakeCamera(false);
    ComponentExtensions::SetLayerRecursively(*fx, ParticleLayer());
    fx->GetTransform().SetPosition(position);
    fx->GetTransform().SetLocalScale(eng::Vector3(0.01f));
    fx->SetActive(true);
    double delay = 1.0;
    if (auto* ps = fx->GetComponent<eng::ParticleSystem>()) {
      ps->Clear();
      ps->Play();
      // A particle emitted at the very end of the emission still lives its full lifetime, so both
      // are added: 0.5 s and 0.8 s give 1.3 s. An effect without a particle system is returned
      // after 1 s.
      delay = ps->Duration() + ps->StartLifetime();
    }
    // The duty to release the camera reference passes to this task along with the effect.
    ReturnEffectToPool(eng::Ref<eng::GameObject>(fx), effectKey, delay, tookCamera).Forget();
  } catch (...) {
    eng::LogFailure("PlayCollectEffect Error: ");
  }
}

eng::Task<void> DropManager::ReturnEffectToPool(eng::Ref<eng::GameObject> effectObj, std::string effectKey,
                                                double delay, bool holdsCamera) {
  co_await eng::Delay(delay);
  if (eng::GameObject* fx = effectObj.TryGet()) {
    // Switched off before it is queued, because PlayCollectEffectAsync discards queued instances
    // that are active.
    fx->SetActive(false);
    auto layer = effectOriginalLayers.find(fx->InstanceId());
    if (layer != effectOriginalLayers.end()) ComponentExtensions::SetLayerRecursively(*fx, layer->second);
    auto pool = effectPools.find(effectKey);
    if (pool != effectPools.end()) pool->second.push_back(effectObj);
  }
  // Outside the check for the object, so the camera reference is given back even when the effect
  // was destroyed while playing.
  if (holdsCamera) ReleaseCamera();
}

void DropManager::PreloadEffect(const std::string& effectKey, int count) {
  PreloadEffectAsync(effectKey, count).Forget();
}

eng::Task<void> DropManager::PreloadEffectAsync(std::string effectKey, int count) {
  PoolManager* pool = PoolManager::Instance();
  if (!pool) {
    eng::Log::Warning("[DropManager] PoolManager is not initialized yet. Cannot preload effects.");
    co_return;
  }
  try {
    // Creates the queue entry before anything loads, so ReturnEffectToPool finds a queue for this
    // key even if an effect is returned while the preload is still running.
    effectPools[effectKey];
    // Fetched instances are marked "DoNotUse" until all are in, so the pool hands out distinct ones.
    std::vector<std::pair<eng::Ref<eng::GameObject>, std::string>> fetched;
    for (int i = 0; i < count; ++i) {
      eng::GameObject* fx = co_await pool->GetAsync(effectKey, nullptr);
      // A failed fetch ends the loading, but the instances fetched so far are still queued below.
      if (!fx) break;
      if (!effectOriginalLayers.count(fx->InstanceId())) effectOriginalLayers[fx->InstanceId()] = fx->Layer();
      // The name is stored before the marker is added, so that the exact original can be restored.
      fetched.emplace_back(eng::Ref<eng::GameObject>(fx), fx->Name());
      fx->SetName(fx->Name() + PoolManager::DO_NOT_USE);
      fx->SetActive(false);
    }
    // Looked up again after the awaits instead of keeping a reference to the entry across them.
    auto& queue = effectPools[effectKey];
    for (auto& [ref, name] : fetched)
      if (eng::GameObject* fx = ref.TryGet()) {
        fx->SetName(name);
        queue.push_back(ref);
      }
    eng::Log::Info("[DropManager] Preloaded {0} effects: {1}", count, effectKey);
  } catch (...) {
    eng::LogFailure("PreloadEffect Error: ");
  }
}

// ---- HUD targets

const DropManager::MoveTargetAnimationState* DropManager::TargetState(const eng::GameObject* target) const {
  if (!target) return nullptr;
  auto it = moveTargetStates.find(target->InstanceId());
  // The pointer refers into the map and is valid until the target's entry is removed, so it should
  // not be kept beyond the current step.
  return it == moveTargetStates.end() ? nullptr : &it->second.second;
}

// Counts the collections that use a HUD target. The first one records its scale and enlarges it,
// later ones just raise the count. Each call must be matched by one EndMoveTargetScaleAnimation.
void DropManager::StartMoveTargetScaleAnimation(eng::GameObject* moveTarget) {
  if (!moveTarget) return;
  auto it = moveTargetStates.find(moveTarget->InstanceId());
  if (it == moveTargetStates.end()) {
    eng::Transform& t = moveTarget->GetTransform();
    // Running tweens are stopped first, because they would go on changing the scale that is
    // recorded next and fight the enlargement.
    eng::Tweens::KillAll(t, false);
    MoveTargetAnimationState state;
    state.OriginalScale = t.LocalScale();
    state.ActiveCollectionCount = 1;
    moveTargetStates.emplace(moveTarget->InstanceId(), std::make_pair(eng::Ref<eng::GameObject>(moveTarget), state));
    eng::Tweens::Scale(t, state.OriginalScale * TARGET_SWELL, 0.25f).SetEase(eng::Ease::OutCubic).SetLink(*moveTarget);
    eng::Log::Info("[DropManager] Started moveTarget scale animation: " + moveTarget->Name());
  } else {
    // The scale is not read again here: the target is already enlarged, and recording that would
    // make it grow further and never return to its real size.
    it->second.second.ActiveCollectionCount += 1;
    eng::Log::Info("[DropManager] MoveTarget already animating, count: {0}", it->second.second.ActiveCollectionCount);
  }
}

void DropManager::EndMoveTargetScaleAnimation(eng::GameObject* moveTarget) {
  if (!moveTarget) return;
  auto it = moveTargetStates.find(moveTarget->InstanceId());
  if (it == moveTargetStates.end()) {
    eng::Log::Warning("[DropManager] MoveTarget not in animation state: " + moveTarget->Name());
    return;
  }
  MoveTargetAnimationState& state = it->second.second;
  state.ActiveCollectionCount -= 1;
  // With two overlapping sequences the first end lowers the count from 2 to 1 and the target stays
  // enlarged. The second brings it to 0 and starts the restore.
  if (state.ActiveCollectionCount < 1) {
    eng::Transform& t = moveTarget->GetTransform();
    eng::Tweens::KillAll(t, false);
    eng::Ref<DropManager> self(this);
    // Copied because the callback runs after the tween, when the pointer to the target may no
    // longer be valid.
    const int id = moveTarget->InstanceId();
    const std::string name = moveTarget->Name();
    eng::Tweens::Scale(t, state.OriginalScale, 0.2f)
        .SetEase(eng::Ease::OutQuad)
        .SetLink(*moveTarget)
        .OnComplete([self, id, name] {
          // The manager can be destroyed during the 0.2 s restore, and the map goes with it.
          if (!self) return;
          // A sequence that started during the restore counts on this state: its own end
          // restores the target and removes it.
          auto entry = self->moveTargetStates.find(id);
          if (entry != self->moveTargetStates.end() && entry->second.second.ActiveCollectionCount < 1)
            self->moveTargetStates.erase(entry);
          eng::Log::Info("[DropManager] Restored moveTarget scale: " + name);
        });
    eng::Log::Info("[DropManager] Ending moveTarget scale animation: " + moveTarget->Name());
  } else {
    eng::Log::Info("[DropManager] MoveTarget still has active collections: {0}", state.ActiveCollectionCount);
  }
}

// Gives the target a small bump when something arrives. A target that is not part of a running
// sequence is bumped on each call, while an enlarged one is limited to one bump per
// PUNCH_INTERVAL.
void DropManager::ApplyMoveTargetPunchScale(eng::GameObject* moveTarget) {
  if (!moveTarget) return;
  eng::Transform& t = moveTarget->GetTransform();
  auto it = moveTargetStates.find(moveTarget->InstanceId());
  if (it == moveTargetStates.end()) {
    eng::Tweens::PunchScale(t, eng::Vector3(0.02f), 0.12f, 3, 0.5f).SetLink(*moveTarget);
    return;
  }
  MoveTargetAnimationState& state = it->second.second;
  const float now = Now();
  // A negative time means that this target has not been bumped yet, so the first arrival always
  // gets through.
  if (state.LastPunchTime >= 0.f && now - state.LastPunchTime < PUNCH_INTERVAL) return;
  state.LastPunchTime = now;
  // The previous bump is completed, not just stopped, so the new one starts from the unbumped
  // scale and leftovers do not add up over many arrivals.
  if (state.CurrentPunchTween.IsActive()) state.CurrentPunchTween.Kill(true);
  state.CurrentPunchTween = eng::Tweens::PunchScale(t, eng::Vector3(0.02f), 0.12f, 3, 0.5f).SetLink(*moveTarget);
}
