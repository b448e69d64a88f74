// Sections:
//   Set-up and frames; Routines; Reel rotation; Symbol mapping.

#include "game/slot/kestrom/SlotController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/time/NumberFormat.h"
#include "game/data/SlotSymbolData.h"
#include "game/slot/kestrom/FreeInputWinState.h"
#include "game/slot/kestrom/GameEvents.h"
#include "game/slot/kestrom/HoldFeature.h"
#include "game/slot/kestrom/IPositionAdjuster.h"
#include "game/slot/kestrom/IddleState.h"
#include "game/slot/kestrom/JackPot.h"
#include "game/slot/kestrom/LineBehavior.h"
#include "game/slot/kestrom/ListWrapper.h"
#include "game/slot/kestrom/LooseState.h"
#include "game/slot/kestrom/ParallelTween.h"
#include "game/slot/kestrom/PreSpinState.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/ReelStops.h"
#include "game/slot/kestrom/SlotControls.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotStatistic.h"
#include "game/slot/kestrom/SoundMaster.h"
#include "game/slot/kestrom/SpinState.h"
#include "game/slot/kestrom/WildFeature.h"
#include "game/slot/kestrom/WinController.h"
#include "game/slot/kestrom/WinState.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <variant>

namespace Kestrom {
namespace {

// One per engine, holding the slot that started last. The reference does not own the slot, so it
// reads null once the slot is gone.
struct CurrentSlotHolder {
  explicit CurrentSlotHolder(eng::Engine&) {}
  eng::Ref<SlotController> slot;
};

const char* Flag(bool b) { return b ? "True" : "False"; }

std::string Join(const std::vector<int>& values) { return fmt::format("{}", fmt::join(values, ", ")); }

// The remainder in C++ takes the sign of a, so -1 % 20 is -1; adding n and reducing again gives
// 19. n must be above 0.
int Mod(int a, int n) { return ((a % n) + n) % n; }

// Row names for the log, counted from the bottom of the window: 0 is the bottom, 1 the middle, 2
// the top. Other rows are shown by number.
std::string RowName(int row) {
  switch (row) {
    case 0:
      return "맨 아래";
    case 1:
      return "중간";
    case 2:
      return "맨 위";
    default:
      return fmt::format("{0}번", row);
  }
}

}  // namespace

// A source exists from construction, so a routine token can be asked for before the first spin.
// This first one is not linked to the object's destruction; the ones made by StartSpin and
// StopRoutines are.
SlotController::SlotController() : routines_(std::make_unique<eng::CancellationTokenSource>()) {}
SlotController::~SlotController() = default;

// Null when no engine runs, when no slot has started yet, or when the registered one is gone. With
// several slots the last to start is returned.
SlotController* SlotController::CurrentSlot() {
  eng::Engine* engine = eng::Engine::TryGet();
  if (!engine) return nullptr;
  auto* holder = engine->TryService<CurrentSlotHolder>();
  return holder ? holder->slot.TryGet() : nullptr;
}

SoundMaster* SlotController::MSound() { return SoundMaster::Instance(); }

// ---------------------------------------------------------------- set-up and frames

void SlotController::Start() {
  std::vector<ReelData> reelsData;
  for (const auto& ref : slotGroupsBeh) {
    SlotGroupBehavior* reel = ref.TryGet();
    if (!reel) continue;
    reelsData.emplace_back(reel->symbOrder);
    if (eng::GameObject* tile = tilePrefab.TryGet()) reel->CreateSlotCylinder(slotIcons, slotTilesCount, *tile);
  }
  CreateFullPaytable();
  // The first generator is of this fixed kind. RefreshSlotMachine replaces it with one of the kind
  // set in RandomGenerator.
  rng = std::make_unique<RNG>(RNGType::EngineRandom, std::move(reelsData));
  // Registered before the mapping is built, because that raises OnInitializationComplete and its
  // listeners may look for the slot through CurrentSlot(). The states below do not exist yet at
  // that moment.
  eng::Engine::Get().Service<CurrentSlotHolder>().slot = this;
  InitializeSymbolMapping();

  // All the states are created before the machine enters the idle one, so that a change of state
  // from there finds its target.
  iddleState = std::make_unique<IddleState>(*this, stateMachine);
  winState = std::make_unique<WinState>(*this, stateMachine);
  freeInputWinState = std::make_unique<FreeInputWinState>(*this, stateMachine);
  looseState = std::make_unique<LooseState>(*this, stateMachine);
  spinState = std::make_unique<SpinState>(*this, stateMachine);
  preSpinState = std::make_unique<PreSpinState>(*this, stateMachine);
  stateMachine.Initialize(*iddleState);

  if (useWild)
    if (WildFeature* wild = wildFeature.TryGet()) wild->InitStart();

  // These listeners pass the slot's own events on to the shared GameEvents, marked with machineID
  // so that receivers can tell machines apart. Their ids are not kept, so they stay for as long as
  // the events do.
  StartSpinEvent.Add([this] {
    if (!GameEvents::SpinEvent().Empty()) GameEvents::SpinEvent().Invoke(machineID);
  });
  AnyWinEvent.Add([this] {
    if (!GameEvents::WinEvent().Empty()) GameEvents::WinEvent().Invoke(machineID);
  });
  WinCoinsEvent.Add([this](double coins) {
    // The shared event takes whole coins, so a fraction is cut off: 12.9 is passed on as 12.
    if (!GameEvents::WinCoinsEvent().Empty()) GameEvents::WinCoinsEvent().Invoke(machineID, static_cast<int>(coins));
  });
}

void SlotController::Update() {
  if (rng) rng->Update();
  if (State<SlotController>* state = stateMachine.CurrentState()) state->LogicUpdate();
}

void SlotController::OnValidate() {
  inRotTime = std::clamp(inRotTime, 0.f, 1.f);
  outRotTime = std::clamp(outRotTime, 0.f, 1.f);
  inRotAngle = std::clamp(inRotAngle, 0.f, 10.f);
  outRotAngle = std::clamp(outRotAngle, 0.f, 10.f);
  // A percentage: RotateSlots divides it by 100, so the upper limit of 20 reaches the reels as
  // 0.2.
  mainRotateTimeRandomize = std::clamp(mainRotateTimeRandomize, 0, 20);
  // A multiplier of at least 1 cannot wipe out or turn negative the win it is applied to.
  for (ScatterPay& s : scatterPayTable) s.payMult = std::max(1, s.payMult);
}

// Builds payTableFull from payTable: each line is followed directly by its wild variants when
// wilds are in use. ClampLine works on the stored line, so payTable itself is changed as well.
// Call this again after any change to the lines, the reels or the strips.
void SlotController::CreateFullPaytable() {
  std::vector<PayLine> full;
  const int reels = static_cast<int>(slotGroupsBeh.size());
  for (PayLine& line : payTable) {
    line.ClampLine(reels);
    std::vector<PayLine> variants;
    if (useWild) variants = line.GetWildLines(this);
    full.push_back(line);
    for (PayLine& v : variants) full.push_back(std::move(v));
  }
  payTableFull = std::move(full);
}

// Gives every line exactly one entry per reel. With three reels {4, 7} becomes {4, 7, -1}; with
// one reel it becomes {4}, and the cut entries are lost.
void SlotController::RebuildLines() {
  const size_t reels = slotGroupsBeh.size();
  for (PayLine& p : payTable) {
    std::vector<int> line(reels, -1);
    for (size_t i = 0; i < reels && i < p.line.size(); ++i) line[i] = p.line[i];
    p.line = std::move(line);
  }
}

std::string SlotController::PaytableToJsonString() const { return ListWrapper<PayLine>(payTable).ToJson(); }

void SlotController::SetPayTableFromJson() {
  eng::Log::Info("view JSON at: https://jsonformatter.org/json-viewer");
  eng::Log::Info("old paytable json: " + PaytableToJsonString());
  if (payTableJsonString.empty()) {
    eng::Log::Info("payTableJsonString : empty");
    return;
  }
  auto parsed = ListWrapper<PayLine>::FromJson(payTableJsonString);
  if (!parsed) {
    eng::Log::Warning("payTableJsonString : not a pay table");
    return;
  }
  // An empty list is ignored, so the old table stays. Only payTable is replaced here; payTableFull
  // keeps the old lines until CreateFullPaytable runs.
  if (!parsed->list.empty()) payTable = std::move(parsed->list);
}

namespace {

using TableCell = std::variant<std::string, double>;

// Writes the values into one line of the table from a column on; values past the last column and
// lines past the last one are left out. Reals are written with "F6".
void WriteRow(SlotController::Table& table, const std::vector<TableCell>& values, size_t firstColumn, size_t row) {
  if (row >= table.size()) return;
  auto& line = table[row];
  for (size_t i = 0; i < values.size(); ++i) {
    const size_t column = firstColumn + i;
    if (column >= line.size()) break;
    if (const double* d = std::get_if<double>(&values[i]))
      line[column] = eng::FormatNumber(*d, "F6");
    else
      line[column] = std::get<std::string>(values[i]);
  }
}

std::string DefaultText(double v) { return eng::FormatNumber(v, "G"); }

}  // namespace

// No icons gives nullopt and not an empty list. With addAny the names move up by one, so icon 0 is
// found at index 1. An icon without a sprite is named by its index.
std::optional<std::vector<std::string>> SlotController::GetIconNames(bool addAny) const {
  if (slotIcons.empty()) return std::nullopt;
  std::vector<std::string> names;
  if (addAny) names.emplace_back("any");
  for (size_t i = 0; i < slotIcons.size(); ++i) {
    const SlotIcon* icon = slotIcons[i].get();
    names.push_back(icon && icon->iconSprite ? icon->iconSprite->name : std::to_string(i));
  }
  return names;
}

SlotController::Table SlotController::CreatePropabilityTable() const {
  const std::vector<std::string> names = GetIconNames(false).value_or(std::vector<std::string>{});
  // One extra row and one extra column hold the headings: 5 reels and 10 icons make a table of 6
  // by 11. A missing reel keeps its row, with only the label filled in.
  Table table(slotGroupsBeh.size() + 1, std::vector<std::string>(slotIcons.size() + 1));
  std::vector<TableCell> heading{std::string("reel / icon")};
  for (const auto& n : names) heading.emplace_back(n);
  WriteRow(table, heading, 0, 0);
  for (size_t r = 0; r < slotGroupsBeh.size(); ++r) {
    std::vector<TableCell> row{"reel #" + std::to_string(r + 1)};
    if (const SlotGroupBehavior* reel = slotGroupsBeh[r].TryGet())
      for (double p : reel->GetReelSymbHitPropabilities(&slotIcons)) row.emplace_back(p);
    WriteRow(table, row, 0, r + 1);
  }
  return table;
}

SlotController::Table SlotController::CreatePayTable(double& sumPayOut, double& sumPayoutFreeSpins) {
  // Rebuilds the full table first, so the figures match the present lines and strips. This is also
  // why the method cannot be const.
  CreateFullPaytable();
  const size_t reels = slotGroupsBeh.size();
  // Three columns besides the reels: the line's label, its pay and its payout share. Five reels
  // give eight columns.
  Table table(payTableFull.size() + 1, std::vector<std::string>(reels + 3));
  std::vector<TableCell> heading{std::string("PayLine / reel")};
  for (size_t r = 0; r < reels; ++r) heading.emplace_back("reel #" + std::to_string(r + 1));
  heading.emplace_back(std::string("Payout"));
  heading.emplace_back(std::string("Payout, %"));
  WriteRow(table, heading, 0, 0);

  sumPayOut = 0;
  double winProbability = 0;
  // These pointers go into payTableFull, which must not be rebuilt before the last use of them
  // below.
  std::vector<const PayLine*> freeSpinLines;
  for (size_t i = 0; i < payTableFull.size(); ++i) {
    const PayLine& line = payTableFull[i];
    std::vector<TableCell> row{"Payline #" + std::to_string(i + 1)};
    for (const auto& n : line.Names(slotIcons, static_cast<int>(reels)).value_or(std::vector<std::string>{}))
      row.emplace_back(n);
    row.emplace_back(std::to_string(line.pay));
    const double payOut = line.GetPayOutProb(this);
    row.emplace_back(payOut);
    WriteRow(table, row, 0, i + 1);
    sumPayOut += payOut;
    winProbability += line.GetProbability(this);
    if (line.freeSpins > 0) freeSpinLines.push_back(&line);
  }
  eng::Log::Info("any win pobability: " + DefaultText(winProbability));
  eng::Log::Info("sum (without free spins) % = " + DefaultText(sumPayOut));
  double spinsBack = 0;
  // The average number of free spins that one spin brings back. They can win free spins in turn,
  // so the sum is divided by what is left of 1: a single line with probability 0.02 and 10 free
  // spins gives 0.2, the rest is 0.8, and a sum of 80 becomes 80 / 0.8 = 100.
  for (const PayLine* line : freeSpinLines) spinsBack += line->GetProbability(this) * line->freeSpins;
  // Free spins that bring back a spin or more per spin would pay without end.
  const double rest = 1 - spinsBack;
  sumPayoutFreeSpins = rest > 0 ? sumPayOut / rest : std::numeric_limits<double>::infinity();
  eng::Log::Info("sum (with free spins) % = " + DefaultText(sumPayoutFreeSpins));
  return table;
}

// Replaces the generator with a new one over the reels' present strips. A strip list that was
// created or exchanged after the last build reaches the draws only through here, while changes
// inside a shared list are seen without it.
void SlotController::BuildGenerator(RNGType kind) {
  std::vector<ReelData> reelsData;
  for (const auto& ref : slotGroupsBeh)
    if (SlotGroupBehavior* reel = ref.TryGet()) reelsData.emplace_back(reel->symbOrder);
  rng = std::make_unique<RNG>(kind, std::move(reelsData));
}

// ---------------------------------------------------------------- routines

eng::CancellationToken SlotController::RoutineToken() { return routines_->Token(); }

void SlotController::StartSpin(ReelAction reelAction) {
  // The spin, the loss show and the win shows all take their token from this one source, so a new
  // spin ends whichever of them is still waiting. A cancelled source stays cancelled, hence the
  // new one, linked to DestroyToken so that destroying the object ends the routine too.
  routines_->Cancel();
  routines_ =
      std::make_unique<eng::CancellationTokenSource>(eng::CancellationTokenSource::CreateLinked({DestroyToken()}));
  SpinRoutine(reelAction, RoutineToken()).Forget();
}

void SlotController::RunSlot() { StartSpin(&SlotController::RotateSlots); }

// Ends the waiting routines but gives the reels themselves no order to stop. ReelsSpin is cleared
// here because the cancelled routine no longer reaches the line that would do it. The fresh source
// lets later shows run without a new spin.
void SlotController::StopRoutines() {
  routines_->Cancel();
  routines_ =
      std::make_unique<eng::CancellationTokenSource>(eng::CancellationTokenSource::CreateLinked({DestroyToken()}));
  ReelsSpin = false;
}

void SlotController::RunSlotEndLess() {
  eng::Log::Info("RunSlotEndLess");
  StartSpin(&SlotController::RotateSlotsEndless);
}

void SlotController::ReelNudgeDown(int n) {
  eng::Log::Info("nudge down: " + std::to_string(n));
  if (n < 0 || n >= static_cast<int>(slotGroupsBeh.size())) {
    // A negative index would run an ordinary spin instead.
    eng::Log::Error("nudge: no reel {0}", n);
    return;
  }
  // Both fields are set before the spin starts, because RotateSlots reads them and then sets nudge
  // back to -1. A nudge thus goes through the whole spin sequence: it raises the same events,
  // counts as a spin and has its wins searched.
  nudgeUp = false;
  nudge = n;
  RunSlot();
}

void SlotController::ReelNudgeUp(int n) {
  eng::Log::Info("nudge up: " + std::to_string(n));
  if (n < 0 || n >= static_cast<int>(slotGroupsBeh.size())) {
    eng::Log::Error("nudge: no reel {0}", n);
    return;
  }
  nudgeUp = true;
  nudge = n;
  RunSlot();
}

// Looks every 0.1 seconds whether something still holds the sequence up. Cancelling the token ends
// the wait, and with it the routine that awaits it.
eng::Task<void> SlotController::ActivityWait(eng::CancellationToken token) {
  while (ActivityPending()) co_await eng::Delay(0.1, token);
}

// Takes one spin from its start event through rotation, win search and win calculation. After most
// events it waits while activity is pending, so a listener can hold back the next step by starting
// one. ReelsSpin stays true at the end: LooseShowRoutine or WinShowRoutine clears it.
eng::Task<void> SlotController::SpinRoutine(ReelAction reelAction, eng::CancellationToken token) {
  StartSpinEvent.Invoke();
  jackPotsWinCoins = 0;
  ReelsSpin = true;
  SlotControls* c = controls.TryGet();
  // Free spins are not counted, so they do not use up the chosen number of automatic spins.
  if (c && c->Auto && !IsFreeSpin) c->IncAutoSpinsCounter();
  ++spinCount;
  eng::Log::Info("Spins count from game start: " + std::to_string(spinCount));

  // The flag is shared with the callback because the reels may finish after this routine was
  // cancelled and its locals are gone.
  auto complete = std::make_shared<bool>(false);
  (this->*reelAction)([complete] { *complete = true; });
  while (!*complete) co_await eng::Delay(0.2, token);
  co_await eng::Delay(0.2, token);

  // Has to come before the win search: this event makes the RayCaster probes look up their tiles,
  // which were cleared when the spin started.
  EndSpinEvent.Invoke();
  BeginWinCalcEvent.Invoke();
  if (ActivityPending()) co_await ActivityWait(token);

  WinController* win = winController.TryGet();
  if (win) win->SearchWinSymbols();
  EndWinSearchEvent.Invoke();
  if (ActivityPending()) co_await ActivityWait(token);

  // HasAnyWinn is handed this list and it is read again below and in the win show, so the jackpots
  // of the previous spin must go first.
  jackPotWin.clear();
  bool hasLineWin = false, hasScatterWin = false;
  // sideWinFlag lets something outside the win search make the spin a won one, even without a win
  // controller. It is cleared on use, so it counts for one spin.
  const bool won = (win && win->HasAnyWinn(hasLineWin, hasScatterWin, jackPotWin)) || sideWinFlag;
  if (won) {
    sideWinFlag = false;
    AnyWinEvent.Invoke();
  } else {
    LooseEvent.Invoke();
  }
  if (ActivityPending()) co_await ActivityWait(token);

  if (!won) {
    // A lost spin ends here; the false tells listeners that there was no win.
    EndWinCalcEvent.Invoke(false);
    if (ActivityPending()) co_await ActivityWait(token);
    co_return;
  }

  // Win steps.
  StartWinShowEvent.Invoke();
  if (ActivityPending()) co_await ActivityWait(token);

  // Without controls the bet counts as 1, so the multiplications below change nothing.
  const int lineBet = c ? c->LineBet : 1;
  double coins = 0;
  // Jackpot amounts are added as they are, while line and scatter wins are multiplied. With a
  // jackpot of 100, 20 line coins, 10 scatter coins, a pay multiplier of 2 and a line bet of 5 in
  // use, the total is 100 + 20 * 2 * 5 + 10 * 2 * 5 = 400.
  for (const auto& ref : jackPotWin)
    if (const JackPot* jp = ref.TryGet(); jp && jp->Amount() > 0) coins += static_cast<double>(jp->Amount());
  if (win) {
    double lineCoins = static_cast<double>(win->GetLineWinCoins()) * win->GetPayMultiplier();
    double scatterCoins = static_cast<double>(win->GetScatterWinCoins()) * win->GetPayMultiplier();
    if (useLineBetMultiplier) {
      lineCoins *= lineBet;
      scatterCoins *= lineBet;
    }
    coins += lineCoins + scatterCoins;
  }
  if (coins > 0) WinCoinsEvent.Invoke(coins);
  if (ActivityPending()) co_await ActivityWait(token);

  // For example 10 free spins with a multiplier of 2 give 20, and with a line bet of 3 in use 60.
  // They are only announced here; WinShowRoutine works out the number again and credits it.
  int freeSpins = win ? win->GetWinSpins() * win->GetFreeSpinsMultiplier() : 0;
  if (useLineBetFreeSpinMultiplier) freeSpins *= lineBet;
  if (freeSpins > 0) FreeSpinWinEvent.Invoke(freeSpins);
  if (ActivityPending()) co_await ActivityWait(token);

  const std::vector<eng::Ref<LineBehavior>> winLines = win ? win->GetWinLines() : std::vector<eng::Ref<LineBehavior>>{};
  // Recorded before EndWinCalcEvent, so its listeners find this spin already in the statistic.
  SlotStatistic::Add(StatisticData(c ? c->TotalBet() : 0, coins, IsFreeSpin, winLines,
                                   win && win->scatterWin ? win->scatterWin.get() : nullptr, jackPotWin));
  EndWinCalcEvent.Invoke(true);
  if (ActivityPending()) co_await ActivityWait(token);
}

// Runs on the same token source as the spin. If a new spin starts or the routines are stopped
// during the show, the callback is not called.
void SlotController::LooseShow(std::function<void(bool)> completeCallBack) {
  LooseShowRoutine(std::move(completeCallBack), RoutineToken()).Forget();
}

eng::Task<void> SlotController::LooseShowRoutine(std::function<void(bool)> completeCallBack,
                                                 eng::CancellationToken token) {
  SlotControls* c = controls.TryGet();
  // A first answer for readers of playFreeSpins during the wait below; it is worked out again
  // afterwards because the controls may have changed by then.
  playFreeSpins = c && c->AutoPlayFreeSpins() && c->HasFreeSpin();
  ReelsSpin = false;
  if (ActivityPending()) co_await ActivityWait(token);

  // Fetched again after each wait, since the controls may have been destroyed in the meantime.
  c = controls.TryGet();
  if (c) {
    // With a count of 10 the mode ends once the counter stands at 10. This comes before the
    // callback, which would otherwise be told to go on after the last automatic spin.
    if (c->Auto && c->AutoSpinsCounter >= c->AutoSpinCount) c->ResetAutoSpinsMode();
    // With automatic play the free games end when no free spin is left. Without it each free spin
    // closes the run at once, even if more are in store. Outside free games there is nothing to
    // end, so the flag is false and no event is raised.
    if (c->AutoPlayFreeSpins()) {
      playFreeSpins = c->HasFreeSpin();
      if (IsFreeSpin) {
        endFreeGames = !c->HasFreeSpin();
        if (endFreeGames) EndFreeGamesEvent.Invoke();
      } else {
        endFreeGames = false;
      }
    } else {
      playFreeSpins = false;
      if (IsFreeSpin) {
        endFreeGames = true;
        EndFreeGamesEvent.Invoke();
      } else {
        endFreeGames = false;
      }
    }
  }
  if (ActivityPending()) co_await ActivityWait(token);

  SlotStatistic::CalcStatistic();
  EndCalcPayoutEvent.Invoke(static_cast<float>(SlotStatistic::PayOut()));
  if (logStatistic) SlotStatistic::LogStatistic();
  co_await eng::Delay(1.0, token);

  c = controls.TryGet();
  // True asks the caller to go on without the player, either for automatic spins or for free spins
  // that play themselves.
  if (completeCallBack) completeCallBack((c && c->Auto) || playFreeSpins);
}

void SlotController::WinShow(std::function<void()> completeCallBack) {
  WinShowRoutine(std::move(completeCallBack), RoutineToken()).Forget();
}

// Shows a win in a fixed order: symbols, jackpots, coins, free spins, the scatter's event, line
// events, the end events and the change into or out of free games. WinCoinsEvent was already
// raised by SpinRoutine; the coins worked out here serve the display event only.
eng::Task<void> SlotController::WinShowRoutine(std::function<void()> completeCallBack, eng::CancellationToken token) {
  AnyWinShowEvent.Invoke();
  if (ActivityPending()) co_await ActivityWait(token);

  if (!AvoidShowPreWin)
    if (WinController* win = winController.TryGet()) {
      win->WinEffectsShow(winLineFlashing == WinLineFlashing::All, winSymbolParticles);
      // The wait also ends when the win controller disappears, because its callback might then
      // never come. The flag is shared so that a late callback does not write into a finished
      // routine.
      auto shown = std::make_shared<bool>(false);
      win->WinSymbolShow(WinLineFlashing::None, nullptr, nullptr, nullptr, [shown] { *shown = true; });
      while (!*shown && winController) co_await eng::NextFrame(token);
      if (WinController* still = winController.TryGet()) still->WinShowCancel();
      if (ActivityPending()) co_await ActivityWait(token);
    }

  // A copy, because the loop waits several seconds per jackpot and the member list may change in
  // that time.
  const std::vector<eng::Ref<JackPot>> jackPots = jackPotWin;
  for (const auto& ref : jackPots) {
    if (ActivityPending()) co_await ActivityWait(token);
    JackPot* jp = ref.TryGet();
    if (!jp || jp->Amount() <= 0) continue;
    // Adds up the jackpots of this spin; SpinRoutine set the sum to 0 at the start.
    jackPotsWinCoins += jp->Amount();
    jp->WinShow();
    const SlotControls* c = controls.TryGet();
    // When play goes on by itself the jackpot stays for 5 seconds and is then closed from here.
    // Otherwise the routine moves on after 3 seconds and leaves the display open. The amount is
    // set to 0 in both cases.
    const bool longShow = c && (c->HasFreeSpin() || c->Auto);
    co_await eng::Delay(longShow ? 5.0 : 3.0, token);
    if (JackPot* j = ref.TryGet()) {
      if (longShow) j->WinCancel();
      j->SetCount(0);
    }
  }
  if (ActivityPending()) co_await ActivityWait(token);

  SlotControls* c = controls.TryGet();
  const WinController* win = winController.TryGet();
  const int lineBet = c ? c->LineBet : 1;
  // Jackpots are not part of this number; they had their own display above.
  double coins = win ? static_cast<double>(win->GetWinCoins()) * win->GetPayMultiplier() : 0;
  if (useLineBetMultiplier) coins *= lineBet;
  if (ActivityPending()) co_await ActivityWait(token);
  win = winController.TryGet();
  int freeSpins = win ? win->GetWinSpins() * win->GetFreeSpinsMultiplier() : 0;
  if (useLineBetFreeSpinMultiplier) freeSpins *= lineBet;
  if (coins > 0) CoinsWinShowEvent.Invoke(coins);
  if (ActivityPending()) co_await ActivityWait(token);
  if (freeSpins > 0) FreeSpinsWinShowEvent.Invoke(freeSpins);
  if (ActivityPending()) co_await ActivityWait(token);

  // The won spins must be credited before playFreeSpins is worked out below, or a win of the first
  // free spins would not start the free games.
  if (SlotControls* fc = controls.TryGet(); fc && freeSpins != 0) fc->AddFreeSpins(freeSpins);
  if (ActivityPending()) co_await ActivityWait(token);

  win = winController.TryGet();
  if (win && win->scatterWin && win->scatterWin->WinEvent()) {
    // Held in a local so that the event survives the pause even if the scatter win is replaced
    // meanwhile.
    const WinEventPtr event = win->scatterWin->WinEvent();
    co_await eng::Delay(1.0, token);
    event->Invoke();
    if (ActivityPending()) co_await ActivityWait(token);
  }
  if (ActivityPending()) co_await ActivityWait(token);

  if (WinController* w = winController.TryGet()) w->StartLineEvents();
  if (ActivityPending()) co_await ActivityWait(token);
  // The end events are raised one after another with a wait between them, so a listener of a later
  // one can count on activity begun by an earlier one being over.
  EndWinShowEvent_1.Invoke();
  if (ActivityPending()) co_await ActivityWait(token);
  EndWinShowEvent_2.Invoke();
  if (ActivityPending()) co_await ActivityWait(token);
  EndWinShowEvent_3.Invoke();
  if (ActivityPending()) co_await ActivityWait(token);

  c = controls.TryGet();
  // Decides the move between ordinary and free games. An ordinary spin that won 10 free spins with
  // automatic play on starts them. During free games new wins just prolong the run without another
  // start event, and it ends when no spin is left or automatic play is off.
  playFreeSpins = c && c->AutoPlayFreeSpins() && c->HasFreeSpin();
  if (IsFreeSpin) {
    startFreeGames = false;
    endFreeGames = !playFreeSpins;
    if (endFreeGames) EndFreeGamesEvent.Invoke();
  } else {
    startFreeGames = playFreeSpins;
    endFreeGames = false;
  }
  if (ActivityPending()) co_await ActivityWait(token);
  if (startFreeGames) {
    StartFreeGamesEvent.Invoke();
    if (ActivityPending()) co_await ActivityWait(token);
  }

  // Cleared only now, so the slot counts as spinning during the whole win show. The loss show
  // clears it at its beginning.
  ReelsSpin = false;
  c = controls.TryGet();
  if (c && c->Auto && c->AutoSpinsCounter >= c->AutoSpinCount) c->ResetAutoSpinsMode();
  SlotStatistic::CalcStatistic();
  EndCalcPayoutEvent.Invoke(static_cast<float>(SlotStatistic::PayOut()));
  if (logStatistic) SlotStatistic::LogStatistic();
  if (completeCallBack) completeCallBack();
}

void SlotController::FreeInputWinShow(std::function<void(bool)> completeCallBack) {
  FreeInputWinShowRoutine(std::move(completeCallBack), RoutineToken()).Forget();
}

eng::Task<void> SlotController::FreeInputWinShowRoutine(std::function<void(bool)> completeCallBack,
                                                        eng::CancellationToken token) {
  // Without a win controller there is nothing to show, and the routine goes on to the callback.
  if (WinController* win = winController.TryGet()) {
    auto shown = std::make_shared<bool>(false);
    win->WinSymbolShow(
        winLineFlashing,
        [](const WinData* lineWin) {
          if (lineWin) eng::Log::Info("lineWin : " + lineWin->ToString());
        },
        nullptr, nullptr, [shown] { *shown = true; });
    while (!*shown && winController) co_await eng::NextFrame(token);
  }
  if (ActivityPending()) co_await ActivityWait(token);
  const SlotControls* c = controls.TryGet();
  // playFreeSpins still has the value that an earlier show routine left in it. True asks the
  // caller to start the next spin without the player.
  if (completeCallBack) completeCallBack((c && c->Auto) || playFreeSpins);
}

// ---------------------------------------------------------------- reel rotation

std::vector<bool> SlotController::HeldReels() const {
  // An empty result means that no reel is held, and callers must test for that before indexing. A
  // hold feature whose length differs from the number of reels is ignored, so a non-empty result
  // has one entry per reel.
  const SlotControls* c = controls.TryGet();
  if (!c || !c->UseHold()) return {};
  const HoldFeature* h = c->Hold();
  if (!h || h->Length() != static_cast<int>(slotGroupsBeh.size())) return {};
  return h->GetHoldReels();
}

void SlotController::LogPrediction(const std::vector<int>& positions, const std::vector<bool>& held) const {
  for (size_t i = 0; i < slotGroupsBeh.size(); ++i) {
    const SlotGroupBehavior* reel = slotGroupsBeh[i].TryGet();
    if (!reel || !reel->symbOrder || reel->symbOrder->empty()) continue;
    const auto& strip = *reel->symbOrder;
    const int n = static_cast<int>(strip.size());
    // A held reel does not turn, so its present position is used in place of the drawn one. The
    // positions must have one entry per reel.
    const int pos = (!held.empty() && held[i]) ? reel->CurrOrderPosition : positions[i];
    eng::Log::Info("------- Reel: " + std::to_string(i) + " ------- (down up)");
    for (size_t row = 0; row < reel->rayCasters.size(); ++row) {
      // Rows count upwards from the bottom and wrap around the strip: position 18 on a strip of 20
      // shows 18, 19 and 0 in three rows.
      const int icon = strip[static_cast<size_t>(Mod(pos + static_cast<int>(row), n))];
      const bool known = icon >= 0 && icon < static_cast<int>(slotIcons.size()) && slotIcons[static_cast<size_t>(icon)];
      eng::Log::Info("NextSymb ID: " + std::to_string(icon) +
                     " ;name : " + (known ? slotIcons[static_cast<size_t>(icon)]->Name() : std::string()));
    }
  }
}

void SlotController::RotateSlots(std::function<void()> rotCallBack) {
  if (nudge >= 0) {
    const int index = nudge;
    // Used up before the reel moves, so the next spin is an ordinary one. The branch returns
    // without a draw and leaves randsCache as it was.
    nudge = -1;
    ParallelTween group;
    if (index < static_cast<int>(slotGroupsBeh.size()))
      if (SlotGroupBehavior* reel = slotGroupsBeh[static_cast<size_t>(index)].TryGet())
        group.Add([reel, type = mainRotateType, up = nudgeUp](std::function<void()> cb) {
          reel->ReelNudge(type, up, std::move(cb));
        });
    group.Start(std::move(rotCallBack));
    return;
  }

  // The generator is asked even when its answer is replaced below. A forced result comes first,
  // then an active position adjuster, then the draw itself.
  std::vector<int> positions = rng ? rng->GetRandSymbols() : std::vector<int>(slotGroupsBeh.size(), 0);
  const size_t reels = slotGroupsBeh.size();
  // A forced result made for another number of reels is passed over but kept, and the adjuster
  // gets its turn instead.
  if (forcedSymbolPositions && forcedSymbolPositions->size() == reels) {
    positions = *forcedSymbolPositions;
    eng::Log::Info("<color=yellow>강제 결과 사용: [" + Join(positions) + "]</color>");
    // Normally good for one spin; with keepForcedResult it repeats until ClearForcedSymbols.
    if (!keepForcedResult) forcedSymbolPositions.reset();
  } else if (IPositionAdjuster* adj = GetGameObject().GetComponent<IPositionAdjuster>(); adj && adj->AdjusterActive()) {
    std::vector<int> adjusted = adj->GetNextPositions(positions);
    // Only a full, in-range answer replaces the generator's positions.
    bool usable = adjusted.size() == reels;
    for (size_t i = 0; usable && i < reels; ++i) {
      const SlotGroupBehavior* reel = slotGroupsBeh[i].TryGet();
      // A missing reel or strip counts as length 0, which no position fits. One bad entry discards
      // the whole answer, so adjusted and drawn positions are never mixed.
      const int n = reel && reel->symbOrder ? static_cast<int>(reel->symbOrder->size()) : 0;
      usable = adjusted[i] >= 0 && adjusted[i] < n;
    }
    if (usable) positions = std::move(adjusted);
  }
  // Kept so that StopSlot can hand the same positions to the reels.
  randsCache = positions;

  const std::vector<bool> held = HeldReels();
  if (debugPredictSymbols) LogPrediction(positions, held);

  ParallelTween group;
  for (size_t i = 0; i < reels; ++i) {
    // A held reel is left out of the group, so it neither turns nor delays the end of the spin.
    // Its drawn position remains in randsCache.
    if (!held.empty() && held[i]) continue;
    SlotGroupBehavior* reel = slotGroupsBeh[i].TryGet();
    if (!reel) continue;
    const int target = positions[i];
    group.Add([this, reel, target](std::function<void()> cb) {
      reel->NextRotateCylinderEase(mainRotateType, inRotType, outRotType, mainRotateTime,
                                   static_cast<float>(mainRotateTimeRandomize) / 100.f, inRotTime, outRotTime,
                                   inRotAngle, outRotAngle, target, std::move(cb));
    });
  }
  group.Start(std::move(rotCallBack));
}

void SlotController::RotateSlotsEndless(std::function<void()> rotCallBack) {
  // The result is drawn before the reels start, but they get -1 as their target and learn the
  // position only when StopSlot passes it on. Forced results and the adjuster play no part in this
  // kind of spin.
  randsCache = rng ? rng->GetRandSymbols() : std::vector<int>(slotGroupsBeh.size(), 0);
  const std::vector<bool> held = HeldReels();
  if (debugPredictSymbols) LogPrediction(randsCache, held);
  ParallelTween group;
  for (size_t i = 0; i < slotGroupsBeh.size(); ++i) {
    if (!held.empty() && held[i]) continue;
    SlotGroupBehavior* reel = slotGroupsBeh[i].TryGet();
    if (!reel) continue;
    group.Add([this, reel](std::function<void()> cb) {
      reel->NextRotateCylinderEase(mainRotateType, inRotType, outRotType, mainRotateTime,
                                   static_cast<float>(mainRotateTimeRandomize) / 100.f, inRotTime, outRotTime,
                                   inRotAngle, outRotAngle, -1, std::move(cb));
    });
  }
  group.Start(std::move(rotCallBack));
}

void SlotController::StopSlot() {
  if (!ReelsSpin) return;
  // Bounded by both lists, since randsCache may be empty or shorter than the list of reels. Passes
  // on the positions from the latest draw and does not make a new one.
  for (size_t i = 0; i < slotGroupsBeh.size() && i < randsCache.size(); ++i)
    if (SlotGroupBehavior* reel = slotGroupsBeh[i].TryGet()) reel->SetNextOrder(randsCache[i]);
}

// Unlike StopSlot this gives the reels no position from randsCache; it only tells them to leave
// their endless spin.
void SlotController::ForceStopSlot() {
  if (!ReelsSpin) return;
  for (const auto& ref : slotGroupsBeh)
    if (SlotGroupBehavior* reel = ref.TryGet()) reel->ForceStopInfiniteSpin();
}

// ---------------------------------------------------------------- symbol mapping

void SlotController::InitializeSymbolMapping() {
  // Without icons there is nothing to map to: the maps stay as they are and
  // OnInitializationComplete is not raised.
  if (slotIcons.empty()) {
    eng::Log::Warning("slotIcons가 비어있습니다! 심볼 매핑을 초기화할 수 없습니다.");
    return;
  }
  const auto& rows = GameData::SlotSymbolData::Rows();
  if (!rows || rows->empty()) {
    eng::Log::Warning("SlotSymbolData가 로드되지 않았습니다! 기본 1:1 매핑을 사용합니다.");
    // With no data rows each icon's index serves as its own symbol ID. This path returns before
    // OnInitializationComplete, which is raised only after a mapping made from rows.
    for (int i = 0; i < static_cast<int>(slotIcons.size()); ++i) {
      virtualSymbolToActualIndex[i] = i;
      actualIndexToVirtualSymbol[i] = i;
    }
    return;
  }
  virtualSymbolToActualIndex.clear();
  actualIndexToVirtualSymbol.clear();
  std::vector<const GameData::SlotSymbolData*> sorted;
  for (const auto& row : *rows)
    if (row) sorted.push_back(row.get());
  // Icons are matched by rank and not by the index value itself. Rows with index 20, symbol 5 and
  // index 10, symbol 7 are sorted so that symbol 7 gets icon 0 and symbol 5 gets icon 1. The
  // stable sort keeps the order of the data for equal indexes.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->index < b->index; });
  // Stops at the shorter list, so surplus rows or surplus icons stay without a mapping.
  for (size_t k = 0; k < sorted.size() && k < slotIcons.size(); ++k) {
    const int index = static_cast<int>(k);
    virtualSymbolToActualIndex[sorted[k]->symbol] = index;
    actualIndexToVirtualSymbol[index] = sorted[k]->symbol;
    eng::Log::Info("<color=cyan>심볼 매핑: 가상 ID {0} → 실제 인덱스 {1} (Google Sheet row: index={2})</color>",
                   sorted[k]->symbol, index, sorted[k]->index);
  }
  eng::Log::Info("<color=lime>심볼 매핑 초기화 완료: {0}개 심볼</color>", virtualSymbolToActualIndex.size());
  if (!OnInitializationComplete.Empty()) OnInitializationComplete.Invoke();
}

// An unknown ID comes back unchanged with a warning, so the result may lie outside slotIcons.
// Callers have to check the range before they use it as an index.
int SlotController::GetActualIconIndex(int virtualSymbolID) const {
  if (auto it = virtualSymbolToActualIndex.find(virtualSymbolID); it != virtualSymbolToActualIndex.end())
    return it->second;
  eng::Log::Warning("심볼 ID {0}에 대한 매핑이 없습니다! 동일한 값 반환.", virtualSymbolID);
  return virtualSymbolID;
}

// The way back, with the same rule for unknown values. GetRowSymbols does not use it, because
// there an unmapped icon must show up as -1.
int SlotController::GetVirtualSymbolID(int actualIndex) const {
  if (auto it = actualIndexToVirtualSymbol.find(actualIndex); it != actualIndexToVirtualSymbol.end()) return it->second;
  eng::Log::Warning("실제 인덱스 {0}에 대한 역매핑이 없습니다! 동일한 값 반환.", actualIndex);
  return actualIndex;
}

std::string SlotController::JoinStrip(const SlotGroupBehavior& reel) const {
  return reel.symbOrder ? Join(*reel.symbOrder) : std::string();
}

// Fixes the result of the next spin so that the given symbols stand in one row, one symbol per
// reel. Everything is checked before anything is stored: on failure it returns false and an
// earlier forced result stays in force.
bool SlotController::SetForcedSymbols(const std::vector<int>& virtualSymbolIDs, int rayCasterIndex) {
  const size_t reels = slotGroupsBeh.size();
  if (virtualSymbolIDs.size() != reels) {
    eng::Log::Error("심볼 개수가 릴 개수와 맞지 않습니다! 필요: {0}, 입력: {1}", reels, virtualSymbolIDs.size());
    return false;
  }
  const int iconCount = static_cast<int>(slotIcons.size());
  for (size_t i = 0; i < reels; ++i) {
    const int id = virtualSymbolIDs[i];
    auto it = virtualSymbolToActualIndex.find(id);
    if (it == virtualSymbolToActualIndex.end()) {
      eng::Log::Error("심볼 ID {0}가 매핑되어 있지 않습니다!", id);
      return false;
    }
    const int icon = it->second;
    if (icon < 0 || icon >= iconCount) {
      eng::Log::Error("잘못된 심볼 ID입니다! 릴 {0}: 가상 ID {1} → 실제 인덱스 {2} (유효 범위: 0 ~ {3})", i, id, icon,
                      iconCount - 1);
      return false;
    }
    const SlotGroupBehavior* reel = slotGroupsBeh[i].TryGet();
    const bool onStrip = reel && reel->symbOrder &&
                         std::find(reel->symbOrder->begin(), reel->symbOrder->end(), icon) != reel->symbOrder->end();
    if (!onStrip) {
      eng::Log::Error(fmt::format("릴 {0}의 symbOrder에 심볼 ID {1} (실제: {2})가 존재하지 않습니다! ", i, id, icon) +
                      fmt::format("릴 {0}의 symbOrder: [{1}]", i, reel ? JoinStrip(*reel) : std::string()));
      return false;
    }
  }

  // A negative row selects the default row in targetRayCasterIndex.
  const int r = rayCasterIndex < 0 ? targetRayCasterIndex : rayCasterIndex;
  std::vector<int> positions(reels, 0);
  for (size_t j = 0; j < reels; ++j) {
    // The reel and its strip can be used without a test, because the loop above returned for any
    // that was missing.
    const SlotGroupBehavior& reel = *slotGroupsBeh[j];
    const auto& strip = *reel.symbOrder;
    const int icon = virtualSymbolToActualIndex.at(virtualSymbolIDs[j]);
    // The first place on the strip is taken if the icon occurs more than once. An icon at position
    // 1 of a strip of 20, wanted in row 2, needs stop (1 - 2) mod 20 = 19; row 2 then shows (19 +
    // 2) mod 20 = 1.
    const int p = static_cast<int>(std::find(strip.begin(), strip.end(), icon) - strip.begin());
    const int n = static_cast<int>(strip.size());
    // Row `r` of a reel resting on s shows strip position (s + r) mod n, whichever way it turns.
    positions[j] = ReelStops::StopFor(p, r, n);
    eng::Log::Info(fmt::format("릴 {0}: 가상 ID {1} (실제: {2}) → symbOrder 위치 {3} → 조정된 위치 {4} ", j,
                               virtualSymbolIDs[j], icon, p, positions[j]) +
                   fmt::format("(SpinDirDown: {0}, offset: {1})", Flag(reel.spinDirDown), r));
  }
  forcedSymbolPositions = positions;
  eng::Log::Info("<color=lime>강제 결과 설정 완료 (" + RowName(r) + " 줄): 가상 ID [" + Join(virtualSymbolIDs) +
                 "] → 위치 [" + Join(positions) + "]</color>");
  return true;
}

void SlotController::ClearForcedSymbols() {
  // Also what ends a result that keepForcedResult would go on repeating.
  forcedSymbolPositions.reset();
  eng::Log::Info("강제 결과 설정이 해제되었습니다.");
}

// Worked out from the strips and NextOrderPosition, not from the tiles on display. The result has
// one entry per reel, with -1 for a missing reel, an empty strip or an icon without a mapping, so
// its indexes always match the reels.
std::vector<int> SlotController::GetRowSymbols(int rowIndex) const {
  std::vector<int> result;
  result.reserve(slotGroupsBeh.size());
  for (const auto& ref : slotGroupsBeh) {
    const SlotGroupBehavior* reel = ref.TryGet();
    const int n = reel && reel->symbOrder ? static_cast<int>(reel->symbOrder->size()) : 0;
    if (n == 0) {
      result.push_back(-1);
      continue;
    }
    const int at = ReelStops::ShownPosition(reel->NextOrderPosition, rowIndex, n);
    const int icon = (*reel->symbOrder)[static_cast<size_t>(at)];
    if (auto it = actualIndexToVirtualSymbol.find(icon); it != actualIndexToVirtualSymbol.end()) {
      result.push_back(it->second);
    } else {
      eng::Log::Warning("실제 인덱스 {0}에 대한 역매핑이 없습니다! -1 반환.", icon);
      result.push_back(-1);
    }
  }
  return result;
}

std::vector<std::vector<int>> SlotController::GetAllSymbols() const {
  const SlotGroupBehavior* first = slotGroupsBeh.empty() ? nullptr : slotGroupsBeh[0].TryGet();
  // The first reel decides the number of rows for all of them. If it is missing, each reel gets an
  // empty column.
  const int rows = first ? static_cast<int>(first->rayCasters.size()) : 0;
  std::vector<std::vector<int>> grid(slotGroupsBeh.size(), std::vector<int>(static_cast<size_t>(rows), -1));
  for (int row = 0; row < rows; ++row) {
    const std::vector<int> line = GetRowSymbols(row);
    // The grid is indexed by reel first and row second, so each row read across the reels is
    // spread over the columns.
    for (size_t reel = 0; reel < grid.size(); ++reel) grid[reel][static_cast<size_t>(row)] = line[reel];
  }
  return grid;
}

int SlotController::AddSlotIcon(std::shared_ptr<SlotIcon> newIcon, bool addToAllReels) {
  if (!newIcon) {
    eng::Log::Error("추가하려는 SlotIcon이 null입니다!");
    return -1;
  }
  // The new icon goes to the end, so its index is the old size and the indexes already on strips
  // and in the maps stay valid.
  const int index = static_cast<int>(slotIcons.size());
  SlotIconArray icons = slotIcons;
  icons.push_back(newIcon);
  slotIcons = std::move(icons);
  // The reels are given the address of the member list, so they have to be told after it was
  // assigned. No symbol ID is mapped to the icon here; AddSlotIconWithMapping does that.
  for (const auto& ref : slotGroupsBeh)
    if (SlotGroupBehavior* reel = ref.TryGet()) reel->UpdateSlotIcons(&slotIcons);
  if (addToAllReels)
    for (const auto& ref : slotGroupsBeh)
      if (SlotGroupBehavior* reel = ref.TryGet();
          reel && reel->symbOrder &&
          std::find(reel->symbOrder->begin(), reel->symbOrder->end(), index) == reel->symbOrder->end()) {
        // Appending leaves the earlier positions unchanged, but the longer strip changes the odds.
        // RefreshSlotMachine brings the reels and the full pay table into line.
        reel->symbOrder->push_back(index);
        eng::Log::Info("릴에 새 아이콘 ID {0} 추가됨", index);
      }
  const std::string name = newIcon->iconSprite ? newIcon->iconSprite->name : "Unknown";
  eng::Log::Info("<color=cyan>새 슬롯 아이콘 추가 완료! ID: {0}, 이름: {1}</color>", index, name);
  return index;
}

int SlotController::AddSlotIconWithMapping(int virtualSymbolID, std::shared_ptr<SlotIcon> newIcon, bool addToAllReels) {
  if (!newIcon) {
    eng::Log::Error("추가하려는 SlotIcon이 null입니다!");
    return -1;
  }
  // A known ID returns its present icon index, and the new icon is not used. Calling this twice
  // with the same ID therefore adds nothing the second time.
  if (auto it = virtualSymbolToActualIndex.find(virtualSymbolID); it != virtualSymbolToActualIndex.end()) {
    eng::Log::Warning("심볼 ID {0}는 이미 매핑되어 있습니다! (실제 인덱스: {1})", virtualSymbolID, it->second);
    return it->second;
  }
  const int index = static_cast<int>(slotIcons.size());
  SlotIconArray icons = slotIcons;
  icons.push_back(newIcon);
  slotIcons = std::move(icons);
  // Both directions are written together; SetForcedSymbols needs the first and GetRowSymbols the
  // second.
  virtualSymbolToActualIndex[virtualSymbolID] = index;
  actualIndexToVirtualSymbol[index] = virtualSymbolID;
  for (const auto& ref : slotGroupsBeh)
    if (SlotGroupBehavior* reel = ref.TryGet()) reel->UpdateSlotIcons(&slotIcons);
  // The mapping exists even when no strip takes the icon. Until one does, SetForcedSymbols rejects
  // this ID for a reel without it.
  if (addToAllReels)
    for (const auto& ref : slotGroupsBeh)
      if (SlotGroupBehavior* reel = ref.TryGet();
          reel && reel->symbOrder &&
          std::find(reel->symbOrder->begin(), reel->symbOrder->end(), index) == reel->symbOrder->end())
        reel->symbOrder->push_back(index);
  const std::string name = newIcon->iconSprite ? newIcon->iconSprite->name : "Unknown";
  eng::Log::Info("<color=lime>새 슬롯 아이콘 추가 완료! 가상 ID: {0} → 실제 인덱스: {1}, 이름: {2}</color>",
                 virtualSymbolID, index, name);
  return index;
}

void SlotController::AddSymbolToReel(int reelIndex, int virtualSymbolID, int position) {
  const int reels = static_cast<int>(slotGroupsBeh.size());
  if (reelIndex < 0 || reelIndex >= reels) {
    eng::Log::Error("잘못된 릴 인덱스: {0} (유효 범위: 0 ~ {1})", reelIndex, reels - 1);
    return;
  }
  const int icon = GetActualIconIndex(virtualSymbolID);
  const int iconCount = static_cast<int>(slotIcons.size());
  // An ID without a mapping arrives here unchanged, so it passes if it happens to be a valid icon
  // index.
  if (icon < 0 || icon >= iconCount) {
    eng::Log::Error("잘못된 심볼 ID: {0} → 실제 인덱스: {1} (유효 범위: 0 ~ {2})", virtualSymbolID, icon,
                    iconCount - 1);
    return;
  }
  SlotGroupBehavior* reel = slotGroupsBeh[static_cast<size_t>(reelIndex)].TryGet();
  if (!reel) return;
  // The generator does not know a list created here; it draws from it after RefreshSlotMachine has
  // rebuilt the generator.
  if (!reel->symbOrder) reel->symbOrder = std::make_shared<std::vector<int>>();
  auto& strip = *reel->symbOrder;
  // An icon already on the strip is refused, so this method cannot raise an icon's odds by adding
  // it again.
  if (std::find(strip.begin(), strip.end(), icon) != strip.end()) {
    eng::Log::Warning("릴 {0}에 이미 심볼 ID {1} (실제: {2})가 존재합니다.", reelIndex, virtualSymbolID, icon);
    return;
  }
  // A position outside the strip means the end. With strip {4, 5, 6}, icon 9 at position 2 gives
  // {4, 5, 9, 6}, while -1 or 3 gives {4, 5, 6, 9}. An insertion moves the later icons up by one,
  // so stops noted earlier may show other symbols.
  if (position < 0 || position >= static_cast<int>(strip.size())) {
    strip.push_back(icon);
    eng::Log::Info("릴 {0}의 맨 뒤에 심볼 ID {1} (실제: {2}) 추가됨", reelIndex, virtualSymbolID, icon);
  } else {
    strip.insert(strip.begin() + position, icon);
    eng::Log::Info("릴 {0}의 위치 {1}에 심볼 ID {2} (실제: {3}) 추가됨", reelIndex, position, virtualSymbolID, icon);
  }
}

void SlotController::RemoveSymbolFromReel(int reelIndex, int virtualSymbolID) {
  if (reelIndex < 0 || reelIndex >= static_cast<int>(slotGroupsBeh.size())) {
    eng::Log::Error("잘못된 릴 인덱스: {0}", reelIndex);
    return;
  }
  const int icon = GetActualIconIndex(virtualSymbolID);
  SlotGroupBehavior* reel = slotGroupsBeh[static_cast<size_t>(reelIndex)].TryGet();
  auto* strip = reel ? reel->symbOrder.get() : nullptr;
  auto it = strip ? std::find(strip->begin(), strip->end(), icon) : std::vector<int>::iterator{};
  // The missing strip is tested first, so the placeholder iterator is never compared.
  if (!strip || it == strip->end()) {
    eng::Log::Warning("릴 {0}에 심볼 ID {1} (실제: {2})가 존재하지 않습니다.", reelIndex, virtualSymbolID, icon);
    return;
  }
  // Takes away only the first occurrence, and the icons behind it move down by one. Stops stored
  // earlier, such as a forced result, are not adjusted.
  strip->erase(it);
  eng::Log::Info("릴 {0}에서 심볼 ID {1} (실제: {2}) 제거됨", reelIndex, virtualSymbolID, icon);
}

void SlotController::RemoveSymbolMapping(int virtualSymbolID) {
  auto it = virtualSymbolToActualIndex.find(virtualSymbolID);
  if (it == virtualSymbolToActualIndex.end()) return;
  // Copied before the erase, which makes the iterator invalid. The icon itself and the strips
  // stay; GetRowSymbols reports the icon as -1 from now on.
  const int icon = it->second;
  virtualSymbolToActualIndex.erase(it);
  actualIndexToVirtualSymbol.erase(icon);
  eng::Log::Info("심볼 ID {0} (실제: {1}) 매핑 제거됨", virtualSymbolID, icon);
}

void SlotController::RefreshSlotMachine() {
  // Call this after changing strips. A generator is rebuilt only if there is one already, so
  // before Start this step is skipped. The full pay table comes last, when the reels have been
  // brought into line with their strips.
  if (rng) BuildGenerator(RandomGenerator);
  for (const auto& ref : slotGroupsBeh)
    if (SlotGroupBehavior* reel = ref.TryGet()) reel->ResyncToStrip();
  CreateFullPaytable();
  eng::Log::Info("<color=cyan>슬롯 머신 재초기화 완료!</color>");
}

void SlotController::LogReelSymbolOrders() const {
  eng::Log::Info("<color=yellow>=== 릴 심볼 정보 ===</color>");
  eng::Log::Info("총 슬롯 아이콘 개수: {0}", slotIcons.size());
  for (size_t i = 0; i < slotGroupsBeh.size(); ++i) {
    const SlotGroupBehavior* reel = slotGroupsBeh[i].TryGet();
    if (!reel) continue;
    eng::Log::Info("릴 {0} symbOrder (총 {1}개): [{2}]", i, reel->symbOrder ? reel->symbOrder->size() : 0,
                   JoinStrip(*reel));
    eng::Log::Info("릴 {0} RayCaster 개수: {1}, SpinDirDown: {2}", i, reel->rayCasters.size(), Flag(reel->spinDirDown));
  }
  eng::Log::Info("<color=yellow>================</color>");
}

// Returns icon indexes and not mapped symbol IDs, in the order of the first reel's strip and
// without repeats. Strips {3, 1, 3, 2} and {2, 3} give {3, 2}. One missing reel or strip makes the
// result empty.
std::vector<int> SlotController::GetCommonSymbolIDs() const {
  std::vector<int> common;
  if (slotGroupsBeh.empty()) return common;
  const SlotGroupBehavior* first = slotGroupsBeh[0].TryGet();
  if (!first || !first->symbOrder) return common;
  for (int icon : *first->symbOrder) {
    if (std::find(common.begin(), common.end(), icon) != common.end()) continue;
    bool everywhere = true;
    for (const auto& ref : slotGroupsBeh) {
      const SlotGroupBehavior* reel = ref.TryGet();
      if (!reel || !reel->symbOrder ||
          std::find(reel->symbOrder->begin(), reel->symbOrder->end(), icon) == reel->symbOrder->end()) {
        everywhere = false;
        break;
      }
    }
    if (everywhere) common.push_back(icon);
  }
  return common;
}

bool SlotController::IsSymbolAvailableInAllReels(int symbolID) const {
  // Takes an icon index, as GetCommonSymbolIDs returns them, and not a mapped symbol ID. With no
  // reels at all an index within range gives true.
  if (symbolID < 0 || symbolID >= static_cast<int>(slotIcons.size())) return false;
  for (const auto& ref : slotGroupsBeh) {
    const SlotGroupBehavior* reel = ref.TryGet();
    if (!reel || !reel->symbOrder ||
        std::find(reel->symbOrder->begin(), reel->symbOrder->end(), symbolID) == reel->symbOrder->end())
      return false;
  }
  return true;
}

}  // namespace Kestrom
