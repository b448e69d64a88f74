/*
 * Runs the treasure hunt: hides up to three pictures under the blocks, charges an item for a tap,
 * uncovers a picture once the blocks over it are gone and pays out when all are found. Start
 * numbers the blocks before OpenRound, because the occupied cells, broken blocks and saved layout
 * all refer to those numbers. OpenRound restores a round, finishes an interrupted one or has
 * PlaceTreasures lay out a new one. A tap then runs from OnBlockClicked to OnTreasureFound, and
 * the last find goes through CompleteRoundData to the popups and the board reset. currentTreasures
 * is the live round, which SaveCurrentState writes out.
 */
#include "game/minigames/Event_TreasureHunterManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/core/EnumTable.h"
#include "game/core/UserDataSystem.h"
#include "game/data/EventData.h"
#include "game/events/EventHelper.h"
#include "game/minigames/Event_TreasureHunterBlock.h"
#include "game/minigames/Event_TreasureHunterUI.h"
#include "game/ui/PlatformHapticPlayer.h"
#include "game/ui/PopupManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace {

using Size = Event_TreasureHunterManager::Size;
using TH = Event_TreasureHunterUtils;

// Sizes are columns by rows. The order must match the sprite lists in SpritesFor, which pairs the
// two by position. 2x3 and 3x2 are separate classes with their own pictures, even though a turned
// 2x3 covers the same cells as a 3x2.
constexpr Size kClasses[] = {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}};
// The sets cover between 8 cells (2x2, 2x1, 2x1) and 16 cells (2x3, 3x2, 2x2) of the board's 36,
// which leaves room for a random layout. None of them uses 1x1.
const std::vector<std::array<Size, 3>> kTriples = {
    {{{3, 2}, {2, 2}, {2, 1}}}, {{{3, 2}, {3, 1}, {2, 1}}}, {{{3, 2}, {2, 2}, {3, 1}}}, {{{2, 2}, {2, 2}, {3, 2}}},
    {{{3, 1}, {3, 1}, {3, 2}}}, {{{2, 2}, {2, 1}, {2, 1}}}, {{{2, 3}, {3, 2}, {2, 2}}}, {{{2, 3}, {3, 1}, {3, 1}}}};

std::string Join(const std::vector<int>& cells) {
  std::string out;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(cells[i]);
  }
  return out;
}

// Items in random order: a uniform value each, sorted ascending by it.
template <class T>
void Shuffle(std::vector<T>& items) {
  // Each item gets its key once, before sorting, so the comparison stays consistent; drawing
  // random values inside the comparison would break the sort's ordering rule.
  std::vector<std::pair<float, T>> keyed;
  for (const T& item : items) keyed.emplace_back(eng::Random::Value(), item);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < items.size(); ++i) items[i] = keyed[i].second;
}

void SaveWithoutFile() {
  if (UserDataSystem* uds = UserDataSystem::TryCurrent()) uds->Save(false);
}

}  // namespace

// Copies the scene references and settings only. The round's state, such as currentTreasures,
// gridOccupied and the wave's cancellation source, starts fresh in the copy, so two managers don't
// share board objects or a running task.
Event_TreasureHunterManager::Event_TreasureHunterManager(const Event_TreasureHunterManager& other)
    : SceneSingleton<Event_TreasureHunterManager>(other),
      ui(other.ui),
      wave(other.wave),
      dimmed(other.dimmed),
      fireworkParticle_1(other.fireworkParticle_1),
      fireworkParticle_2(other.fireworkParticle_2),
      scaleAmplitude(other.scaleAmplitude),
      scaleSpeed(other.scaleSpeed),
      blocks(other.blocks),
      objects_1x1(other.objects_1x1),
      objects_2x1(other.objects_2x1),
      objects_2x2(other.objects_2x2),
      objects_2x3(other.objects_2x3),
      objects_3x1(other.objects_3x1),
      objects_3x2(other.objects_3x2),
      objectStands(other.objectStands),
      objectOffset(other.objectOffset),
      blockSize(other.blockSize) {}

void Event_TreasureHunterManager::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(ui);
  remap.Remap(wave);
  remap.Remap(dimmed);
  remap.Remap(fireworkParticle_1);
  remap.Remap(fireworkParticle_2);
  for (auto& b : blocks) remap.Remap(b);
  for (auto& s : objectStands) remap.Remap(s);
}

void Event_TreasureHunterManager::Start() {
  if (eng::MeshRenderer* w = wave.TryGet()) {
    // The resting scale is stored before the wave task starts, while the wave still has its own
    // size.
    originalScale = w->GetTransform().LocalScale();
    cancellationTokenSource = std::make_unique<eng::CancellationTokenSource>();
    AnimateWaveAsync(cancellationTokenSource->Token()).Forget();
  }
  NumberBlocks();
  OpenRound();
}

// Ends the wave task begun in Start. The source is null when there was no wave to animate.
void Event_TreasureHunterManager::OnSingletonDestroy() {
  if (cancellationTokenSource) {
    cancellationTokenSource->Cancel();
    cancellationTokenSource.reset();
  }
}

// Searches by gridIndex instead of indexing `blocks`, so a destroyed block gives null and doesn't
// pass for its neighbour. Hidden blocks are still returned. It works only after NumberBlocks,
// since blocks start with index -1.
Event_TreasureHunterBlock* Event_TreasureHunterManager::BlockAt(int gridIndex) const {
  for (const auto& b : blocks)
    if (Event_TreasureHunterBlock* block = b.TryGet(); block && block->gridIndex == gridIndex) return block;
  return nullptr;
}

// ---- Numbering and opening

void Event_TreasureHunterManager::NumberBlocks() {
  // Dead references are dropped before numbering, so the numbers have no gaps. A missing block
  // therefore shifts all later numbers down by one, and cell numbers match columns and rows only
  // on a full board.
  std::vector<eng::Ref<Event_TreasureHunterBlock>> live;
  for (const auto& b : blocks)
    if (b) live.push_back(b);
  // Rows run along z and columns along x, so the block with the lowest z and x becomes 0, and on a
  // full board block 8 is column 2, row 1. z is compared exactly: the blocks of one row must share
  // the same z.
  std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
    const eng::Vector3 pa = a->GetTransform().Position(), pb = b->GetTransform().Position();
    if (pa.z != pb.z) return pa.z < pb.z;
    return pa.x < pb.x;
  });
  blocks = live;
  eng::Log::Info("[Event_TreasureHunterManager] Initializing {0} blocks (expected: 36)", blocks.size());
  eng::Log::Info("[Event_TreasureHunterManager] Blocks auto-sorted by position (Z then X)");
  // The callbacks hold a checked reference, not a bare `this`, so a tap that arrives after the
  // manager is gone does nothing.
  eng::Ref<Event_TreasureHunterManager> self(this);
  for (size_t n = 0; n < blocks.size(); ++n) {
    Event_TreasureHunterBlock& block = *blocks[n];
    block.gridIndex = static_cast<int>(n);
    block.onClickBlock = [self](Event_TreasureHunterBlock& clicked) {
      if (self) self->OnBlockClicked(&clicked);
    };
    block.isBlockClickable = true;
    const eng::Vector3 p = block.GetTransform().Position();
    eng::Log::Info("[Event_TreasureHunterManager] Block {0} at ({1}, {2}): ({3}, {4}, {5})", n, n % 6, n / 6, p.x, p.y,
                   p.z);
  }
}

void Event_TreasureHunterManager::OpenRound() {
  std::unique_ptr<TH::RoundSaveData> saved = TH::LoadRoundData();
  int progress = 0;
  // A count past the cycle's rounds starts over: the counters and the loaded round are discarded
  // and the bar begins at 0.
  if (TH::GetCollectedRewardCount() > TH::RoundsPerCycle) {
    eng::Log::Info("[Event_TreasureHunterManager] All rewards collected! Restarting from beginning...");
    TH::SetCollectedRewardCount(0);
    TH::ResetFoundTreasureCount();
    TH::ClearRoundData();
  } else {
    if (saved && !saved->treasures.empty()) {
      const bool allFound =
          std::all_of(saved->treasures.begin(), saved->treasures.end(), [](const auto& t) { return t.isFound; });
      // The flags and the found count can differ, because OnTreasureFound saves the flag before
      // the picture's flight and raises the count after it. If the app quits during the third
      // flight, the flags say 3 and the count 2; the flags then send the round to its end here.
      if (TH::GetFoundTreasureCount() < TH::TreasuresPerRound && !allFound) {
        LoadFromSaveData(*saved);
        return;
      }
      // The app stopped inside the round's end: its data step runs now, and its popups show.
      eng::Log::Info("[Event_TreasureHunterManager] All treasures were found before game exit. Auto-resetting...");
      const RoundEnd end = CompleteRoundData();
      if (PopupManager* popups = PopupManager::Instance()) {
        if (end.reward) popups->ShowRewardPoup(*end.reward);
        if (end.bonus) popups->ShowRewardPoup(*end.bonus);
      }
    }
    // Read after CompleteRoundData, which can change the collected count.
    progress = TH::GetCollectedRewardCount();
  }
  if (Event_TreasureHunterUI* hud = ui.TryGet()) hud->UpdateProgressImmediate(progress);
  PlaceTreasures().Forget();
}

// ---- Layout

const std::vector<eng::SpritePtr>* Event_TreasureHunterManager::SpritesFor(const Size& c) const {
  // Must list the sprites in the order of kClasses. A size outside the six classes, which saved
  // data could hold, gives null; a known class may still have an empty list, so callers test both.
  const std::vector<eng::SpritePtr>* lists[] = {&objects_1x1, &objects_2x1, &objects_2x2,
                                                &objects_2x3, &objects_3x1, &objects_3x2};
  for (size_t i = 0; i < 6; ++i)
    if (kClasses[i] == c) return lists[i];
  return nullptr;
}

std::vector<Size> Event_TreasureHunterManager::SelectObjectSizes() const {
  std::vector<Size> available;
  for (const Size& c : kClasses)
    if (const auto* list = SpritesFor(c); list && !list->empty()) available.push_back(c);
  if (available.empty()) {
    eng::Log::Error("[Event_TreasureHunterManager] No available object sizes!");
    return {};
  }
  auto has = [&](const Size& s) { return std::find(available.begin(), available.end(), s) != available.end(); };
  // Keeps only the sets whose three sizes all have pictures. The pointers stay valid because
  // kTriples is constant and lives as long as the program.
  std::vector<const std::array<Size, 3>*> kept;
  for (const auto& triple : kTriples)
    if (std::all_of(triple.begin(), triple.end(), has)) kept.push_back(&triple);
  if (!kept.empty()) {
    const auto& pick = *kept[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(kept.size())))];
    return {pick.begin(), pick.end()};
  }
  // Without a usable set, three sizes are drawn with repeats allowed, and a draw of three 1x1 is
  // thrown back. The loop is bounded because, if only 1x1 has pictures, every draw is like that;
  // the last one is then used.
  const int n = static_cast<int>(available.size());
  std::vector<Size> drawn;
  for (int draw = 0; draw < SIZE_DRAWS; ++draw) {
    drawn.clear();
    for (int i = 0; i < 3; ++i) drawn.push_back(available[static_cast<size_t>(eng::Random::Range(0, n))]);
    if (!std::all_of(drawn.begin(), drawn.end(), [](const Size& s) { return s == Size{1, 1}; })) break;
  }
  return drawn;
}

eng::Task<void> Event_TreasureHunterManager::PlaceTreasures() {
  co_await eng::NextFrame();
  eng::Log::Info("[Event_TreasureHunterManager] Placing treasures...");
  usedSprites.clear();
  std::vector<Size> sizes = SelectObjectSizes();
  // Stopping here leaves currentTreasures empty, so OnBlockClicked ignores taps and charges
  // nothing.
  if (sizes.size() != 3) {
    eng::Log::Error("[Event_TreasureHunterManager] Failed to select 3 object sizes!");
    co_return;
  }
  // Pictures placed early can block the later ones, so a round with too few is cleared and laid
  // out again in a new order. The break comes before the clearing, so the last attempt's layout is
  // kept even if it is incomplete.
  for (int attempt = 1; attempt <= LAYOUT_ATTEMPTS; ++attempt) {
    Shuffle(sizes);
    for (const Size& s : sizes)
      if (!TryPlaceObject(s))
        eng::Log::Warning("[Event_TreasureHunterManager] Failed to place object of size {0}x{1}", s.x, s.y);
    if (currentTreasures.size() >= sizes.size() || attempt == LAYOUT_ATTEMPTS) break;
    eng::Log::Warning("[Event_TreasureHunterManager] Only {0} treasures placed, laying the round out again ({1}/{2})",
                      currentTreasures.size(), attempt, LAYOUT_ATTEMPTS);
    ClearBoardObjects();
  }
  eng::Log::Info("[Event_TreasureHunterManager] Placed {0} treasures", currentTreasures.size());
  // Saved right after placing, so a restart brings back this layout instead of drawing another.
  SaveCurrentState();
}

// The bounds come first, so the grid is indexed only inside the board: at column 4 a width of 3
// gives 7, above 6, and fails. The grid is indexed by column, then row. The starting cell must not
// be negative.
bool Event_TreasureHunterManager::CanPlaceObject(int column, int row, const Size& placed) const {
  if (column + placed.x > GridWidth || row + placed.y > GridHeight) return false;
  for (int y = row; y < row + placed.y; ++y)
    for (int x = column; x < column + placed.x; ++x)
      if (gridOccupied[static_cast<size_t>(x)][static_cast<size_t>(y)]) return false;
  return true;
}

// Tries the cells in random order, each with the size as given and then turned, so false means
// that no free spot exists in either direction. Cell 14 stands for column 2, row 2.
bool Event_TreasureHunterManager::TryPlaceObject(const Size& size) {
  const Size ways[] = {size, {size.y, size.x}};
  std::vector<int> cells(GridWidth * GridHeight);
  std::iota(cells.begin(), cells.end(), 0);
  Shuffle(cells);
  for (int cell : cells)
    for (const Size& way : ways)
      if (CanPlaceObject(cell % GridWidth, cell / GridWidth, way)) {
        PlaceObjectAt(cell % GridWidth, cell / GridWidth, size, way);
        return true;
      }
  return false;
}

// Prefers pictures not yet used in this round and repeats one only when the class has no other
// left. Null means that the class has no picture at all.
eng::SpritePtr Event_TreasureHunterManager::GetRandomSpriteForSize(const Size& sizeClass) {
  const auto* list = SpritesFor(sizeClass);
  if (!list || list->empty()) return nullptr;
  std::vector<eng::SpritePtr> candidates;
  for (const auto& s : *list)
    if (s && !usedSprites.count(s.get())) candidates.push_back(s);
  if (candidates.empty()) {
    eng::Log::Warning("[Event_TreasureHunterManager] No unique sprites available for size {0}x{1}, using all sprites",
                      sizeClass.x, sizeClass.y);
    for (const auto& s : *list)
      if (s) candidates.push_back(s);
  }
  if (candidates.empty()) return nullptr;
  eng::SpritePtr pick = candidates[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(candidates.size())))];
  usedSprites.insert(pick.get());
  return pick;
}

eng::Vector3 Event_TreasureHunterManager::GetBlockWorldPosition(int column, int row) const {
  // The block's real position is preferred. Without a block, the cell is computed around the
  // manager as the board's centre: column 0 lies 2.5 block sizes to the left, column 5 the same
  // distance to the right.
  if (Event_TreasureHunterBlock* block = BlockAt(row * GridWidth + column)) return block->GetTransform().Position();
  return GetTransform().Position() + eng::Vector3((static_cast<float>(column) - 3.f + 0.5f) * blockSize, 0.f,
                                                  (static_cast<float>(row) - 3.f + 0.5f) * blockSize);
}

// Moves from the centre of the first cell to the centre of the covered area: a width of 3 adds one
// block size along x, a width of 2 adds half of one, and 1 adds nothing.
eng::Vector3 Event_TreasureHunterManager::BoardPosition(const Size& position, const Size& placed) const {
  return GetBlockWorldPosition(position.x, position.y) + objectOffset +
         eng::Vector3(blockSize * static_cast<float>(placed.x - 1) * 0.5f, 0.f,
                      blockSize * static_cast<float>(placed.y - 1) * 0.5f);
}

eng::GameObject& Event_TreasureHunterManager::MakeTreasureObject(const Size& sizeClass, const eng::SpritePtr& sprite,
                                                                 eng::Transform& parent) {
  eng::GameObject& go = eng::GameObject::Create(fmt::format("Treasure_{0}x{1}", sizeClass.x, sizeClass.y), &parent);
  go.AddComponent<eng::SpriteRenderer>().SetSprite(sprite);
  return go;
}

// `sizeClass` chooses the picture and `placed` the cells it covers, which are the same size or its
// turned form. The caller must have checked the cells with CanPlaceObject, as they are marked here
// without a test.
void Event_TreasureHunterManager::PlaceObjectAt(int column, int row, const Size& sizeClass, const Size& placed) {
  const eng::SpritePtr sprite = GetRandomSpriteForSize(sizeClass);
  if (!sprite) {
    eng::Log::Error("[Event_TreasureHunterManager] No sprite found for size {0}x{1}", sizeClass.x, sizeClass.y);
    return;
  }
  eng::GameObject& go = MakeTreasureObject(sizeClass, sprite, GetTransform());
  const bool across = placed.x != sizeClass.x;
  go.GetTransform().SetPosition(BoardPosition({column, row}, placed));
  // The 90 degrees about x lay the upright sprite flat on the board; a turned picture gets another
  // 90 about z, so a 3x1 placed as 1x3 runs along the rows.
  go.GetTransform().SetRotation(eng::math::Euler(90.f, 0.f, across ? 90.f : 0.f));
  TreasureObject t;
  t.obj = &go;
  t.position = {column, row};
  t.size = placed;
  t.originalSize = sizeClass;
  // The list can't be null here, since the sprite was just taken from it. Its position in the list
  // is what gets saved, so reordering a list changes the pictures of saved rounds.
  const auto* list = SpritesFor(sizeClass);
  auto it = std::find(list->begin(), list->end(), sprite);
  t.spriteIndex = it == list->end() ? 0 : static_cast<int>(it - list->begin());
  // The stand follows the order of placing: the first picture gets stand 0, the next stand 1.
  t.standIndex = static_cast<int>(currentTreasures.size());
  for (int y = row; y < row + placed.y; ++y)
    for (int x = column; x < column + placed.x; ++x) {
      t.occupiedBlockIndices.push_back(y * GridWidth + x);
      gridOccupied[static_cast<size_t>(x)][static_cast<size_t>(y)] = true;
    }
  currentTreasures.push_back(t);
  // Uses the element inside the vector, because changes to the local `t` would be lost after the
  // push.
  CreateSilhouetteOnStandWithAnimation(currentTreasures.back(), sprite, across ? 90.f : 0.f);
  eng::Log::Info(fmt::format("[Event_TreasureHunterManager] Placed {0}x{1} at ({2}, {3}), ", sizeClass.x, sizeClass.y,
                             column, row) +
                 fmt::format("rotation: {0}°, blocks: {1}, stand: {2}", across ? 90 : 0,
                             Join(currentTreasures.back().occupiedBlockIndices), currentTreasures.back().standIndex));
}

// ---- Taps and finds

bool Event_TreasureHunterManager::IsCellBroken(int cell) const {
  // A cell without a block counts as broken, so a picture over a gap can still be completed.
  Event_TreasureHunterBlock* block = BlockAt(cell);
  return !block || !block->GetGameObject().ActiveSelf();
}

void Event_TreasureHunterManager::OnBlockClicked(Event_TreasureHunterBlock* clickedBlock) {
  if (!isClickEnabled || !clickedBlock) return;
  const long frame = eng::Engine::Get().FrameCount();
  if (frame == lastTapFrame_) return;  // one tap a frame: a mouse press and a touch are one tap
  const int index = clickedBlock->gridIndex;
  if (index < 0) {
    eng::Log::Error("[Event_TreasureHunterManager] Block has invalid grid index!");
    return;
  }
  if (currentTreasures.empty()) return;  // nothing to find (yet): the tap costs nothing
  if (!clickedBlock->GetGameObject().ActiveSelf()) return;
  // The running event's key names the item that a tap costs. If there is no event row or the key
  // names no item type, nothing is charged.
  const auto row = EventHelper::GetCurrentEvent(E_EventType::Event_MiniGame, true);
  const std::optional<E_ItemType> item = row ? EnumTryParse<E_ItemType>(row->event_key) : std::nullopt;
  if (item) {
    UserDataSystem& uds = UserDataSystem::Current();
    const LargeNumber before = uds.GetItemCount(*item);
    if (before <= LargeNumber::Zero()) {
      // Marks the frame as used, so a touch arriving with the mouse press doesn't open the popup a
      // second time.
      lastTapFrame_ = frame;
      if (PopupManager* popups = PopupManager::Instance()) popups->ShowLackItemPopup(*item, 1);
      return;
    }
    uds.SubItem(*item, 1);
    // The spend is confirmed by reading the count again: if it was 5 and is still 5, nothing was
    // taken and the block stays whole.
    if (uds.GetItemCount(*item) >= before) {
      eng::Log::Warning("[Event_TreasureHunterManager] The spend of {0} was refused: the tap is ignored",
                        row->event_key);
      return;
    }
    SaveWithoutFile();
  }
  lastTapFrame_ = frame;
  eng::Log::Info("[Event_TreasureHunterManager] Block {0} clicked!", index);
  PlatformHapticPlayer::PlayHapticFile("Chicken/chickenclick", 0.5f);
  // Started before the search below, which needs this block to be inactive already in order to see
  // its cell as broken.
  clickedBlock->DestroyWithEffect().Forget();
  TH::AddDestroyedBlock(index);
  // Placed pictures don't share cells, so the search ends at the first unfound one that covers
  // this cell. It counts as found only when its other cells are broken too: a 2x1 needs both
  // blocks gone.
  for (size_t i = 0; i < currentTreasures.size(); ++i) {
    const TreasureObject& t = currentTreasures[i];
    if (t.isFound) continue;
    if (std::find(t.occupiedBlockIndices.begin(), t.occupiedBlockIndices.end(), index) == t.occupiedBlockIndices.end())
      continue;
    if (std::all_of(t.occupiedBlockIndices.begin(), t.occupiedBlockIndices.end(),
                    [&](int cell) { return IsCellBroken(cell); }))
      OnTreasureFound(i).Forget();
    break;
  }
}

// Does the whole data side of a round's end without waiting: grants, saving, the step to the next
// cycle and clearing the round. The callers show popups only afterwards, so quitting during a
// popup neither loses the reward nor grants it again. Either reward may be absent; the round is
// cleared all the same.
Event_TreasureHunterManager::RoundEnd Event_TreasureHunterManager::CompleteRoundData() {
  RoundEnd end;
  end.reward = TH::CollectRoundReward();
  UserDataSystem* uds = UserDataSystem::TryCurrent();
  if (end.reward && uds) {
    uds->AddItem(*end.reward);
    uds->Save(false);
    eng::Log::Info("[Event_TreasureHunterManager] Round reward given: {0} x{1}", EnumToString(end.reward->type),
                   end.reward->amount);
  }
  if (TH::IsAllRoundsComplete()) {
    end.cycleComplete = true;
    eng::Log::Info("[Event_TreasureHunterManager] All 3 rounds complete! Collecting bonus reward...");
    end.bonus = TH::CollectBonusReward();
    if (end.bonus && uds) {
      uds->AddItem(*end.bonus);
      uds->Save(false);
      eng::Log::Info("[Event_TreasureHunterManager] Bonus reward given: {0} x{1}", EnumToString(end.bonus->type),
                     end.bonus->amount);
    }
    eng::Log::Info("[Event_TreasureHunterManager] All rewards collected! Resetting...");
    TH::NextCycle();
  } else {
    eng::Log::Info("[Event_TreasureHunterManager] Round complete! Moving to next round...");
  }
  TH::ResetFoundTreasureCount();
  TH::ClearRoundData();
  return end;
}

eng::Task<void> Event_TreasureHunterManager::WaitForRewardPopup(const GameData::RewardData& reward) {
  PopupManager* popups = PopupManager::Instance();
  if (!popups) co_return;
  // The close callback holds a copy of the source and completes it, which resumes this task.
  // Without a popup manager the method returns before this point, so the round's end doesn't hang.
  eng::CompletionSource<void> closed;
  popups->ShowRewardPoup(reward, [closed]() mutable { closed.TrySetResult(); });
  co_await closed.GetTask();
}

eng::Task<void> Event_TreasureHunterManager::OnTreasureFound(size_t treasureIndex) {
  if (treasureIndex >= currentTreasures.size() || currentTreasures[treasureIndex].isFound) co_return;
  TreasureObject& found = currentTreasures[treasureIndex];
  // Marked before any wait, so a second call for the same picture stops at the check above. Taps
  // stay off during the flight.
  found.isFound = true;
  isClickEnabled = false;
  eng::Log::Info("[Event_TreasureHunterManager] Treasure found at position ({0}, {1})!", found.position.x,
                 found.position.y);
  // Saved ahead of the flight, so quitting in the middle of it doesn't lose the find;
  // LoadFromSaveData then puts the picture straight on its stand.
  SaveCurrentState();
  if (eng::GameObject* picture = found.obj.TryGet())
    if (eng::SpriteRenderer* renderer = picture->GetComponent<eng::SpriteRenderer>()) {
      const float zRotation = found.size.x != found.originalSize.x ? 90.f : 0.f;
      co_await MoveTreasureToStandAsync(treasureIndex, renderer->GetSprite(), zRotation);
    }
  TH::IncrementFoundTreasureCount();
  const bool complete =
      std::all_of(currentTreasures.begin(), currentTreasures.end(), [](const TreasureObject& t) { return t.isFound; });
  if (!complete) {
    // Taps return only when pictures are left. After the last find they stay off while the bar and
    // popups below run.
    isClickEnabled = true;
    co_return;
  }
  eng::Log::Info("[Event_TreasureHunterManager] All 3 treasures found! Collecting reward...");
  // Read first because CompleteRoundData may move on to a new cycle. The bar is then given the old
  // count plus the reward just collected: 2 before shows as 3.
  const int before = TH::GetCollectedRewardCount();
  const RoundEnd end = CompleteRoundData();
  const int shown = end.reward ? before + 1 : before;
  if (Event_TreasureHunterUI* hud = ui.TryGet()) co_await hud->UpdateProgressAsync(shown);
  if (end.reward) co_await WaitForRewardPopup(*end.reward);
  // At the end of a cycle the bar fills, the bonus is shown, and only then does the bar drop to 0.
  // The UI is looked up again after each wait, since it may be gone by then.
  if (end.cycleComplete) {
    if (Event_TreasureHunterUI* hud = ui.TryGet())
      co_await hud->UpdateProgressAsync(Event_TreasureHunterUI::MAX_PROGRESS);
    if (end.bonus) co_await WaitForRewardPopup(*end.bonus);
    if (Event_TreasureHunterUI* hud = ui.TryGet()) hud->UpdateProgressImmediate(0);
  }
  co_await ResetBlocksWithAnimation();
}

// ---- Saving and restoring

void Event_TreasureHunterManager::SaveCurrentState() {
  // The broken blocks are read back from the stored data and written out with the treasures, so
  // saving the layout doesn't erase them. Both sizes are kept because their difference tells that
  // a picture lies turned.
  TH::RoundSaveData data;
  data.destroyedBlockIndices = TH::GetDestroyedBlockIndices();
  for (const TreasureObject& t : currentTreasures) {
    TH::TreasureSaveData s;
    s.positionX = t.position.x;
    s.positionY = t.position.y;
    s.sizeX = t.size.x;
    s.sizeY = t.size.y;
    s.originalSizeX = t.originalSize.x;
    s.originalSizeY = t.originalSize.y;
    s.spriteIndex = t.spriteIndex;
    s.occupiedBlockIndices = t.occupiedBlockIndices;
    s.isFound = t.isFound;
    s.standIndex = t.standIndex;
    data.treasures.push_back(std::move(s));
  }
  TH::SaveRoundData(data);
  eng::Log::Info("[Event_TreasureHunterManager] Saved state: {0} treasures, {1} destroyed blocks",
                 data.treasures.size(), data.destroyedBlockIndices.size());
}

// Expects an empty round: it appends to currentTreasures and only adds marks to gridOccupied. The
// blocks must be numbered already, as the saved cells refer to those numbers.
void Event_TreasureHunterManager::LoadFromSaveData(const TH::RoundSaveData& saved) {
  eng::Log::Info("[Event_TreasureHunterManager] Loading from saved data...");
  usedSprites.clear();
  for (int index : saved.destroyedBlockIndices)
    if (Event_TreasureHunterBlock* block = BlockAt(index)) block->GetGameObject().SetActive(false);
  int foundCount = 0;
  for (const TH::TreasureSaveData& s : saved.treasures) {
    const Size sizeClass{s.originalSizeX, s.originalSizeY};
    const auto* list = SpritesFor(sizeClass);
    eng::SpritePtr sprite;
    // A saved index outside the list, for instance after pictures were removed, falls back to the
    // first one. A class without pictures drops the treasure from the round.
    if (list && !list->empty())
      sprite = s.spriteIndex >= 0 && static_cast<size_t>(s.spriteIndex) < list->size()
                   ? (*list)[static_cast<size_t>(s.spriteIndex)]
                   : list->front();
    if (!sprite) {
      eng::Log::Error("[Event_TreasureHunterManager] Failed to load sprite for size {0}x{1}", sizeClass.x, sizeClass.y);
      continue;
    }
    usedSprites.insert(sprite.get());
    TreasureObject t;
    t.position = {s.positionX, s.positionY};
    t.size = {s.sizeX, s.sizeY};
    t.originalSize = sizeClass;
    t.spriteIndex = s.spriteIndex;
    t.occupiedBlockIndices = s.occupiedBlockIndices;
    t.isFound = s.isFound;
    t.standIndex = s.standIndex;
    // A found picture goes onto its stand unturned, whatever way it lay on the board. Without that
    // stand `t.obj` stays empty, and the next block puts the picture back on the board.
    if (s.isFound) {
      if (eng::Transform* stand = StandFor(s.standIndex, nullptr, nullptr)) {
        eng::GameObject& go = MakeTreasureObject(sizeClass, sprite, *stand);
        go.GetTransform().SetLocalPosition(STAND_POSITION);
        go.GetTransform().SetLocalRotation(eng::math::Euler(90.f, 0.f, 0.f));
        go.GetTransform().SetLocalScale(eng::Vector3(STAND_SCALE));
        t.obj = &go;
        ++foundCount;
      } else {
        t.isFound = false;  // a found piece without its stand is not counted
      }
    }
    if (!t.obj) {
      eng::GameObject& go = MakeTreasureObject(sizeClass, sprite, GetTransform());
      const bool across = t.size.x != sizeClass.x;
      go.GetTransform().SetPosition(BoardPosition(t.position, t.size));
      go.GetTransform().SetRotation(eng::math::Euler(90.f, 0.f, across ? 90.f : 0.f));
      t.obj = &go;
    }
    // The cells come from saved data, so those outside 0 to 35 are skipped before they index the
    // grid.
    for (int cell : t.occupiedBlockIndices)
      if (cell >= 0 && cell < GridWidth * GridHeight)
        gridOccupied[static_cast<size_t>(cell % GridWidth)][static_cast<size_t>(cell / GridWidth)] = true;
    currentTreasures.push_back(t);
    if (!currentTreasures.back().isFound) CreateSilhouetteOnStand(currentTreasures.back(), sprite, 0.f);
  }
  // Counted anew from the pictures that reached a stand, which corrects a stored count left behind
  // when the app quit during a flight.
  TH::SetFoundTreasureCount(foundCount);
  if (Event_TreasureHunterUI* hud = ui.TryGet()) hud->UpdateProgressImmediate(TH::GetCollectedRewardCount());
  eng::Log::Info(fmt::format("[Event_TreasureHunterManager] Loaded {0} treasures, ", currentTreasures.size()) +
                 fmt::format("{0} destroyed blocks, {1} found treasures, {2} collected rewards",
                             saved.destroyedBlockIndices.size(), foundCount, TH::GetCollectedRewardCount()));
}

// Takes back the effects of placing, so the next attempt starts with a free grid and all pictures
// available. Silhouettes go along with the pictures; the blocks and the saved data are left alone.
void Event_TreasureHunterManager::ClearBoardObjects() {
  for (TreasureObject& t : currentTreasures) {
    if (eng::GameObject* go = t.obj.TryGet()) eng::Destroy(*go);
    if (eng::GameObject* go = t.silhouetteObject.TryGet()) eng::Destroy(*go);
  }
  currentTreasures.clear();
  gridOccupied = {};
  usedSprites.clear();
}
