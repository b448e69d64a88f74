#pragma once
// One slot machine: its icons, reels, pay table, random generator, spin states and the events that
// tell where a spin stands. It sets the machine up when it starts, redraws random stop positions
// every frame and runs a spin as one routine: the start event, all reels turned together onto
// stop positions (forced, else the adjuster's, else the generator's), the wait for every reel, the
// end-of-spin events, the win question, and the win steps or the lose path.
//
// It also maps the designers' virtual symbol IDs (the symbol table's `symbol` column) to icon
// indices and back, forces a decided result onto a row, and reads back what a row shows.
//
// Every routine (spin, shows, activity waits) runs under one cancellation source of the
// controller, linked to its destruction; RunSlot cancels it and starts over.
#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/slot/kestrom/EaseAnim.h"
#include "game/slot/kestrom/Notification.h"
#include "game/slot/kestrom/PayLine.h"
#include "game/slot/kestrom/RNG.h"
#include "game/slot/kestrom/RNGType.h"
#include "game/slot/kestrom/ScatterPay.h"
#include "game/slot/kestrom/SlotIcon.h"
#include "game/slot/kestrom/StateMachine.h"
#include "game/slot/kestrom/WinSymbolBehavior.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kestrom {

class SlotControls;
class WinController;
class WildFeature;
class SlotGroupBehavior;
class JackPot;
class SoundMaster;
class IddleState;
class WinState;
class FreeInputWinState;
class LooseState;
class SpinState;
class PreSpinState;

enum class WinLineFlashing { All = 0, Sequenced = 1, None = 2 };

class SlotController : public eng::Component {
 public:
  SlotController();
  ~SlotController() override;

  // ---- Scene settings
  std::string machineID;
  eng::Ref<SlotControls> controls;
  eng::Ref<WinController> winController;
  SlotIconArray slotIcons;
  std::vector<eng::Ref<WinSymbolBehavior>> winSymbolBehaviors;
  std::vector<PayLine> payTable;
  std::vector<PayLine> payTableFull;
  int scatter_id = 0;
  int wild_id = 0;
  eng::Ref<WildFeature> wildFeature;
  bool useWild = false;
  bool useScatter = false;
  std::vector<ScatterPay> scatterPayTable;
  eng::Ref<eng::GameObject> tilePrefab;
  eng::Ref<eng::GameObject> particlesStars;
  std::vector<eng::Ref<SlotGroupBehavior>> slotGroupsBeh;
  eng::Ref<eng::GameObject> bottomJumpTarget;
  eng::Ref<eng::GameObject> topJumpTarget;

  EaseAnim inRotType = EaseAnim::EaseLinear;
  float inRotTime = 0.3f;
  float inRotAngle = 7;
  EaseAnim outRotType = EaseAnim::EaseLinear;
  float outRotTime = 0.3f;
  float outRotAngle = 7;
  EaseAnim mainRotateType = EaseAnim::EaseLinear;
  float mainRotateTime = 4;
  int mainRotateTimeRandomize = 10;

  WinLineFlashing winLineFlashing = WinLineFlashing::Sequenced;
  bool winSymbolParticles = true;
  RNGType RandomGenerator = RNGType::EngineRandom;
  bool useLineBetMultiplier = true;
  bool useLineBetFreeSpinMultiplier = true;
  bool debugPredictSymbols = false;
  bool useLineBetProgressMultiplier = true;
  float loseSpinLevelProgress = 0.5f;
  float winSpinLevelProgress = 2;
  // The lose state shows an interstitial on every second loss (when the scene has an ad control).
  bool loseInterstitial = false;

  // ---- Working state
  bool ReelsSpin = false;
  bool IsFreeSpin = false;
  bool AvoidShowPreWin = false;
  int slotTilesCount = 30;
  std::unique_ptr<RNG> rng;
  uint32_t spinCount = 0;
  bool playFreeSpins = false, startFreeGames = false, endFreeGames = false, logStatistic = false;
  bool infiniteSpinFlag = false, sideWinFlag = false;
  std::map<int, int> virtualSymbolToActualIndex;
  std::map<int, int> actualIndexToVirtualSymbol;

  // ---- Events, in declaration order
  Notification<> OnInitializationComplete;
  Notification<> StartSpinEvent;
  Notification<> EndSpinEvent;
  Notification<> LooseEvent;
  Notification<> BeginWinCalcEvent;
  Notification<> EndWinSearchEvent;
  Notification<> AnyWinEvent;
  Notification<double> WinCoinsEvent;
  Notification<int> FreeSpinWinEvent;
  Notification<bool> EndWinCalcEvent;
  Notification<> StartFreeGamesEvent, EndFreeGamesEvent, AnyWinShowEvent;
  Notification<double> CoinsWinShowEvent;
  Notification<int> FreeSpinsWinShowEvent;
  Notification<> StartWinShowEvent, EndWinShowEvent_1, EndWinShowEvent_2, EndWinShowEvent_3;
  Notification<float> EndCalcPayoutEvent;

  std::string payTableJsonString;

  // ---- Spin states (made at set-up, live as long as the controller)
  StateMachine<SlotController> stateMachine;
  std::unique_ptr<IddleState> iddleState;
  std::unique_ptr<LooseState> looseState;
  std::unique_ptr<WinState> winState;
  std::unique_ptr<FreeInputWinState> freeInputWinState;
  std::unique_ptr<SpinState> spinState;
  std::unique_ptr<PreSpinState> preSpinState;

  bool useWildInFirstPosition = false;
  // While it refers to a live object, the spin routine and the shows pause at each step.
  eng::Ref<eng::Object> ActivityObject;
  int nudge = -1;
  bool nudgeUp = false;
  std::vector<eng::Ref<JackPot>> jackPotWin;
  int64_t jackPotsWinCoins = 0;
  std::vector<int> randsCache;
  std::optional<std::vector<int>> forcedSymbolPositions;
  bool keepForcedResult = false;
  int targetRayCasterIndex = 1;
  bool ShowPayMult = true, ShowFreeSpinsMult = true, ShowEvents = true;

  // ---- Spins
  void RunSlot();
  void RunSlotEndLess();
  void StopSlot();
  void ForceStopSlot();
  // Stops every routine of this controller (the spin, the shows, the activity waits) and starts none.
  void StopRoutines();
  void LooseShow(std::function<void(bool)> completeCallBack);
  void WinShow(std::function<void()> completeCallBack);
  void FreeInputWinShow(std::function<void(bool)> completeCallBack);
  void SetInfiniteSpinFlag() { infiniteSpinFlag = true; }
  void SetSideWinFlag() { sideWinFlag = true; }
  // A spin that moves only reel n by one strip position (down / up); other indices are refused.
  void ReelNudgeDown(int n);
  void ReelNudgeUp(int n);
  bool IsNudge() const { return nudge >= 0; }
  // Rebuilds payTableFull from payTable: each line clamped to the reel count (in payTable too),
  // followed by its wild variants when wilds are on.
  void CreateFullPaytable();
  // Every line of payTable gets exactly one entry per reel (new places -1).
  void RebuildLines();
  // {"list":[...]} around payTable.
  std::string PaytableToJsonString() const;
  // Replaces payTable with the lines of payTableJsonString, when it holds at least one.
  void SetPayTableFromJson();

  // ---- Pay-table reports (tuning tools)
  using Table = std::vector<std::vector<std::string>>;
  // Each icon's sprite name (its index without a sprite), after "any" when addAny; none without icons.
  std::optional<std::vector<std::string>> GetIconNames(bool addAny) const;
  // One line per reel (after the heading line) with its hit probability of each icon.
  Table CreatePropabilityTable() const;
  // One line per full pay-table line: its symbols, pay and payout percent. sumPayoutFreeSpins is
  // infinite when the free spins would pay back without end.
  Table CreatePayTable(double& sumPayOut, double& sumPayoutFreeSpins);
  // The settings check: rotation times 0..1, angles 0..10, time randomizing 0..20 percent, every
  // scatter pay's multiplier at least 1.
  void OnValidate();

  // ---- Symbol mapping and forced results
  void InitializeSymbolMapping();
  bool HasSymbolMapping(int virtualSymbolID) const { return virtualSymbolToActualIndex.count(virtualSymbolID) != 0; }
  int GetActualIconIndex(int virtualSymbolID) const;
  int GetVirtualSymbolID(int actualIndex) const;
  // Stores one stop position per reel so that each reel shows its symbol in the row (negative:
  // targetRayCasterIndex). Returns whether it stored them; a refused call changes nothing.
  bool SetForcedSymbols(const std::vector<int>& virtualSymbolIDs, int rayCasterIndex);
  void ClearForcedSymbols();
  // One virtual symbol ID per reel: what the reel shows (or will show) in the row; -1 for a reel
  // whose icon there has no mapping, or whose strip is empty.
  std::vector<int> GetRowSymbols(int rowIndex) const;
  std::vector<int> GetMiddleRowSymbols() const { return GetRowSymbols(1); }
  // [reel][row], with the row count of the first reel.
  std::vector<std::vector<int>> GetAllSymbols() const;
  int AddSlotIcon(std::shared_ptr<SlotIcon> newIcon, bool addToAllReels);
  int AddSlotIconWithMapping(int virtualSymbolID, std::shared_ptr<SlotIcon> newIcon, bool addToAllReels);
  void AddSymbolToReel(int reelIndex, int virtualSymbolID, int position);
  void RemoveSymbolFromReel(int reelIndex, int virtualSymbolID);
  void RemoveSymbolMapping(int virtualSymbolID);
  void RefreshSlotMachine();
  void LogReelSymbolOrders() const;
  std::vector<int> GetCommonSymbolIDs() const;
  bool IsSymbolAvailableInAllReels(int symbolID) const;

  // ---- Properties
  int SlotTilesCount() const { return slotTilesCount; }
  const std::string& MachineID() const { return machineID; }
  static SoundMaster* MSound();
  // The controller that was set up last in the running engine, or null.
  static SlotController* CurrentSlot();

  // The first shared win-object template whose win tag contains `tag`, or null.
  WinSymbolBehavior* GetWinPrefab(const std::string& tag) const {
    for (const auto& w : winSymbolBehaviors)
      if (WinSymbolBehavior* b = w.TryGet(); b && b->WinTag().find(tag) != std::string::npos) return b;
    return nullptr;
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  using ReelAction = void (SlotController::*)(std::function<void()>);
  void StartSpin(ReelAction reelAction);
  eng::Task<void> SpinRoutine(ReelAction reelAction, eng::CancellationToken token);
  eng::Task<void> LooseShowRoutine(std::function<void(bool)> completeCallBack, eng::CancellationToken token);
  eng::Task<void> WinShowRoutine(std::function<void()> completeCallBack, eng::CancellationToken token);
  eng::Task<void> FreeInputWinShowRoutine(std::function<void(bool)> completeCallBack, eng::CancellationToken token);
  // Ends at once without a live activity object, else looks again every 0.1 s.
  eng::Task<void> ActivityWait(eng::CancellationToken token);
  bool ActivityPending() const { return static_cast<bool>(ActivityObject); }
  eng::CancellationToken RoutineToken();
  void RotateSlots(std::function<void()> rotCallBack);
  void RotateSlotsEndless(std::function<void()> rotCallBack);
  // Held flags per reel when holding applies, else empty.
  std::vector<bool> HeldReels() const;
  void LogPrediction(const std::vector<int>& positions, const std::vector<bool>& held) const;
  void BuildGenerator(RNGType kind);
  std::string JoinStrip(const SlotGroupBehavior& reel) const;

  std::unique_ptr<eng::CancellationTokenSource> routines_;
};

}  // namespace Kestrom
