#pragma once
// One reel: a ring of tiles on a cylinder turning about its local x axis, with a window of a few
// rows at the front. It owns its strip (symbOrder: icon indices by order position), relabels
// tiles from it as they pass the window, turns to the stop positions it is given and raises
// StartMainRotationAction, SymbolChangeAction and EndSpinAction.
//
// Positions: a reel resting on p shows symbOrder[(p + j) mod N] in window row j (row 0 lowest),
// for either spin direction. `tape` counts tiles: +1 per tile spun down, -1 per tile spun up.
//
// A spin creates no objects, and a turning reel's frame allocates nothing of its own: the window
// list is reused, the per-frame routines run from one scheduler poll per phase.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/slot/kestrom/EaseAnim.h"
#include "game/slot/kestrom/Notification.h"
#include "game/slot/kestrom/SlotIcon.h"
#include "game/slot/kestrom/TweenSeq.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kestrom {

class SlotSymbol;
class RayCaster;

class SlotGroupBehavior : public eng::Component {
 public:
  static constexpr double PI = 3.1415927410125732;
  static constexpr double PI2 = 6.2831854820251465;
  static constexpr float DEG2RAD = 0.0174532924f;

  SlotGroupBehavior();

  // ---- Settings
  std::shared_ptr<std::vector<int>> symbOrder;
  std::vector<eng::Ref<RayCaster>> rayCasters;
  float addRotateTime = 0;
  float spinStartDelay = 0;
  int spinStartRandomize = 0;  // percent, kept within 0..20 when edited
  int spinSpeedMultiplier = 1;
  bool randomStartPosition = false;
  float tileSizeY = 3.13f;
  bool simulate = false;
  int simPos = 0;
  bool debugreel = false;
  float nudgeSpinTime = 0.2f;
  std::string orderJsonString;
  Notification<> EndSpinAction;
  Notification<> SymbolChangeAction;
  Notification<> StartMainRotationAction;

  // Replaces the strip with a new list (the old list stays with whoever shares it).
  void SetSymbOrder(std::vector<int> order) { symbOrder = std::make_shared<std::vector<int>>(std::move(order)); }
  void SetSpinStartRandomize(int percent) { spinStartRandomize = std::clamp(percent, 0, 20); }
  void SetSpinDirDown(bool down) { spinDirDown = down; }

  // ---- Building and spinning
  void CreateSlotCylinder(const SlotIconArray& sprites, int tileCount, const eng::GameObject& tileTemplate);
  void NextRotateCylinderEase(EaseAnim mainRotType, EaseAnim inRotType, EaseAnim outRotType, float mainRotTime,
                              float mainRotateTimeRandomize, float inRotTime, float outRotTime, float inRotAngle,
                              float outRotAngle, int nextOrderPosition, std::function<void()> rotCallBack);
  void ReelNudge(EaseAnim mainRotType, bool raise, std::function<void()> rotCallBack);
  void ForceStopInfiniteSpin() { forceStopFlag = true; }
  void SetNextOrder(int r);
  void CancelRotation();

  // ---- Stop arithmetic
  float GetAngleToNextSymb(int next) const;
  int GetCurrentOrderPosition() const;
  void SetStopPosition();

  // ---- Window and probes
  // Tiles now in the window, by world height: highest first when tb, lowest first otherwise.
  std::vector<SlotSymbol*> GetWindowSymbols(bool tb) const;
  bool SymbolInWindow(SlotSymbol& tile);
  bool AngleInWindow(double angle) const;
  // Whether a tile at that ring angle lies on one of the w window rows (its centre less than w / 2
  // tiles from the front); the window test above also takes in the tiles half a row beyond them.
  bool AngleOnWindowRow(double angle) const;
  bool HasSymbolInAnyRayCaster(int symbID, std::vector<SlotSymbol*>& symbols) const;
  std::vector<SlotSymbol*> GetRCSymbols(int symbolID) const;
  // The window tile whose ring angle is that of the given world point's row, or null.
  SlotSymbol* TileAtPoint(const eng::Vector3& worldPoint) const;

  // ---- Strip and icon edits
  void UpdateSlotIcons(const SlotIconArray* newSprites);
  std::vector<double> GetReelSymbHitPropabilities(const SlotIconArray* icons) const;
  void ReplaceOrder(SlotSymbol& tile, int newSymbolId);
  void RestoreOrder();
  // After the strip was edited under a resting reel: keeps its position (reduced into the strip)
  // and labels every tile again from it, so the window shows what its rows read.
  void ResyncToStrip();
  std::string OrderToJsonString() const;
  void SetOrderFromJson(const std::string& js);
  void SetOrderFromJson();

  // ---- Editor and log operations
  void OrderTostring() const;
  std::string CheckRaycasters() const;
  void SetDefaultChildRaycasters();
  void SignTopSymbol(int top);
  int GetRaycasterIndex(const RayCaster* probe) const;

  // ---- Properties
  int NextOrderPosition = 0;
  int CurrOrderPosition = 0;
  const std::vector<eng::Ref<RayCaster>>& RayCasters() const { return rayCasters; }
  const std::vector<double>& SymbProbabilities() const { return symbProbabilities_; }
  bool IsSpinDirDown() const { return spinDirDown; }

  // ---- Working state (read by the controller, features and tests)
  double anglePerTileDeg = 0;
  double anglePerTileRad = 0;
  eng::Ref<eng::GameObject> TilesGroup;
  std::vector<eng::Ref<SlotSymbol>> slotSymbols;
  SlotIconArray sprites;
  int windowSize = 0;
  double reelAngleX = 0;
  double reelWindowAngleBot = 0;
  double reelWindowAngleTop = 0;
  bool spinDirDown = true;
  double tape = 0;
  std::vector<SlotSymbol*> windSymbList;  // refreshed by every rotation step; read at once
  bool forceStopFlag = false;
  double forceStopAngle = 0;
  eng::Vector3 sPos0{0}, sPosOld0{0};
  float lineSpeed = 0;
  bool canUpdate = false;
  std::vector<int> cachedOrder;
  double accumulatedTiles = 0;
  double radius = 0;
  // Whether a spin, nudge or alignment is running.
  bool IsTurning() const { return routine_.kind != RoutineKind::None || turning_; }

  // Normalises an angle into [0, 360).
  static double Normalize(double angle);
  // The non-negative remainder of a position (truncated to an integer first).
  static int Mod(double x, int n);

  // The only way the reel turns: by dA degrees, relabelling tiles when `wrap`.
  void RotateReelStep(double dA, bool wrap);
  void WrapNextReelSymbols_B(SlotSymbol* start, int count, bool force);
  void WrapPrevSymbols_B(SlotSymbol* start, int count, bool force);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  // After the frame's tweens turned the reel: only the tiles on the window rows are drawn.
  void LateUpdate() override;
  void OnDisable() override { CancelRotation(); }
  void OnDestroy() override { CancelRotation(); }

 private:
  enum class RoutineKind { None, Main, Endless, Align };
  struct Routine {
    RoutineKind kind = RoutineKind::None;
    double elapsed = 0, turned = 0, speed = 0, total = 0, time = 0, inRotAngle = 0, outRotAngle = 0;
    bool complete = false;
    int alignStage = 0;
    std::function<void()> then;
  };

  int StripLength() const { return symbOrder ? static_cast<int>(symbOrder->size()) : 0; }
  bool StripUsable(bool log) const;
  void SetTileLabel(SlotSymbol& tile, double tileTape);
  void TakeCachedOrder();
  // Turns by `angle` over `time` with a package value tween bound to this reel, then runs `done`.
  void TurnTween(double angle, float time, EaseAnim ease, bool wrap, std::function<void()> done, float delay = 0);
  void StartRoutine(Routine routine);
  // One frame of the running routine; false once it has finished.
  bool StepRoutine();
  void FinishLoop();
  void AlignReel(std::function<void()> completeCallBack);
  // Whether a run is still going, or one was cut short (the reel disabled mid-spin) and left the
  // reel off its tiles or off its position.
  bool NeedsSettling() const;
  // Drops a run that is still going and lets the reel rest on its nearest tile.
  void SettleRunningSpin();
  double EndlessStopAngle(int target) const;
  void FillWindow(std::vector<SlotSymbol*>& out, bool tb) const;
  bool TileOnWindowRow(const SlotSymbol& tile) const;
  void ShowAllWindowRows();
  void ShowWindowRowsOnly();

  std::vector<double> symbProbabilities_;
  bool allRowsPending_ = false;
  std::vector<eng::Ref<SlotSymbol>> drawnRowTiles_;  // the tiles drawn on the rows (capacity: every tile)
  Routine routine_;
  int routineGeneration_ = 0;
  double tweenTurned_ = 0;
  bool turning_ = false;
  bool cachedTaken_ = false;
  TweenSeq tS;
};

}  // namespace Kestrom
