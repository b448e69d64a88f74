/*
 * Keeps the stage's column of ground blocks: Init rebuilds it from the saved break count,
 * CheckGroundRespawn tops it up as blocks go, and GenerateGroundAsync adds one block at the bottom
 * until the configured maximum. Reaching the maximum places the goal with decorative blocks below
 * it, and the stage ends when the destroyed count equals the maximum too. Index, height cursor and
 * list (groundCount, currentY, groundList) are shared by the generating coroutines, so
 * generateLock lets one of them run at a time. Hidden blocks stay in the list, so the queries
 * filter on live blocks and compare heights.
 */
#include "game/stage/GroundManager.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/data/UnitData.h"
#include "game/drops/PoolManager.h"
#include "game/services/GameServices.h"
#include "game/stage/BgManager.h"
#include "game/stage/GroundBlock.h"
#include "game/stage/LeftBlockCount.h"
#include "game/stage/StageManager.h"
#include "game/tutorial/OnboardingSequence.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/CacheManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

UserDataSystem& UDS() { return GameServices::UDS(); }

const char* Bool(bool v) { return v ? "True" : "False"; }

std::string Vec(const eng::Vector3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

// Throws when the table is not loaded; both callers are the generators, which catch the exception
// and log it.
const GameData::UnitData& BlockUnitData() {
  const auto& units = GameData::UnitData::UnitDataMap;
  if (!units) throw std::runtime_error("The UnitData table is not loaded");
  return *units->at(GroundManager::BLOCK_UNIT_DATA_INDEX);
}

// A live block still exists and is itself switched on. Entries of groundList outlive both
// conditions, so the counts and edge queries test this first.
bool IsLive(const eng::Ref<eng::GameObject>& ref) {
  const eng::GameObject* go = ref.TryGet();
  return go && go->ActiveSelf();
}

}  // namespace

// ---- Scene object

void GroundManager::OnSingletonAwake() { OnboardingSequence::SetGroundCounter(this); }

// The confetti and the dancer are children of the goal, so they move with it when SetGoalAsync
// places it. All three start switched off.
GroundManager& GroundManager::Build() {
  eng::GameObject& root = eng::GameObject::Create("GroundManager");
  auto& manager = root.AddComponent<GroundManager>();
  eng::GameObject& goalObject = eng::GameObject::Create("Goal", &root.GetTransform());
  goalObject.SetActive(false);
  eng::GameObject& confetti = eng::GameObject::Create("GoalConfetti", &goalObject.GetTransform());
  eng::ParticleSystemSettings burst;
  burst.duration = 2;
  burst.startLifetime = 1.5;
  burst.rateOverTime = 60;
  confetti.AddComponent<eng::ParticleSystem>(burst);
  confetti.SetActive(false);
  eng::GameObject& dancer = eng::GameObject::Create("DancingCharacter", &goalObject.GetTransform());
  dancer.GetTransform().SetLocalPosition({0.f, 1.f, 0.f});
  dancer.SetActive(false);
  manager.goal = goalObject;
  manager.goalConfetti = confetti;
  manager.goalDancingCharacter = dancer;
  return manager;
}

// ---- Start of the stage

eng::Task<void> GroundManager::Init() {
  UserDataSystem& uds = UDS();
  GameRecord& record = uds.GetUD().StageRecord;
  const int max = Balancing::GetStageMaxBlockCount();
  eng::Log::Info("[GroundManager] ========== INIT START ==========");
  // The break count becomes the first block index and sets the starting height, so a negative
  // value is put to 0 in the record itself before anything is derived from it.
  if (record.BreakCount < 0) {
    eng::Log::Warning("[GroundManager] Saved BreakCount {0} is negative: the stage starts at block 0",
                      record.BreakCount);
    record.BreakCount = 0;
  }
  const int broken = record.BreakCount;
  eng::Log::Info("[GroundManager] Stage: {0}, MaxBlockCount: {1}, BreakCount: {2}", uds.GetCurrentStage(), max, broken);

  // Both counters resume at the saved count: the next block generated gets index broken, and
  // IncDestroyedGroundCount goes on from there towards the maximum.
  groundCount = destroyedGroundCount = broken;
  // Generation lowers the cursor by twice a block's height, so this stands for broken blocks of
  // height 1. With 12 broken the cursor is -24 and a next block of height 1 lands at -26.
  currentY = -2.f * static_cast<float>(broken);
  const bool onboardingDone = Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete);
  const int remaining = max - broken;
  // Until onboarding is complete the whole remaining column is built at once, afterwards just the
  // active window. A save at or past the maximum makes this zero or negative and the loop below
  // does not run.
  const int initial = std::min(onboardingDone ? MAX_ACTIVE_GROUND : max, remaining);
  eng::Log::Info("[GroundManager] RemainingBlocks: {0}, InitialSpawnCount: {1}", remaining, initial);

  for (int i = 0; i < initial; ++i) co_await GenerateGroundAsync();
  eng::Log::Info("[GroundManager] After initial spawn - groundCount: {0}, groundList.Count: {1}", groundCount,
                 groundList.size());

  const bool alreadyCleared = remaining <= 0;
  // The goal may already have been set by the last block generated above; SetGoalAsync ignores the
  // second request.
  if (!onboardingDone || alreadyCleared) SetGoal();

  const LargeNumber savedHp = record.BlockLeftHp;
  // Blocks are generated from the top down, so at this point the first entry is the highest block,
  // the one the saved health belongs to.
  GroundBlock* top =
      groundList.empty() || !groundList.front() ? nullptr : groundList.front()->GetComponent<GroundBlock>();
  // The saved health is applied when it is finite, above zero and at most the top block's full
  // health. Zero or less is passed over without a warning, and the block keeps the health it was
  // generated with.
  if (!std::isfinite(savedHp.coefficient) || !std::isfinite(savedHp.ToDouble()))
    eng::Log::Warning("[GroundManager] Saved BlockLeftHp is not a finite number: ignored");
  else if (savedHp.ToDouble() > 0.0 && top && savedHp > top->GetMaxHp())
    eng::Log::Warning("[GroundManager] Saved BlockLeftHp {0} is above the top block's full health {1}: ignored",
                      savedHp.ToString(), top->GetMaxHp().ToString());
  else if (savedHp.ToDouble() > 0.0 && top)
    top->UpdateLeftHp(savedHp);

  if (eng::Camera* cam = eng::Camera::Main()) {
    eng::Transform& ct = cam->GetTransform();
    float y = GetTopGroundY();
    // With no live block GetTopGroundY returns the NO_GROUND_TOP marker, which is no place for a
    // camera, so the goal's height is used instead.
    if (!IsActiveGroundAvailable() && goal) y = goal->GetTransform().Position().y;
    ct.SetPosition({0.f, y + GroundBlock::CAMERA_HEIGHT_ABOVE_GROUND, ct.Position().z});
  }
  if (BgManager* bg = BgManager::Instance()) bg->InitializeBackgroundPosition();
  // While this is false GenerateGroundAsync adds no markers, since the call below does so for the
  // whole starting column. It is set before that call so that blocks generated during the wait
  // bring their own marker.
  isInitialized = true;
  co_await SpawnInitialLeftBlockCounts(broken, max);
  eng::Log::Info("[GroundManager] ========== INIT COMPLETE ==========");

  if (alreadyCleared) EndGameWhenIdleAsync().Forget();
}

eng::Task<void> GroundManager::EndGameWhenIdleAsync() {
  // A save whose column is already broken through (a lower configured count, a damaged record):
  // the stage clears once the start flow has opened the roll loop.
  eng::WaitUntil idle([] {
    // A missing stage manager also ends the wait, so the coroutine does not poll forever without
    // one; the check after the wait then leaves.
    StageManager* sm = StageManager::Instance();
    return !sm || sm->GetState() == E_GameState::Idle;
  });
  co_await idle;
  StageManager* sm = StageManager::Instance();
  if (!sm || !isGoalReached) co_return;
  const int max = Balancing::GetStageMaxBlockCount();
  eng::Log::Info("[GroundManager] Stage Clear! {0}/{1} blocks destroyed", max, max);
  sm->EndGame();
}

// ---- The window

void GroundManager::CheckGroundRespawn() {
  // Once the goal is placed the column is complete, so nothing is hidden or added any more.
  if (isGoalReached) return;
  StageManager* sm = StageManager::Instance();
  const float drillY = sm ? sm->GetDrillY() : 0.f;
  // Blocks above the drill are switched off first, so that they no longer count as active and free
  // their places in the window.
  for (const auto& ref : groundList)
    if (eng::GameObject* go = ref.TryGet())
      if (go->ActiveSelf() && go->GetTransform().Position().y > drillY) go->SetActive(false);
  const int active = static_cast<int>(std::count_if(groundList.begin(), groundList.end(), IsLive));
  // The cap spreads a large refill over several calls. When the window is full or overfull the
  // result is zero or negative and nothing is spawned.
  const int n = std::min(MAX_ACTIVE_GROUND - active, MAX_RESPAWN_PER_BREAK);
  // The calls are not awaited; they queue on generateLock, and each reads its index and height
  // after the one before has finished.
  for (int i = 0; i < n; ++i) GenerateGroundAsync().Forget();
}

void GroundManager::IncDestroyedGroundCount() {
  destroyedGroundCount += 1;
  // The saved floor index moves in step with the destroyed count; BreakCount, which Init resumes
  // from, is not changed here.
  UDS().GetUD().StageRecord.FloorIndex += 1;
  const int max = Balancing::GetStageMaxBlockCount();
  eng::Log::Info("[GroundManager] IncDestroyedGroundCount - destroyed: {0}/{1}, groundCount: {2}, isGoalReached: {3}",
                 destroyedGroundCount, max, groundCount, Bool(isGoalReached));
  // Both conditions are needed: the goal is placed when the last block is generated, well before
  // that block is broken. The equality makes EndGame run at the one break that reaches the
  // maximum.
  if (isGoalReached && destroyedGroundCount == max) {
    eng::Log::Info("[GroundManager] Stage Clear! {0}/{1} blocks destroyed", max, max);
    if (StageManager* sm = StageManager::Instance()) sm->EndGame();
  }
}

// ---- Generation

bool GroundManager::ShouldSpawnDiceBlock(int stage, int groundIndex) {
  // Stages other than 1 have a dice block at every multiple of 8. Stage 1 moves the first one from
  // 8 to 9 and leaves out multiples of 40, giving 9, 16, 24, 32, 48.
  if (groundIndex <= 0) return false;
  if (stage != 1) return groundIndex % 8 == 0;
  if (groundIndex == 8) return false;
  if (groundIndex == 9) return true;
  return groundIndex % 8 == 0 && groundIndex % 40 != 0;
}

// The order of the tests is the priority: an attacked index is concrete even where gold or dice
// would fall, and gold wins over dice, so 40 is gold in every stage. The rest alternate between
// two looks: index 6 gives _1, index 7 gives _2.
std::string GroundManager::GetBlockKey(int index) const {
  UserDataSystem& uds = UDS();
  const std::vector<int>& attacked = uds.GetUD().StageRecord.AttackedBlockIndices;
  if (std::find(attacked.begin(), attacked.end(), index) != attacked.end()) return CONCRETE_KEY;
  if (index >= 1 && index % 5 == 0) return GOLD_KEY;
  if (ShouldSpawnDiceBlock(uds.GetCurrentStage(), index)) return DICE_KEY;
  return fmt::format("S{0}_GroundBlock_{1}", uds.GetLoopingStageIndex(), index % 2 + 1);
}

// The height feeds straight into the column's cursor, where one bad value would displace every
// later block, so a non-finite height or one beyond 100 either way counts as 1.
float GroundManager::SafeHeight(float h, const std::string& key) {
  if (!std::isfinite(h) || std::fabs(h) > 100.f) {
    eng::Log::Warning("[GroundManager] Invalid ground height: {0} for {1}. Using default value.", h, key);
    return 1.f;
  }
  return h;
}

float GroundManager::ClampedY(float y) const {
  if (std::isfinite(y) && std::fabs(y) <= 100000.f) return y;
  eng::Log::Error("[GroundManager] currentY exceeded safe bounds: {0}. Resetting to safe value.", y);
  // NaN is handled apart because std::clamp would hand it back unchanged. Otherwise -200000
  // becomes -10000, and positive infinity becomes 0.
  return std::isnan(y) ? 0.f : std::clamp(y, -10000.f, 0.f);
}

// Adds the next block at the bottom of the column. The lock is held until the coroutine exits,
// across the pool and marker waits, so that two calls cannot take the same index or the same
// height.
eng::Task<void> GroundManager::GenerateGroundAsync() {
  co_await generateLock.WaitAsync();
  auto held = generateLock.HoldUntilExit();
  const int max = Balancing::GetStageMaxBlockCount();
  // Tested after the lock is taken, because calls queued ahead may have completed the column in
  // the meantime.
  if (isGoalReached || groundCount >= max) {
    eng::Log::Info(
        "[GroundManager] GenerateGroundAsync - Reached limit. isGoalReached: {0}, groundCount: {1}, maxBlockCount: {2}",
        Bool(isGoalReached), groundCount, max);
    // SetGoal must stay unawaited here and below: its decorative blocks need generateLock, which
    // this coroutine holds until it exits, so awaiting it would wait forever.
    SetGoal();
    co_return;
  }
  try {
    const int index = groundCount;
    const std::string key = GetBlockKey(index);
    const bool concrete = key == CONCRETE_KEY;
    eng::Task<GroundBlock*> get = GetPooledBlockAsync(key);
    GroundBlock* block = co_await get;
    // Leaving here changes neither groundCount nor currentY, so the next call tries the same index
    // at the same height.
    if (!block) co_return;
    eng::GameObject* obj = &block->GetGameObject();
    const float h = SafeHeight(block->GetGroundHeight(), key);
    // The cursor is the position of the newest block. From -26, a block of height 1.5 goes to -29.
    currentY = ClampedY(currentY - 2.f * h);
    block->Init(BlockUnitData());
    if (concrete) {
      block->InitializeConcreteHp();
      block->SetGroundType(E_GroundType::Concrete);
      block->SetAttackingBotInfo(index);
    } else {
      block->InitializeHp(index);
    }
    // The block is placed before it is switched on, because from then on the edge queries count it
    // as live and would read the position of its previous use.
    block->SetPosition({0.f, currentY, 0.f});
    obj->SetActive(true);
    eng::Ref<eng::GameObject> ref(obj);
    // The pool can hand back an object that is still listed from an earlier use. A second entry
    // would make CheckGroundRespawn count the block twice and refill too little.
    if (std::find(groundList.begin(), groundList.end(), ref) == groundList.end()) groundList.push_back(ref);
    groundCount += 1;
    eng::Log::Info("[GroundManager] Block Generated - Index: {0}, groundCount: {1}, groundList.Count: {2}, Type: {3}",
                   index, groundCount, groundList.size(), key);
    // After the start, every third block (3, 6, 9 and so on) brings its own marker. Index 0 has
    // none.
    if (isInitialized && index >= 1 && index % 3 == 0) {
      if (HasLeftBlockCount(obj))
        eng::Log::Info("[GroundManager] Block {0} already has LeftBlockCount, skipping", index);
      else
        co_await SpawnLeftBlockCountAsync(ref, index);
    }
    if (groundCount >= Balancing::GetStageMaxBlockCount()) SetGoal();
  } catch (...) {
    eng::LogFailure(fmt::format("[GroundManager] GenerateGroundAsync failed at index {0}: ", groundCount));
  }
}

void GroundManager::SetGoal() { SetGoalAsync().Forget(); }

// Places the goal once. isGoalReached is raised before the first wait, so later requests return at
// once and generation stops; it means that the column is complete, not that the drill has arrived.
eng::Task<void> GroundManager::SetGoalAsync() {
  if (isGoalReached) co_return;
  isGoalReached = true;
  eng::Log::Info("[GroundManager] ========== GOAL SET ==========");
  eng::Log::Info("[GroundManager] groundCount: {0}, destroyedGroundCount: {1}, groundList.Count: {2}", groundCount,
                 destroyedGroundCount, groundList.size());
  // Taken from live blocks, so the goal hangs GOAL_DEPTH below the lowest edge still standing.
  float bottom = GetBottomGroundY();
  // No block left to stand under (a column already broken through): where the last one stood.
  if (bottom == NO_GROUND_BOTTOM) bottom = currentY;
  const float goalY = bottom - GOAL_DEPTH;
  if (eng::GameObject* g = goal.TryGet()) {
    g->GetTransform().SetPosition({0.f, goalY, 0.f});
    g->SetActive(true);
  }
  co_await GenerateGroundBelowGoalAsync(goalY - DECORATION_GAP, DECORATIVE_BLOCK_COUNT);
}

// Fills the view under the goal with blocks that are kept in decorativeGroundList. They stay out
// of groundCount, currentY and the live-block queries, so they affect neither the stage's end nor
// the goal's height.
eng::Task<void> GroundManager::GenerateGroundBelowGoalAsync(float startY, int count) {
  co_await generateLock.WaitAsync();
  auto held = generateLock.HoldUntilExit();
  try {
    float y = startY;
    for (int i = 0; i < count; ++i) {
      // Numbering carries on from the column so that the pattern does not break: after 40 blocks
      // the first one here is index 40 and gold, then 41 gives look _2 and 42 look _1.
      const int index = groundCount + i;
      std::string key;
      if (index >= 1 && index % 5 == 0)
        key = GOLD_KEY;
      else if (index != 8 && (index == 9 || (index % 8 == 0 && index % 40 != 0)))
        key = DICE_KEY;
      else
        key = fmt::format("S1_GroundBlock_{0}", index % 2 + 1);
      eng::Task<GroundBlock*> get = GetPooledBlockAsync(key);
      GroundBlock* block = co_await get;
      // A failed block is skipped before y is lowered, so the next one closes the gap.
      if (!block) continue;
      eng::GameObject* obj = &block->GetGameObject();
      const float h = SafeHeight(block->GetGroundHeight(), key);
      y = ClampedY(y - 2.f * h);
      block->Init(BlockUnitData());
      block->InitializeHp(index);
      block->SetPosition({0.f, y, 0.f});
      obj->SetActive(true);
      eng::Ref<eng::GameObject> ref(obj);
      if (std::find(decorativeGroundList.begin(), decorativeGroundList.end(), ref) == decorativeGroundList.end())
        decorativeGroundList.push_back(ref);
      eng::Log::Info("[GroundManager] Decorative block created below Goal - Index: {0}, Type: {1}", index, key);
    }
  } catch (...) {
    eng::LogFailure("[GroundManager] GenerateGroundBelowGoalAsync failed: ");
  }
}

// ---- Markers

eng::Task<void> GroundManager::SpawnInitialLeftBlockCounts(int breakBlockCount, int /*maxBlockCount*/) {
  eng::Log::Info("[GroundManager] SpawnInitialLeftBlockCounts - breakBlockCount: {0}, groundList.Count: {1}",
                 breakBlockCount, groundList.size());
  // Works on a copy, because the loop below waits for markers and groundList can change during a
  // wait.
  std::vector<eng::Ref<eng::GameObject>> sorted;
  for (const auto& ref : groundList)
    if (IsLive(ref)) sorted.push_back(ref);
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return a->GetTransform().Position().y > b->GetTransform().Position().y;
  });
  eng::Log::Info("[GroundManager] Sorted groundList count: {0}", sorted.size());
  for (size_t k = 0; k < sorted.size(); ++k) {
    // From the top down, the k-th live block has index broken + k. With 4 broken, the blocks are
    // 4, 5, 6 and so on, and the third one (k = 2) gets the marker for 6.
    const int blockIndex = breakBlockCount + static_cast<int>(k);
    const bool third = blockIndex % 3 == 0;
    const float y = sorted[k] ? sorted[k]->GetTransform().Position().y : 0.f;
    eng::Log::Info("[GroundManager] Checking block {0}: blockIndex={1}, isMultipleOf3={2}, Y={3}", k, blockIndex,
                   Bool(third), y);
    if (blockIndex <= 0 || !third) continue;
    // Tested again because the block may have been switched off or destroyed while an earlier
    // marker was loading.
    if (!IsLive(sorted[k])) {
      eng::Log::Warning("[GroundManager] Block {0} is null or inactive", k);
    } else if (HasLeftBlockCount(sorted[k].TryGet())) {
      eng::Log::Info("[GroundManager] Block {0} already has LeftBlockCount, skipping", blockIndex);
    } else {
      eng::Log::Info("[GroundManager] Spawning LeftBlockCount on block {0}", blockIndex);
      co_await SpawnLeftBlockCountAsync(sorted[k], blockIndex);
    }
  }
}

// The block is taken by value so that the coroutine keeps its own reference across the wait for
// the marker. Failures are logged here and do not reach the generator.
eng::Task<void> GroundManager::SpawnLeftBlockCountAsync(eng::Ref<eng::GameObject> groundObj, int currentBlockCount) {
  try {
    // The marked block itself is included: at index 6 of 100, blocks 0 to 5 lie above and the
    // label shows 94.
    const int remaining = Balancing::GetStageMaxBlockCount() - currentBlockCount;
    eng::Log::Info("[GroundManager] SpawnLeftBlockCountAsync - currentBlockCount: {0}, remainingBlocks: {1}",
                   currentBlockCount, remaining);
    eng::Task<eng::GameObject*> get = CacheManager::Instance()->GetAsync(LEFT_BLOCK_COUNT_KEY, &GetTransform());
    eng::GameObject* marker = co_await get;
    if (!marker) {
      eng::Log::Warning("[GroundManager] Failed to load LeftBlockCount asset");
      co_return;
    }
    eng::Log::Info("[GroundManager] LeftBlockCount loaded successfully, parent: " + GetGameObject().Name());
    if (auto* label = marker->GetComponent<LeftBlockCount>()) {
      label->SetLeftBlockCount(remaining);
      eng::Log::Info("[GroundManager] SetLeftBlockCount called with: {0}", remaining);
    } else {
      eng::Log::Warning("[GroundManager] LeftBlockCount component not found");
    }
    // The marker is a child of the manager, not of the block, so it copies the block's position,
    // read after the wait. HasLeftBlockCount later matches the two by this height.
    const eng::Vector3 block = groundObj.Get().GetTransform().Position();
    const eng::Vector3 position{block.x, block.y, LEFT_BLOCK_COUNT_Z};
    marker->GetTransform().SetPosition(position);
    eng::Log::Info("[GroundManager] LeftBlockCount worldPosition set to: {0}", Vec(position));
    marker->SetActive(true);
    eng::Log::Info("[GroundManager] LeftBlockCount activated");
  } catch (...) {
    eng::LogFailure("[GroundManager] Failed to spawn LeftBlockCount: ");
  }
}

bool GroundManager::HasLeftBlockCount(const eng::GameObject* groundObj) const {
  if (!groundObj) return false;
  const float y = groundObj->GetTransform().Position().y;
  for (LeftBlockCount* marker : GetGameObject().GetComponentsInChildren<LeftBlockCount>(true))
    if (marker->GetGameObject().ActiveSelf() && std::fabs(marker->GetTransform().Position().y - y) <= 0.1f) return true;
  return false;
}

// ---- Queries

float GroundManager::BlockEdgeY(const eng::GameObject& go, bool top) {
  // Only a collider on the block's own object counts: the slab's collider on its "Ground" child
  // is not consulted, so a block's top is its own height and the column's rules (the camera 5
  // above the top, the goal 8 below the lowest block) read in block positions.
  const eng::Transform& t = go.GetTransform();
  const auto* box = go.GetComponent<eng::BoxCollider>();
  // Without a collider the top and bottom edges are the same point, the block's position.
  if (!box) return t.Position().y;
  const float scaleY = t.LossyScale().y;
  const float centre = t.TransformPoint(box->Center()).y;
  // The size is local, so it takes the world scale: a size of 2 at scale 1.5 gives a half height
  // of 1.5, and around a centre of -26 the edges are -24.5 and -27.5.
  const float half = box->Size().y * scaleY * 0.5f;
  return top ? centre + half : centre - half;
}

// Compares heights instead of taking the first entry, because a reused block keeps its old place
// in the list while standing at the bottom of the column.
eng::Transform* GroundManager::GetTopGround() const {
  eng::Transform* best = nullptr;
  float bestY = 0.f;
  for (const auto& ref : groundList) {
    if (!IsLive(ref)) continue;
    const float y = BlockEdgeY(*ref.TryGet(), true);
    if (!best || y > bestY) {
      best = &ref->GetTransform();
      bestY = y;
    }
  }
  return best;
}

eng::Transform* GroundManager::GetBottomGround() const {
  eng::Transform* best = nullptr;
  float bestY = 0.f;
  for (const auto& ref : groundList) {
    if (!IsLive(ref)) continue;
    const float y = BlockEdgeY(*ref.TryGet(), false);
    if (!best || y < bestY) {
      best = &ref->GetTransform();
      bestY = y;
    }
  }
  return best;
}

// A block of the key from the scene's pool under this manager, or none (logged) when the pool
// gives nothing or the object carries no GroundBlock; no pool at all is an error.
eng::Task<GroundBlock*> GroundManager::GetPooledBlockAsync(std::string key) {
  // The key is passed by value so that the coroutine still owns it for the log lines after the
  // wait.
  PoolManager* pool = PoolManager::Instance();
  if (!pool) throw std::runtime_error("no PoolManager in the scene");
  eng::Task<eng::GameObject*> get = pool->GetAsync(key, &GetTransform());
  eng::GameObject* obj = co_await get;
  if (!obj) {
    eng::Log::Warning("[GroundManager] Pool get failed for key: " + key);
    co_return nullptr;
  }
  auto* block = obj->GetComponent<GroundBlock>();
  if (!block) eng::Log::Error("[GroundManager] GroundBlock component not found on the object of key: {0}", key);
  co_return block;
}

// The top or bottom edge of a live block, or none (with a warning) when its position, scale or
// the edge itself is not a usable number.
std::optional<float> GroundManager::SaneEdgeY(const eng::GameObject& go, bool top) {
  // A block that fails one of these checks is left out of the top and bottom queries, so one
  // broken transform cannot throw off the camera, the drill or the goal.
  const eng::Transform& t = go.GetTransform();
  const float py = t.Position().y;
  if (!std::isfinite(py)) {
    eng::Log::Warning("[GroundManager] Invalid ground position detected: {0} at Y={1}", go.Name(), py);
    return std::nullopt;
  }
  // The scale matters just for a block with its own collider, since BlockEdgeY otherwise returns
  // the position.
  if (go.GetComponent<eng::BoxCollider>()) {
    const float sy = t.LossyScale().y;
    if (!std::isfinite(sy) || std::fabs(sy) > 1000.f) {
      eng::Log::Warning("[GroundManager] Invalid ground scale detected: {0} scale={1}", go.Name(), sy);
      return std::nullopt;
    }
  }
  const float y = BlockEdgeY(go, top);
  if (!std::isfinite(y)) {
    eng::Log::Warning(std::string("[GroundManager] Invalid calculated ") + (top ? "groundTopY: " : "groundBottomY: ") +
                      go.Name());
    return std::nullopt;
  }
  return y;
}

// Returns NO_GROUND_TOP when no live block has a usable edge; Init and GetDrillStartY check
// IsActiveGroundAvailable and fall back to the goal.
float GroundManager::GetTopGroundY() const {
  float best = NO_GROUND_TOP;
  for (const auto& ref : groundList)
    if (IsLive(ref))
      if (auto y = SaneEdgeY(*ref.TryGet(), true)) best = std::max(best, *y);
  return best;
}

float GroundManager::GetBottomGroundY() const {
  // SetGoalAsync compares the result with this exact marker to recognise an empty column, so it
  // must be returned unchanged.
  float best = NO_GROUND_BOTTOM;
  for (const auto& ref : groundList)
    if (IsLive(ref))
      if (auto y = SaneEdgeY(*ref.TryGet(), false)) best = std::min(best, *y);
  return best;
}

bool GroundManager::IsActiveGroundAvailable() const {
  return std::any_of(groundList.begin(), groundList.end(), IsLive);
}

// Empty when no block is live, which lets a caller tell an absent block from one whose health is
// zero.
std::optional<LargeNumber> GroundManager::GetTopGroundLeftHp() const {
  eng::Transform* top = GetTopGround();
  if (!top) return std::nullopt;
  const auto* block = top->GetGameObject().GetComponent<GroundBlock>();
  if (!block) return std::nullopt;
  return block->GetLeftHp();
}

float GroundManager::GetDrillStartY() const {
  // With the column gone the drill starts 2 above the goal. Otherwise it starts at the camera's
  // height above the top block: a top of -26 gives -21.
  if (!IsActiveGroundAvailable())
    if (const eng::GameObject* g = goal.TryGet()) return g->GetTransform().Position().y + 2.f;
  return GetTopGroundY() + GroundBlock::CAMERA_HEIGHT_ABOVE_GROUND;
}

// Includes blocks that are switched off and leaves out destroyed ones, so a caller that wants live
// blocks has to test ActiveSelf itself.
std::vector<eng::GameObject*> GroundManager::GetGroundList() const {
  std::vector<eng::GameObject*> out;
  for (const auto& ref : groundList)
    if (eng::GameObject* go = ref.TryGet()) out.push_back(go);
  return out;
}

std::vector<eng::GameObject*> GroundManager::GetDecorativeGroundList() const {
  std::vector<eng::GameObject*> out;
  for (const auto& ref : decorativeGroundList)
    if (eng::GameObject* go = ref.TryGet()) out.push_back(go);
  return out;
}

// ---- Goal effects

void GroundManager::ShowConfetti() {
  eng::GameObject* confetti = goalConfetti.TryGet();
  if (!confetti) return;
  confetti->SetActive(true);
  if (auto* ps = confetti->GetComponent<eng::ParticleSystem>())
    if (!ps->IsPlaying()) ps->Play();
}

eng::Task<void> GroundManager::ShowDancingCharacter() {
  eng::GameObject* dancer = goalDancingCharacter.TryGet();
  if (!dancer) co_return;
  eng::Transform& t = dancer->GetTransform();
  // Scale and height are read before the scale is set to zero, because the tweens end on these
  // values.
  const eng::Vector3 s = t.LocalScale();
  const float y0 = t.Position().y;
  t.SetLocalScale({0.f, 0.f, 0.f});
  dancer->SetActive(true);
  eng::Sequence seq = eng::Tweens::NewSequence();
  // Append starts a step and Join runs alongside it: 0.3 s up by 0.5 while growing to 1.2 times
  // the size, then 0.2 s back to the resting height and size, 0.5 s in all.
  seq.Append(eng::Tweens::MoveY(t, y0 + 0.5f, 0.3f).SetEase(eng::Ease::OutQuad));
  seq.Join(eng::Tweens::Scale(t, s * 1.2f, 0.3f).SetEase(eng::Ease::OutBack));
  seq.Append(eng::Tweens::MoveY(t, y0, 0.2f).SetEase(eng::Ease::InQuad));
  seq.Join(eng::Tweens::Scale(t, s, 0.2f).SetEase(eng::Ease::InBack));
  seq.SetLink(*dancer);
  eng::Tween shown = seq;
  co_await shown.AwaitCompletion();
}
