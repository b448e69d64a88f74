#pragma once
// An offline model of one slot machine: a snapshot of its reel strips, window rows, pay lines, pay
// table (with the wild variants of every row), scatter pays, wild and scatter settings and
// jackpots, on which the return-to-player tools compute payouts without moving the reels.
//
// - GetPayout: the analytic payout in percent of the line bet, from how often each icon stands on
//   each strip; scatters and jackpots are left out. With free spins that give back a spin or more
//   per spin the payout with free spins is infinite (and logged so).
// - CalcWin / CalcPartWin: the exact outcome of every given machine window, sorted into winning,
//   scatter-winning, jackpot-winning and losing windows with their pay (in line bets, multipliers
//   applied, at most the 32-bit maximum) and free spins. A failure is caught and kept in
//   TException; the lists then hold what was added before it.
//
// Rows: a reel shows strip index p + j in its row j (row 0 lowest), so the model lists each reel's
// window positions top row first and shows a window's revOrdering on them. Lines without scene
// lines are generated: every choice of one position per reel, the last reel varying fastest, the
// first maxLinesCount of them.
//
// One instance evaluates one range at a time (it holds the shown window); separate instances may
// run on separate threads.
#include "engine/core/Object.h"
#include "game/slot/kestrom/JackPot.h"
#include "game/slot/kestrom/PayLine.h"
#include "game/slot/kestrom/ScatterPay.h"
#include "game/slot/kestrom/SlotIcon.h"
#include "game/slot_tools/ReelWindow.h"
#include "game/slot_tools/SlotPosition.h"
#include "game/slot_tools/SlotWinPosition.h"
#include "game/slot_tools/WinDataCalc.h"

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Kestrom {

class SlotController;
class LineBehavior;
class RayCaster;

class TestSlot {
 public:
  // One window position of a reel: the real probe (to match scene lines) and the icon it shows in
  // the current window.
  struct TestRayCaster {
    eng::Ref<RayCaster> rayCaster;
    int ID = 0;
  };

  class TestReel {
   public:
    // Top row first.
    std::vector<TestRayCaster> testRayCasters;
    // A copy of the reel's strip, which the tuner may extend.
    std::vector<int> symbOrder;

    void AddSymbol(int slotIconID) { symbOrder.push_back(slotIconID); }
    void RemoveLastSymbol() {
      if (!symbOrder.empty()) symbOrder.pop_back();
    }
    // {"list":[...]} of the strip.
    std::string OrderToJsonString() const;
    // Per icon: its share of the strip; empty without icons (0 for every icon of an empty strip).
    std::vector<double> GetReelSymbHitPropabilities(const SlotIconArray* symSprites) const;
  };

  // A line: per reel, the index in that reel's testRayCasters of the position it passes.
  struct TestSlotLine {
    std::vector<int> testRayCasters;
  };

  struct TestJackPot {
    int jp_symbol_id = -1;
    int64_t startAmount = 0;
    JackPotIncType incType = JackPotIncType::Const;
    int64_t incValue = 1;
    int symbolsCount = 7;
    // Count of each icon in the current window.
    std::map<int, int> symbJPDict;
    bool HaveWin = false;

    // Counts every window position of every reel; wins with exactly symbolsCount of its icon (of
    // some icon when it is -1).
    void SearchWin(const std::vector<TestReel>& testReels);
  };

  struct TestWindata {
    int64_t freeSpins = 0;
    double pay = 0;
    int winsCount = 0;
    int calcsCount = 0;
  };

  // What one window pays, before the multipliers are put together.
  struct WindowWin {
    int64_t linePay = 0, lineFreeSpins = 0, lineMult = 1;
    int64_t scatterPay = 0, scatterFreeSpins = 0, scatterMult = 1;
  };

  // Windows above this many are refused by the enumeration.
  static constexpr int64_t kMaxWindows = 50'000'000;

  TestSlot(const SlotController& slotController, const std::vector<LineBehavior*>& lines,
           const std::vector<JackPot*>& jackPots, int maxLinesCount);
  TestSlot(const TestSlot&) = delete;
  TestSlot& operator=(const TestSlot&) = delete;

  // The lines of the machine's scene: every active, enabled LineBehavior, in hierarchy order.
  static std::vector<LineBehavior*> SceneLines();
  // The machine's jackpots: those under the controller's object that are active and enabled and
  // have a name, the first of each name, in hierarchy order.
  static std::vector<JackPot*> MachineJackPots(const SlotController& slotController);

  std::vector<TestReel> testReels;
  std::vector<TestSlotLine> testSlotLines;
  std::vector<PayLine> payTableFull;
  std::vector<ScatterPay> scatterPayTable;
  std::vector<bool> wildSubstitutet;
  bool useWild = false;
  int wildID = 0;
  bool useScatter = false;
  int scatterID = 0;
  std::vector<TestJackPot> testJackPots;
  bool useAnyJackPot = false;
  // Indices in testJackPots of the jackpots the current window wins.
  std::vector<size_t> jackPotWins;
  SlotIconArray slotIcons;
  // Per line (by index): its win in the current window.
  std::vector<std::optional<WinDataCalc>> lineWinsDict;
  // Indices of the lines that win in the current window.
  std::vector<size_t> winLines;
  std::optional<WinDataCalc> scatterWinCalc;
  std::vector<SlotWinPosition> winSlotWindows, winScatterSlotWindows, winJPSlotWindows;
  std::vector<SlotPosition> looseSlotWindows;
  TestWindata CalcResult;
  int Calcs = 0;
  std::exception_ptr TException;
  int maxLinesCount = 1;

  int LinesCount() const { return static_cast<int>(testSlotLines.size()); }

  // ---- Analytic payout
  void GetPayout(double& sumPayOut, double& sumPayoutFreeSpins) const;
  double GetProbability(const PayLine& pl) const;
  double GetPayOutProb(const PayLine& pl) const { return GetProbability(pl) * 100 * pl.pay; }

  // ---- Windows
  void CalcWin(const std::vector<std::vector<ReelWindow>>& slotWindowsList);
  void CalcPartWin(const std::vector<std::vector<ReelWindow>>& slotWindowsList, int startIndex, int endIndex);
  void SetSlotWindow(const std::vector<ReelWindow>& slotWindow);
  void SearchWin();
  WindowWin CalcSlotWindowWin(const std::vector<ReelWindow>& slotWindow);
  // The first row of the full pay table that the line wins with, kept for the line.
  void FindLineWin(size_t lineIndex);
  std::optional<WinDataCalc> GetPayLineWin(const TestSlotLine& line, const PayLine& row) const;

 private:
  void CreateAllPossibleTestLines();
  // Every choice of one position per reel, numbered from 1 (0 on a reel without positions).
  std::vector<std::vector<int>> CreateRCCombos() const;
  void CreateFullPaytable(const SlotController& slotController);
  void CreateScatterPaytable(const SlotController& slotController);
  bool WildStandsFor(int icon) const;
  double Probability(const PayLine& pl, const std::vector<std::vector<double>>& p) const;
  std::vector<std::vector<double>> HitProbabilities() const;
};

}  // namespace Kestrom
