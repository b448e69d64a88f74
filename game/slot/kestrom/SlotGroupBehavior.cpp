// Sections:
//   Helpers; Building; Per frame; Window; Turning; Stop arithmetic; Spins; Strip and icon edits;
//   Editor and log operations.

#include "game/slot/kestrom/SlotGroupBehavior.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "game/slot/kestrom/ListWrapper.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SimpleTween.h"
#include "game/slot/kestrom/SlotSymbol.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Kestrom {

namespace {
// Tolerance, in tiles, for rounding error built up in `tape` by many small steps. Without it a
// reel resting at 4.0000003 would be rounded up to tile 5; subtracting the tolerance first gives
// 4.
constexpr double kTapeSnap = 1e-6;
}

// Starts with an empty list rather than null, because OrderToJsonString and OrderTostring
// dereference symbOrder without a check.
SlotGroupBehavior::SlotGroupBehavior() : symbOrder(std::make_shared<std::vector<int>>()) {}

// ---- Helpers -----------------------------------------------------------------------

double SlotGroupBehavior::Normalize(double angle) {
  // fmod keeps the sign, so a negative angle stays negative until the next line lifts it: -400
  // becomes -40, then 320.
  if (angle >= 360.0 || angle <= -360.0) angle = std::fmod(angle, 360.0);
  if (angle < 0) angle += 360.0;
  if (angle >= 360.0) angle = 0;  // a tiny negative remainder
  return angle;
}

// Turns any tape value or position into a strip index. The fraction is cut toward zero first, so
// with n = 10 both 0.7 and -0.4 give 0, while -1 gives 9 and 12 gives 2. An empty strip gives 0,
// so callers must check the length before indexing with the result.
int SlotGroupBehavior::Mod(double x, int n) {
  if (n <= 0) return 0;
  const float truncated = static_cast<float>(static_cast<long long>(x));
  float r = std::fmod(truncated, static_cast<float>(n));
  if (r < 0) r += static_cast<float>(n);
  const int result = static_cast<int>(r);
  // Keeps the result a valid index even if float rounding brings the sum up to n.
  return result >= n ? 0 : result;
}

// Every strip entry must name a non-null icon. SetTileLabel indexes both arrays unchecked, so code
// that relabels tiles passes through this test first; the per-frame callers ask for no log.
bool SlotGroupBehavior::StripUsable(bool log) const {
  const int n = StripLength();
  bool ok = n > 0;
  if (ok)
    for (int icon : *symbOrder)
      if (icon < 0 || icon >= static_cast<int>(sprites.size()) || !sprites[static_cast<size_t>(icon)]) ok = false;
  if (!ok && log)
    eng::Log::Error(
        "[SlotGroupBehavior] {0}: 심볼 순서가 비어 있거나 아이콘 배열 밖의 인덱스가 있습니다 (symbOrder: {1}개, "
        "아이콘: {2}개)",
        GetGameObject().Name(), n, sprites.size());
  return ok;
}

// Snapshots the first non-empty strip for RestoreOrder. Awake, Start and CreateSlotCylinder all
// call it because the strip may be assigned at different moments; the flag keeps a later edit from
// replacing the snapshot.
void SlotGroupBehavior::TakeCachedOrder() {
  if (cachedTaken_ || StripLength() == 0) return;
  cachedOrder = *symbOrder;
  cachedTaken_ = true;
}

void SlotGroupBehavior::Awake() { TakeCachedOrder(); }

void SlotGroupBehavior::Start() { TakeCachedOrder(); }

// Requires StripUsable to hold. The tile keeps the unreduced tape, and only the lookup wraps: on a
// strip of 10, tape 12 shows entry 2 and tape -1 shows entry 9.
void SlotGroupBehavior::SetTileLabel(SlotSymbol& tile, double tileTape) {
  tile.tape = tileTape;
  const int icon = (*symbOrder)[static_cast<size_t>(Mod(tileTape, StripLength()))];
  tile.SetIcon(sprites[static_cast<size_t>(icon)], icon);
}

// ---- Building ------------------------------------------------------------------------

void SlotGroupBehavior::CreateSlotCylinder(const SlotIconArray& icons, int tileCount,
                                           const eng::GameObject& tileTemplate) {
  TakeCachedOrder();
  CurrOrderPosition = 0;
  sprites = icons;
  // The ring is built once. A repeated call still replaces `sprites` above, but leaves the
  // existing tiles and their labels as they are.
  if (TilesGroup) {
    eng::Log::Warning("[SlotGroupBehavior] {0}: 릴이 이미 만들어져 있습니다", GetGameObject().Name());
    return;
  }
  if (tileCount <= 0) {
    eng::Log::Error("[SlotGroupBehavior] {0}: 타일 수가 잘못되었습니다: {1}", GetGameObject().Name(), tileCount);
    return;
  }
  if (!StripUsable(true)) return;

  eng::Transform& self = GetTransform();
  eng::GameObject& group = eng::GameObject::Create("Reel(" + GetGameObject().Name() + ")", &self);
  group.GetTransform().SetLocalPosition(eng::Vector3(0));
  group.GetTransform().SetLocalRotation(eng::Quaternion(1, 0, 0, 0));
  group.GetTransform().SetLocalScale(eng::Vector3(1));
  group.SetLayer(GetGameObject().Layer());
  TilesGroup = &group;
  reelAngleX = 0;
  tape = 0;

  const float step = 360.f / static_cast<float>(tileCount);
  anglePerTileDeg = step;
  anglePerTileRad = static_cast<double>(step) * static_cast<double>(DEG2RAD);

  // The row count is fixed here from the probe list, so the list must be filled before building;
  // changing it afterwards does not resize the window.
  windowSize = static_cast<int>(rayCasters.size());
  const int w = windowSize;
  // Ring angle of tile 0, chosen so that it sits on the lowest row and the rows are centred on the
  // front. With 12 tiles (30 degrees each), 3 rows give -30 and 4 rows give -15 - 30 = -45.
  double a0 = (w % 2 == 1) ? -anglePerTileDeg * (w / 2) : -anglePerTileDeg / 2 - (w / 2 - 1) * anglePerTileDeg;
  a0 = static_cast<float>(Normalize(a0));

  // Distance from the axis at which flat tiles of height tileSizeY meet edge to edge as a regular
  // polygon. Twelve tiles of 3.13 give 1.565 / tan(15°), about 5.84.
  radius = (tileSizeY / 2.0) / std::tan(anglePerTileRad / 2.0);
  const eng::Vector3 gp = group.GetTransform().LocalPosition();
  // Pushes the axis back by the radius, so the front tile, at z = -radius within the group, lands
  // at z = 0 of the reel. TileAtPoint relies on this offset.
  group.GetTransform().SetLocalPosition(eng::Vector3(gp.x, gp.y, static_cast<float>(radius)));

  slotSymbols.assign(static_cast<size_t>(tileCount), eng::Ref<SlotSymbol>());
  for (int k = 0; k < tileCount; ++k) {
    const double a = Normalize(anglePerTileDeg * k + a0);
    eng::GameObject& tileObject =
        eng::GameObject::Instantiate(tileTemplate, self.Position(), eng::Quaternion(1, 0, 0, 0), &group.GetTransform());
    tileObject.SetActive(true);
    const double rad = a * static_cast<double>(DEG2RAD);
    // Angle 0 faces the front and growing angles climb. Position and rotation both come from the
    // same angle about x, so turning the group by reelAngleX simply adds to each tile's angle.
    tileObject.GetTransform().SetLocalPosition(
        eng::Vector3(0, static_cast<float>(radius * std::sin(rad)), static_cast<float>(-radius * std::cos(rad))));
    tileObject.GetTransform().SetLocalRotation(eng::math::Euler(static_cast<float>(a), 0, 0));
    tileObject.SetName(fmt::format("SlotSymbol: {0:02}", k));
    tileObject.SetLayer(GetGameObject().Layer());
    SlotSymbol& tile = tileObject.GetOrAddComponent<SlotSymbol>();
    tile.slotGroup = this;
    tile.initialAngle = a;
    tile.initialIndex = k;
    slotSymbols[static_cast<size_t>(k)] = &tile;
    // Links the tiles into a ring in which Next is one step higher in angle and Prev one step
    // lower. The wrap methods walk these links and derive each tape from its neighbour's.
    if (k > 0) {
      SlotSymbol& previous = *slotSymbols[static_cast<size_t>(k - 1)];
      previous.Next = &tile;
      tile.Prev = &previous;
    }
    if (k == tileCount - 1) {
      SlotSymbol& first = *slotSymbols[0];
      tile.Next = &first;
      first.Prev = &tile;
    }
  }

  // Puts the jump in labels at the back of the ring. With 12 tiles, tiles 0 to 5 get tapes 0 to 5
  // and tiles 6 to 11 get -6 to -1, so the tiles just below row 0 already show the end of the
  // strip.
  const int h = tileCount / 2;
  for (int k = 0; k < tileCount; ++k) SetTileLabel(*slotSymbols[static_cast<size_t>(k)], k < h ? k : -(tileCount - k));

  symbProbabilities_ = GetReelSymbHitPropabilities(&sprites);
  CurrOrderPosition = 0;
  // The window reaches half a tile beyond the outer rows' edges on both sides. With 3 rows at 30
  // degrees it runs from 300 round to 60.
  reelWindowAngleBot = Normalize(-(w / 2.0 + 0.5) * anglePerTileDeg);
  reelWindowAngleTop = Normalize((w / 2.0 + 0.5) * anglePerTileDeg);
  FillWindow(windSymbList, false);
  canUpdate = true;

  if (randomStartPosition) {
    const int n = StripLength();
    // Picks a position a few tiles ahead in the spin direction; Mod folds the draw back into
    // strips shorter than that.
    const int p = Mod(spinDirDown ? eng::Random::Range(1, 5) : eng::Random::Range(n - 5, n), n);
    NextOrderPosition = p;
    // Must be measured while CurrOrderPosition is still 0, since the angle is counted from it;
    // assigning p first would yield a full strip turn instead.
    const float angle = GetAngleToNextSymb(p);
    CurrOrderPosition = p;
    eng::Log::Info("{0}: start pos: {1}; angle: {2}", GetGameObject().Name(), p, angle);
    RotateReelStep(spinDirDown ? -angle : angle, true);
  }
  // Both samples start at the built position, so the first Update does not measure a speed from
  // the world origin.
  sPos0 = sPosOld0 = slotSymbols[0]->GetTransform().Position();
  // The tiles start drawn; the first late update hides those off the rows (after their renderers
  // started, so that showing them again later queues nothing).
  allRowsPending_ = true;
}

// ---- Per frame ------------------------------------------------------------------------

void SlotGroupBehavior::Update() {
  if (!canUpdate) return;
  SlotSymbol* first = slotSymbols.empty() ? nullptr : slotSymbols[0].TryGet();
  if (!first) return;
  sPosOld0 = sPos0;
  sPos0 = first->GetTransform().Position();
  const double dt = eng::Time::DeltaTime();
  // The ring is rigid, so tile 0's movement in world units per second stands for every tile. A
  // zero delta time, as when paused, gives speed 0 instead of a division by zero.
  lineSpeed = dt > 0 ? static_cast<float>(glm::distance(sPos0, sPosOld0) / dt) : 0.f;
  const bool blur = lineSpeed > 1.f;
  for (auto& ref : slotSymbols)
    if (SlotSymbol* tile = ref.TryGet()) {
      tile->InitUpdate(blur);
      tile->isInWindow = SymbolInWindow(*tile);
    }
}

void SlotGroupBehavior::LateUpdate() {
  if (!canUpdate) return;
  // The first pass must visit every tile: drawnRowTiles_ is still empty, so the incremental pass
  // would not know which tiles to hide.
  if (allRowsPending_) {
    allRowsPending_ = false;
    ShowAllWindowRows();
  } else {
    ShowWindowRowsOnly();
  }
}

// ---- Window -------------------------------------------------------------------------

bool SlotGroupBehavior::AngleOnWindowRow(double d) const {
  // Without probes there are no rows to test against, so every tile counts as being on one and
  // stays drawn.
  if (windowSize <= 0) return true;
  const double fromFront = d > 180 ? d - 360 : d;
  // With 3 rows at 30 degrees the limit is 45: tiles at -30, 0 and 30 pass, while the one at 60 is
  // in the window but not on a row.
  return std::fabs(fromFront) < windowSize * anglePerTileDeg / 2;
}

bool SlotGroupBehavior::TileOnWindowRow(const SlotSymbol& tile) const {
  return AngleOnWindowRow(Normalize(tile.initialAngle + reelAngleX));
}

// Sets every tile's visibility and seeds drawnRowTiles_. Reserving room for the whole ring here
// means the per-frame refills never reallocate.
void SlotGroupBehavior::ShowAllWindowRows() {
  drawnRowTiles_.clear();
  drawnRowTiles_.reserve(slotSymbols.size());
  for (auto& ref : slotSymbols)
    if (SlotSymbol* tile = ref.TryGet()) {
      const bool onRow = TileOnWindowRow(*tile);
      tile->SetOnWindowRow(onRow);
      if (onRow) drawnRowTiles_.emplace_back(tile);
    }
}

// The rows lie inside the window, so only the tiles drawn so far and those of the window from the
// last rotation step can change: a handful a frame, whatever the strip.
void SlotGroupBehavior::ShowWindowRowsOnly() {
  if (windowSize <= 0) return;
  // Tiles that left the rows are hidden before the list is rebuilt, as the old list is the sole
  // record of what is drawn. It depends on windSymbList matching the latest rotation step.
  for (const auto& ref : drawnRowTiles_)
    if (SlotSymbol* tile = ref.TryGet())
      if (!TileOnWindowRow(*tile)) tile->SetOnWindowRow(false);
  drawnRowTiles_.clear();
  for (SlotSymbol* tile : windSymbList)
    if (TileOnWindowRow(*tile)) {
      tile->SetOnWindowRow(true);
      drawnRowTiles_.emplace_back(tile);
    }
}

// One end is closed and the other open, so a resting reel has one tile more than it has rows. With
// 3 rows at 30 degrees the tiles at 330, 0, 30 and 60 are in and the one at 300 is out, which
// makes the lowest window tile row 0. The 90 and 270 limits keep the back half out.
bool SlotGroupBehavior::AngleInWindow(double d) const {
  return (d < 90 && d <= reelWindowAngleTop) || (d > 270 && d > reelWindowAngleBot);
}

// Also stores the tile's present angle in currAngle, so this is more than a query.
bool SlotGroupBehavior::SymbolInWindow(SlotSymbol& tile) {
  const double d = Normalize(tile.initialAngle + reelAngleX);
  tile.currAngle = d;
  return AngleInWindow(d);
}

// Selects by reelAngleX but sorts by world position, so the group's transform must already match
// the angle. Clearing `out` keeps its capacity, which lets the turning reel reuse one list.
void SlotGroupBehavior::FillWindow(std::vector<SlotSymbol*>& out, bool tb) const {
  out.clear();
  for (const auto& ref : slotSymbols)
    if (SlotSymbol* tile = ref.TryGet())
      if (AngleInWindow(Normalize(tile->initialAngle + reelAngleX))) out.push_back(tile);
  // By world height; a window holds a handful of tiles, so an insertion sort.
  for (size_t i = 1; i < out.size(); ++i) {
    SlotSymbol* key = out[i];
    const float hk = key->GetTransform().Position().y;
    size_t j = i;
    while (j > 0) {
      const float hj = out[j - 1]->GetTransform().Position().y;
      if (tb ? !(hj < hk) : !(hj > hk)) break;
      out[j] = out[j - 1];
      --j;
    }
    out[j] = key;
  }
}

std::vector<SlotSymbol*> SlotGroupBehavior::GetWindowSymbols(bool tb) const {
  std::vector<SlotSymbol*> out;
  FillWindow(out, tb);
  return out;
}

SlotSymbol* SlotGroupBehavior::TileAtPoint(const eng::Vector3& worldPoint) const {
  if (!TilesGroup || radius <= 0) return nullptr;
  const eng::Vector3 local = GetTransform().InverseTransformPoint(worldPoint);
  // The axis lies at z = radius in reel space, so this is the point's angle above the front as
  // seen from the axis. With radius 5.84, a point at y = 1.5 and z = 0 lies at about 14.4 degrees.
  const double rowAngle =
      std::atan2(static_cast<double>(local.y), radius - static_cast<double>(local.z)) / static_cast<double>(DEG2RAD);
  SlotSymbol* best = nullptr;
  // A tile matches up to half a step from its centre, plus a sliver so that a point exactly on a
  // border still finds one. At 30 degrees per tile, 14.4 picks the tile at 0; the tile at 30 is
  // 15.6 away and is rejected.
  double bestDiff = anglePerTileDeg / 2 + 1e-6;
  for (const auto& ref : slotSymbols) {
    SlotSymbol* tile = ref.TryGet();
    if (!tile) continue;
    const double d = Normalize(tile->initialAngle + reelAngleX);
    if (!AngleInWindow(d)) continue;
    const double diff = std::fabs((d > 180 ? d - 360 : d) - rowAngle);
    if (diff < bestDiff) {
      bestDiff = diff;
      best = tile;
    }
  }
  return best;
}

bool SlotGroupBehavior::HasSymbolInAnyRayCaster(int symbID, std::vector<SlotSymbol*>& symbols) const {
  symbols = GetRCSymbols(symbID);
  return !symbols.empty();
}

// Results follow the probe order. Empty probes and probes with no tile are skipped, and a tile hit
// by two probes is listed twice.
std::vector<SlotSymbol*> SlotGroupBehavior::GetRCSymbols(int symbolID) const {
  std::vector<SlotSymbol*> out;
  for (const auto& probe : rayCasters)
    if (RayCaster* rc = probe.TryGet())
      if (SlotSymbol* tile = rc->GetSymbol(); tile && tile->IconID == symbolID) out.push_back(tile);
  return out;
}

// ---- Turning ------------------------------------------------------------------------------

void SlotGroupBehavior::RotateReelStep(double dA, bool wrap) {
  eng::GameObject* group = TilesGroup.TryGet();
  if (!group || anglePerTileDeg <= 0) return;
  if (std::fabs(dA) > 360) dA = std::fmod(dA, 360.0);
  // The angle is kept within one turn while `tape` counts on without limit, so the two must change
  // together. A positive dA raises the front tiles.
  reelAngleX = Normalize(reelAngleX + dA);
  // The group turns about its local x axis only, so its rotation follows the accumulated angle.
  group->GetTransform().SetLocalRotation(eng::math::Euler(static_cast<float>(reelAngleX), 0, 0));
  // Down is negative in degrees but positive in tape: at 30 degrees per tile, dA = -30 adds 1. The
  // window is refilled after the rotation because its sort reads world heights.
  tape -= dA / anglePerTileDeg;
  FillWindow(windSymbList, false);
  // The short swings before and after a spin pass false: they are undone by an opposite turn, so
  // the labels can stay.
  if (!wrap) return;
  if (windSymbList.empty()) {
    eng::Log::Error("!!!Incorrect window position!!!");
    return;
  }
  const double t = std::fabs(dA / anglePerTileDeg);
  accumulatedTiles += t;
  // The lowest window tile is the anchor whose label is taken as right; all other labels are
  // counted from it.
  SlotSymbol* start = windSymbList[0];
  if (dA < 0)
    WrapNextReelSymbols_B(start, static_cast<int>(t), false);
  else
    WrapPrevSymbols_B(start, static_cast<int>(t), false);
  // Raised at most once per step, with the remainder carried over. Steps of 0.4 tiles reach 1.2 on
  // the third call, which notifies and leaves 0.2.
  if (accumulatedTiles >= 1) {
    SymbolChangeAction.Invoke();
    accumulatedTiles -= 1;
  }
}

// For a reel turning down: labels upward from `start` first, far enough to cover the tiles passed
// in this step, the window and one more, then a few tiles below it. With 12 tiles, 3 rows and
// count 0 that is 4 up and 5 down.
void SlotGroupBehavior::WrapNextReelSymbols_B(SlotSymbol* start, int count, bool force) {
  if (!start || !StripUsable(false)) return;
  const int tiles = static_cast<int>(slotSymbols.size());
  // Never round the ring back onto the start tile, which keeps its label.
  const int up = std::min(count + windowSize + 1, tiles - 1);
  SlotSymbol* t = start;
  for (int i = 0; i < up; ++i) {
    t = t->Next.TryGet();
    if (!t) break;
    const double wanted = t->Prev->tape + 1;
    // Setting the icon is skipped when the tape already fits. `force` is for a changed strip,
    // where an unchanged tape can point to a different icon.
    if (force || t->tape != wanted) SetTileLabel(*t, wanted);
  }
  if (count > StripLength() / 2) return;
  // Limited to the tiles the upward walk did not reach, so the two walks never overwrite each
  // other's labels.
  const int down = std::min(windowSize + 2, tiles - 1 - up);
  t = start;
  for (int i = 0; i < down; ++i) {
    t = t->Prev.TryGet();
    if (!t) break;
    const double wanted = t->Next->tape - 1;
    if (force || t->tape != wanted) SetTileLabel(*t, wanted);
  }
}

// Mirror of WrapNextReelSymbols_B for a reel turning up: new tiles enter from below, so the Prev
// side goes first and takes the larger share.
void SlotGroupBehavior::WrapPrevSymbols_B(SlotSymbol* start, int count, bool force) {
  if (!start || !StripUsable(false)) return;
  const int tiles = static_cast<int>(slotSymbols.size());
  const int down = std::min(count + windowSize + 1, tiles - 1);
  SlotSymbol* t = start;
  for (int i = 0; i < down; ++i) {
    t = t->Prev.TryGet();
    if (!t) break;
    const double wanted = t->Next->tape - 1;
    if (force || t->tape != wanted) SetTileLabel(*t, wanted);
  }
  if (count > StripLength() / 2) return;
  const int up = std::min(windowSize + 2, tiles - 1 - down);
  t = start;
  for (int i = 0; i < up; ++i) {
    t = t->Next.TryGet();
    if (!t) break;
    const double wanted = t->Prev->tape + 1;
    if (force || t->tape != wanted) SetTileLabel(*t, wanted);
  }
}

void SlotGroupBehavior::TurnTween(double angle, float time, EaseAnim ease, bool wrap, std::function<void()> done,
                                  float delay) {
  // The tween reports the angle reached so far, while RotateReelStep wants increments, so the part
  // already turned is subtracted: reports of 10, 25 and 30 turn the reel by 10, 15 and 5. There is
  // one such counter per reel, so two of these tweens must not overlap.
  tweenTurned_ = 0;
  const eng::Ref<SlotGroupBehavior> self(this);
  SimpleTween::Value(&GetGameObject(), 0.f, static_cast<float>(angle), time)
      .SetEase(ease)
      .SetDelay(delay)
      .SetOnUpdate([self, wrap](float v) {
        if (SlotGroupBehavior* r = self.TryGet()) {
          r->RotateReelStep(static_cast<double>(v) - r->tweenTurned_, wrap);
          r->tweenTurned_ = v;
        }
      })
      .AddCompleteCallBack(std::move(done));
}

// ---- Stop arithmetic -------------------------------------------------------------------

float SlotGroupBehavior::GetAngleToNextSymb(int next) const {
  // The distance is 1 to n tiles, never 0 on a non-empty strip: asking for the current position
  // means a full strip turn. With n = 10, from 8 to 1, it is 3 tiles down or 7 up, which is 90 or
  // 210 degrees at 30 per tile.
  const int n = StripLength();
  const int c = Mod(CurrOrderPosition, n);
  next = Mod(next, n);
  int distance;
  if (spinDirDown) {
    distance = next - c;
    if (c >= next) distance += n;
  } else {
    distance = c - next;
    if (distance <= 0) distance += n;
  }
  return static_cast<float>(distance) * static_cast<float>(anglePerTileDeg);
}

// Between two tiles the higher position counts, so tape 3.4 gives 4 and tape 3 gives 3.
int SlotGroupBehavior::GetCurrentOrderPosition() const { return Mod(std::ceil(tape - kTapeSnap), StripLength()); }

void SlotGroupBehavior::SetStopPosition() {
  // The tile boundary two to three tiles ahead in the spin direction; the position and the
  // angle are taken from the same boundary, so the reel rests where it says.
  double stopTape;
  if (spinDirDown) {
    // At tape 7.3 going down the stop is 8 + 2 = 10, or 2.7 tiles on; going up it is 7 - 2 = 5, or
    // 2.3 tiles. The angle is stored unsigned, and FinishLoop applies the direction.
    stopTape = std::ceil(tape - kTapeSnap) + 2;
    forceStopAngle = anglePerTileDeg * (stopTape - tape);
  } else {
    stopTape = std::floor(tape + kTapeSnap) - 2;
    forceStopAngle = anglePerTileDeg * (tape - stopTape);
  }
  NextOrderPosition = Mod(stopTape, StripLength());
}

// Measures from the live `tape`, not from CurrOrderPosition, which is stale during an endless
// spin. With n = 10, tape 7.5 and target 2, it is 4.5 tiles down or 5.5 up.
double SlotGroupBehavior::EndlessStopAngle(int target) const {
  const double n = StripLength();
  if (n <= 0) return 0;
  double tiles =
      spinDirDown ? std::fmod(Mod(target, StripLength()) - tape, n) : std::fmod(tape - Mod(target, StripLength()), n);
  if (tiles < 0) tiles += n;
  // A reel already on the target may compute as a hair under a full strip; this makes it stop
  // there instead of going round again.
  if (tiles > n - kTapeSnap) tiles = 0;
  return tiles * anglePerTileDeg;
}

// ---- Spins -------------------------------------------------------------------------------------

void SlotGroupBehavior::NextRotateCylinderEase(EaseAnim /*mainRotType*/, EaseAnim inRotType, EaseAnim outRotType,
                                               float mainRotTime, float mainRotateTimeRandomize, float inRotTime,
                                               float outRotTime, float inRotAngle, float outRotAngle,
                                               int nextOrderPosition, std::function<void()> rotCallBack) {
  if (NeedsSettling()) SettleRunningSpin();
  const int n = StripLength();
  // In simulate mode simPos replaces the requested stop, but a request of -1 still starts an
  // endless spin.
  const int target = simulate ? simPos : nextOrderPosition;
  NextOrderPosition = nextOrderPosition == -1 ? -1 : Mod(target, n);
  accumulatedTiles = 0;
  forceStopAngle = 0;
  if (!canUpdate || !StripUsable(true)) {
    // No ring: the spin is over at once.
    if (NextOrderPosition != -1) CurrOrderPosition = NextOrderPosition;
    // The callbacks fire even though nothing turned, so a caller waiting for the end of the spin
    // still hears of it.
    if (rotCallBack) rotCallBack();
    EndSpinAction.Invoke();
    return;
  }

  spinStartDelay = std::max(0.f, spinStartDelay);
  const float d = spinStartDelay;
  // Percent to fraction, capped at a fifth: 20 with a delay of 1 second draws a start delay
  // between 0.8 and 1.2.
  const float j = std::clamp(static_cast<float>(spinStartRandomize) / 100.f, 0.f, 0.2f);
  const float startDelay = eng::Random::Range(d * (1 - j), d * (1 + j));
  inRotTime = std::clamp(inRotTime, 0.f, 1.f);
  outRotTime = std::clamp(outRotTime, 0.f, 1.f);
  inRotAngle = std::clamp(inRotAngle, 0.f, 10.f);
  outRotAngle = std::clamp(outRotAngle, 0.f, 10.f);

  tS = TweenSeq();
  // Matches the sign convention of RotateReelStep, where turning down is negative.
  const double dir = spinDirDown ? -1.0 : 1.0;
  const float m = std::clamp(mainRotateTimeRandomize, 0.f, 0.2f);
  const float T = std::max(0.f, addRotateTime) + eng::Random::Range((1 - m) * mainRotTime, (1 + m) * mainRotTime);
  spinSpeedMultiplier = std::max(0, spinSpeedMultiplier);
  const int k = spinSpeedMultiplier;
  const eng::Ref<SlotGroupBehavior> self(this);

  // 1. In-rotation: a short swing against the spin direction, after the start delay.
  tS.Add([self, dir, inRotAngle, inRotTime, inRotType, startDelay](std::function<void()> next) {
    SlotGroupBehavior* r = self.TryGet();
    if (!r) return;
    r->turning_ = true;
    // The target or endless phase later turns this swing back.
    r->TurnTween(-dir * inRotAngle, inRotTime, inRotType, false, std::move(next), startDelay);
  });

  // 2. Main rotation onto the target, or the endless rotation.
  tS.Add([self, dir, k, T, inRotAngle, outRotAngle](std::function<void()> next) {
    SlotGroupBehavior* r = self.TryGet();
    if (!r) return;
    r->StartMainRotationAction.Invoke();
    const float step = static_cast<float>(r->anglePerTileDeg);
    const float whole = step * static_cast<float>(r->StripLength());
    Routine routine;
    routine.time = T;
    routine.inRotAngle = inRotAngle;
    routine.outRotAngle = outRotAngle;
    routine.then = std::move(next);
    // The choice is made when this phase begins, so a position given through SetNextOrder during
    // the start delay or first swing already makes this a targeted spin.
    if (r->NextOrderPosition != -1) {
      // Each multiplier step adds one full strip. A target 3 tiles away on a 20-tile strip with k
      // = 1 is 90 + 600 = 690 degrees.
      const float angleX = r->GetAngleToNextSymb(r->NextOrderPosition) + whole * static_cast<float>(k);
      if (r->debugreel) eng::Log::Info("{0}, angleX : {1}", r->GetGameObject().Name(), angleX);
      routine.kind = RoutineKind::Main;
      // The opening swing is included because the reel starts that far behind: 690 with a swing of
      // 5 gives -695 going down.
      routine.total = dir * (inRotAngle + static_cast<double>(angleX));
      routine.speed = T > 0 ? std::fabs(routine.total) / T : 0;
    } else {
      r->forceStopFlag = false;
      routine.kind = RoutineKind::Endless;
      // One and a half strips in T seconds when k = 1: with 600 degrees per strip and T = 2 that
      // is 450 degrees per second. The unit `total` on the next line carries only the direction,
      // which StepRoutine multiplies by this speed.
      routine.speed = T > 0 ? (whole * static_cast<float>(k) + whole / 2.f) / T : 0;
      routine.total = dir;
    }
    r->StartRoutine(std::move(routine));
  });

  // 3. Out-rotation (the swing back), alignment, then the spin is over.
  tS.Add([self, dir, outRotAngle, outRotTime, outRotType,
          rotCallBack = std::move(rotCallBack)](std::function<void()> next) {
    SlotGroupBehavior* r = self.TryGet();
    if (!r) return;
    // Undoes the overshoot that FinishLoop added after the main turn, hence no relabelling.
    r->TurnTween(-dir * outRotAngle, outRotTime, outRotType, false, [self, rotCallBack, next = std::move(next)] {
      SlotGroupBehavior* reel = self.TryGet();
      if (!reel) return;
      reel->AlignReel([self, rotCallBack, next] {
        SlotGroupBehavior* rr = self.TryGet();
        if (!rr) return;
        rr->forceStopFlag = false;
        // Position and turning state are updated before the callbacks, so listeners see a resting
        // reel at its new position.
        rr->CurrOrderPosition = rr->NextOrderPosition;
        rr->turning_ = false;
        if (rotCallBack) rotCallBack();
        rr->EndSpinAction.Invoke();
        next();
      });
    });
  });
  turning_ = true;  // from now on, through the start delay
  tS.Start();
}

void SlotGroupBehavior::StartRoutine(Routine routine) {
  routine_ = std::move(routine);
  // A poll from an earlier routine sees a different number on its next run and ends itself.
  // CancelRotation raises the number for the same purpose.
  const int generation = ++routineGeneration_;
  const bool runsNow = routine_.kind != RoutineKind::Align;  // alignment waits for the frame's end
  // The first step is taken within this call; if the routine finishes in it, no poll is
  // registered.
  if (runsNow && !StepRoutine()) return;
  const eng::Ref<SlotGroupBehavior> self(this);
  eng::Scheduler::Current().AddPoll([self, generation] {
    SlotGroupBehavior* r = self.TryGet();
    if (!r || r->routineGeneration_ != generation) return true;
    return !r->StepRoutine();
  });
}

bool SlotGroupBehavior::StepRoutine() {
  Routine& m = routine_;
  const double dt = eng::Time::DeltaTime();
  switch (m.kind) {
    case RoutineKind::None:
      return false;
    case RoutineKind::Main: {
      // A forced stop waits until the opening swing has been turned back. If time remains, a
      // nearby tile boundary replaces the planned stop.
      if (!(m.elapsed < m.time) || (forceStopFlag && std::fabs(m.turned) >= std::fabs(m.inRotAngle))) {
        if (m.elapsed < m.time) SetStopPosition();
        FinishLoop();
        return false;
      }
      m.elapsed += dt;
      double value;
      // The last step uses the exact total rather than a sum of frames, so the reel lands on the
      // target whatever the frame rate. The routine then finishes on the following step.
      if (m.elapsed >= m.time) {
        value = m.total;
        m.complete = true;
      } else {
        value = m.total * m.elapsed / m.time;
      }
      RotateReelStep(value - m.turned, true);
      m.turned = value;
      return true;
    }
    case RoutineKind::Endless: {
      if (NextOrderPosition != -1) {
        // Stopped by SetNextOrder: turn on to that position at the endless speed.
        forceStopAngle = EndlessStopAngle(NextOrderPosition);
        FinishLoop();
        return false;
      }
      if (forceStopFlag && std::fabs(m.turned) >= std::fabs(m.inRotAngle)) {
        SetStopPosition();
        FinishLoop();
        return false;
      }
      const double d = m.total * m.speed * dt;
      RotateReelStep(d, true);
      m.turned += d;
      return true;
    }
    case RoutineKind::Align: {
      // Alignment takes three steps: turn to the nearest whole degree, write the rounded angle and
      // snap a nearly whole tape, then run the continuation.
      if (m.alignStage == 0) {
        const double whole = std::nearbyint(reelAngleX);
        RotateReelStep(whole - reelAngleX, false);
      } else if (m.alignStage == 1) {
        reelAngleX = Normalize(std::nearbyint(reelAngleX));
        if (eng::GameObject* group = TilesGroup.TryGet())
          group->GetTransform().SetLocalRotation(eng::math::Euler(static_cast<float>(reelAngleX), 0, 0));
        if (std::fabs(tape - std::nearbyint(tape)) < kTapeSnap) tape = std::nearbyint(tape);
      } else {
        // The continuation is moved out and the routine cleared before the call, because it may
        // start another routine in the same member.
        auto then = std::move(m.then);
        m = Routine();
        if (then) then();
        return false;
      }
      ++m.alignStage;
      return true;
    }
  }
  return false;
}

void SlotGroupBehavior::FinishLoop() {
  Routine& m = routine_;
  const double dir = spinDirDown ? -1.0 : 1.0;
  // A main turn that ran its full time has only the overshoot left; one cut short, or an endless
  // one, must first reach its stop. An overshoot of 5 and a stop angle of 81 make 86 degrees,
  // about 0.19 seconds at 450 per second.
  const double o = (m.kind == RoutineKind::Main && m.complete) ? m.outRotAngle : m.outRotAngle + forceStopAngle;
  const double speed = m.speed;
  // `m` refers to routine_ itself, so whatever is still needed is copied out before the reset.
  auto then = std::move(m.then);
  m = Routine();
  const float time = speed > 0 ? static_cast<float>(o / speed) : 0.f;
  TurnTween(dir * o, time, EaseAnim::EaseLinear, true, std::move(then));
  forceStopFlag = false;
}

void SlotGroupBehavior::AlignReel(std::function<void()> completeCallBack) {
  Routine align;
  align.kind = RoutineKind::Align;
  align.then = std::move(completeCallBack);
  StartRoutine(std::move(align));
}

void SlotGroupBehavior::ReelNudge(EaseAnim mainRotType, bool raise, std::function<void()> rotCallBack) {
  if (NeedsSettling()) SettleRunningSpin();
  const int n = StripLength();
  // Raising the reel lowers the position by one, and Mod wraps it: on a strip of 10, raising from
  // 0 leads to 9.
  NextOrderPosition = Mod(NextOrderPosition + (raise ? -1 : 1), n);
  if (!canUpdate || !StripUsable(true)) {
    CurrOrderPosition = NextOrderPosition;
    if (rotCallBack) rotCallBack();
    EndSpinAction.Invoke();
    return;
  }
  tS = TweenSeq();
  const eng::Ref<SlotGroupBehavior> self(this);
  tS.Add([self, mainRotType, raise, rotCallBack = std::move(rotCallBack)](std::function<void()> next) {
    SlotGroupBehavior* r = self.TryGet();
    if (!r) return;
    r->turning_ = true;
    const double angle = raise ? r->anglePerTileDeg : -r->anglePerTileDeg;
    r->TurnTween(angle, r->nudgeSpinTime, mainRotType, true, [self, rotCallBack, next = std::move(next)] {
      SlotGroupBehavior* reel = self.TryGet();
      if (!reel) return;
      reel->CurrOrderPosition = reel->NextOrderPosition;
      reel->turning_ = false;
      if (rotCallBack) rotCallBack();
      reel->EndSpinAction.Invoke();
      next();
    });
  });
  tS.Start();
}

void SlotGroupBehavior::SetNextOrder(int r) {
  // Accepted only while the stop is open, so the first position given wins and a targeted spin
  // cannot be redirected.
  if (NextOrderPosition != -1 || r == -1) return;
  NextOrderPosition = Mod(r, StripLength());
}

// Stops the reel where it is, possibly between tiles, and drops the pending continuation without
// running it. CurrOrderPosition stays as it was, which NeedsSettling detects before the next spin
// or nudge.
void SlotGroupBehavior::CancelRotation() {
  ++routineGeneration_;
  routine_ = Routine();
  turning_ = false;
  SimpleTween::Cancel(&GetGameObject(), false);
  tS.Break();
}

bool SlotGroupBehavior::NeedsSettling() const {
  if (IsTurning()) return true;
  const int n = StripLength();
  if (!canUpdate || n == 0) return false;
  const double rest = std::nearbyint(tape);
  // Catches both leftovers of a cut-short run: tape 7.4 lies between tiles, and tape 7 with
  // CurrOrderPosition 5 on a strip of 10 rests on a tile other than the recorded one.
  return std::fabs(tape - rest) > kTapeSnap || Mod(rest, n) != Mod(CurrOrderPosition, n);
}

// A new spin while the last one still runs (the controller restarting mid-spin), or after one was
// cut short: the old run stops without its callbacks, and the reel turns the rest of the way onto
// the nearest tile, so the new spin starts from a resting position that its rows and tiles agree on.
void SlotGroupBehavior::SettleRunningSpin() {
  // Comes first, so that no tween or poll turns the reel again after it has been placed.
  CancelRotation();
  forceStopFlag = false;
  const int n = StripLength();
  if (!canUpdate || n == 0) return;
  const double rest = std::nearbyint(tape);
  accumulatedTiles = 0;
  // At tape 7.4 the nearest tile is 7, so the reel turns up by 0.4 tiles, or 12 degrees at 30 per
  // tile.
  if (std::fabs(tape - rest) > kTapeSnap) RotateReelStep((tape - rest) * anglePerTileDeg, true);
  tape = rest;
  CurrOrderPosition = NextOrderPosition = Mod(rest, n);
}

// ---- Strip and icon edits ---------------------------------------------------------------------------

std::vector<double> SlotGroupBehavior::GetReelSymbHitPropabilities(const SlotIconArray* icons) const {
  std::vector<double> out;
  if (!icons || icons->empty()) return out;
  out.assign(icons->size(), 0.0);
  const int n = StripLength();
  if (n == 0) return out;
  // Counts each icon's share of the strip: 2 entries out of 20 give 0.1, and an unused icon gives
  // 0. Entries outside the icon array are not counted but still belong to the divisor.
  for (int icon : *symbOrder)
    if (icon >= 0 && icon < static_cast<int>(out.size())) out[static_cast<size_t>(icon)] += 1;
  for (double& p : out) p /= n;
  return out;
}

void SlotGroupBehavior::UpdateSlotIcons(const SlotIconArray* newSprites) {
  if (!newSprites) {
    eng::Log::Error("UpdateSlotIcons: newSprites is null!");
    return;
  }
  // The tiles are not relabelled here; each takes its new icon the next time its label is set.
  sprites = *newSprites;
  symbProbabilities_ = GetReelSymbHitPropabilities(&sprites);
  eng::Log::Info("{0}: 슬롯 아이콘 배열 업데이트 (총 {1}개, symbOrder: {2}개)", GetGameObject().Name(), sprites.size(),
                 StripLength());
}

void SlotGroupBehavior::ReplaceOrder(SlotSymbol& tile, int newSymbolId) {
  eng::Log::Info("replace order");
  const int n = StripLength();
  // Checked before anything is written, so a bad id changes neither the strip nor the tile. A
  // valid one edits the list in place, which everyone sharing symbOrder sees, while cachedOrder
  // keeps the old entry.
  if (n == 0 || newSymbolId < 0 || newSymbolId >= static_cast<int>(sprites.size()) ||
      !sprites[static_cast<size_t>(newSymbolId)]) {
    eng::Log::Error("[SlotGroupBehavior] {0}: 아이콘 배열 밖의 심볼 ID: {1}", GetGameObject().Name(), newSymbolId);
    return;
  }
  (*symbOrder)[static_cast<size_t>(Mod(tile.tape, n))] = newSymbolId;
  tile.SetIcon(sprites[static_cast<size_t>(newSymbolId)], newSymbolId);
}

void SlotGroupBehavior::RestoreOrder() {
  // A fresh copy, so later in-place edits cannot reach the snapshot.
  symbOrder = std::make_shared<std::vector<int>>(cachedOrder);
  FillWindow(windSymbList, false);
  if (windSymbList.empty() || !StripUsable(true)) return;
  SlotSymbol* start = windSymbList[0];
  const int tiles = static_cast<int>(slotSymbols.size());
  // The start tile too shows the restored strip.
  SetTileLabel(*start, start->tape);
  // Forced, because the tapes are unchanged while the icons behind them may differ. With 12 tiles,
  // 3 rows and a strip of at least 10, this labels 9 tiles up and 2 down; the next call labels 8
  // down and 3 up, moving the jump in labels to the far side.
  WrapNextReelSymbols_B(start, tiles / 2 - 1, true);
  WrapPrevSymbols_B(start, tiles / 2 - 2, true);
}

std::string SlotGroupBehavior::OrderToJsonString() const { return ListWrapperStruct<int>(*symbOrder).ToJson(); }

void SlotGroupBehavior::ResyncToStrip() {
  // Refuses while the reel turns, since the running spin has already worked out its angles from
  // the old strip.
  if (IsTurning() || !canUpdate || !StripUsable(false)) return;
  const int n = StripLength();
  const int p = Mod(CurrOrderPosition, n);
  CurrOrderPosition = p;
  if (NextOrderPosition != -1) NextOrderPosition = p;
  FillWindow(windSymbList, false);
  if (windSymbList.empty()) return;
  // The lowest window tile shows position p again; the reel's tape moves with it.
  SlotSymbol* start = windSymbList[0];
  // Moves the tape by whole tiles without turning the reel. If position 12 sits at tape 32 and the
  // strip shrinks from 20 to 15, then 32 reads as 2, so the shift is 10 and tape 42 reads as 12
  // again.
  const double shift = p - Mod(std::nearbyint(start->tape), n);
  tape += shift;
  const int tiles = static_cast<int>(slotSymbols.size());
  SetTileLabel(*start, std::nearbyint(start->tape) + shift);
  WrapNextReelSymbols_B(start, tiles / 2 - 1, true);
  WrapPrevSymbols_B(start, tiles / 2 - 2, true);
}

void SlotGroupBehavior::SetOrderFromJson(const std::string& js) {
  if (js.empty()) {
    eng::Log::Error("json string : empty");
    return;
  }
  auto parsed = ListWrapperStruct<int>::FromJson(js);
  if (!parsed || parsed->list.empty()) return;
  // All or nothing: one index outside the icon array leaves the present strip untouched. The icons
  // must therefore be set before the strip is loaded.
  for (int icon : parsed->list)
    if (icon < 0 || icon >= static_cast<int>(sprites.size())) {
      eng::Log::Error("[SlotGroupBehavior] {0}: 아이콘 배열 밖의 심볼 ID: {1}", GetGameObject().Name(), icon);
      return;
    }
  // Swaps in a new list without touching the tiles; ResyncToStrip is what brings a resting reel's
  // labels in line with it.
  symbOrder = std::make_shared<std::vector<int>>(std::move(parsed->list));
}

void SlotGroupBehavior::SetOrderFromJson() {
  eng::Log::Info("old reel symborder json: " + OrderToJsonString());
  SetOrderFromJson(orderJsonString);
}

// ---- Editor and log operations -------------------------------------------------------------------

void SlotGroupBehavior::OrderTostring() const {
  std::string text;
  for (size_t i = 0; i < symbOrder->size(); ++i) {
    if (i > 0) text += "; ";
    text += fmt::format("{0}) {1}", i, (*symbOrder)[i]);
  }
  eng::Log::Info(text);
}

std::string SlotGroupBehavior::CheckRaycasters() const {
  if (rayCasters.empty()) return "need to setup raycasters";
  std::string text;
  for (size_t i = 0; i < rayCasters.size(); ++i) {
    if (const RayCaster* rc = rayCasters[i].TryGet())
      text += fmt::format("{0}){1}; ", i, rc->GetGameObject().Name());
    else
      text += fmt::format("{0})raycaster - null; ", i);
  }
  return text;
}

void SlotGroupBehavior::SetDefaultChildRaycasters() {
  rayCasters.clear();
  for (RayCaster* rc : GetGameObject().GetComponentsInChildren<RayCaster>(true)) rayCasters.emplace_back(rc);
}

// Old marks are removed first by giving the tile its plain name again, so at most one tile is
// marked. An index outside the ring just clears the mark.
void SlotGroupBehavior::SignTopSymbol(int top) {
  for (size_t k = 0; k < slotSymbols.size(); ++k) {
    SlotSymbol* tile = slotSymbols[k].TryGet();
    if (!tile) continue;
    eng::GameObject& go = tile->GetGameObject();
    if (go.Name().find("Top") != std::string::npos) go.SetName(fmt::format("SlotSymbol: {0:02}", k));
    if (static_cast<int>(k) == top) go.SetName("Top - " + go.Name());
  }
}

int SlotGroupBehavior::GetRaycasterIndex(const RayCaster* probe) const {
  // Without this check a null argument would match the first empty entry in the list.
  if (!probe) return -1;
  for (size_t i = 0; i < rayCasters.size(); ++i)
    if (rayCasters[i].TryGet() == probe) return static_cast<int>(i);
  return -1;
}

}  // namespace Kestrom
