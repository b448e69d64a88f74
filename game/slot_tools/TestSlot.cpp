/*
 * Models a slot machine without its scene behaviour and works out its return in two ways. The
 * constructor copies reels, lines, pay tables and jackpots from the controller. GetPayout then
 * derives the return from symbol frequencies, while CalcWin and CalcPartWin play through listed
 * windows: each window is put on the reels, searched for wins, and sorted into the winning or
 * losing lists. The reels, winLines, scatterWinCalc and jackPotWins are overwritten for each
 * window, so one object can evaluate only one window at a time.
 */
#include "game/slot_tools/TestSlot.h"

#include "engine/core/DescribeException.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/slot/kestrom/LineBehavior.h"
#include "game/slot/kestrom/ListWrapper.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>

namespace Kestrom {
namespace {

// An icon outside the table has probability 0. This also covers negative pay-line entries, which
// are then harmless in the products of Probability.
double Hit(const std::vector<double>& p, int icon) {
  return icon >= 0 && icon < static_cast<int>(p.size()) ? p[static_cast<size_t>(icon)] : 0.0;
}

constexpr int64_t kMaxPay = std::numeric_limits<int>::max();

// Narrows a 64-bit amount to the int that the window records hold. A pay of 3000000000 is kept as
// 2147483647 and logged with the window's positions; an amount below the int range is raised to
// its lowest value without a message.
int ClampPay(int64_t pay, const char* what, const std::vector<ReelWindow>& window) {
  if (pay <= kMaxPay) return static_cast<int>(std::max<int64_t>(pay, std::numeric_limits<int>::min()));
  std::vector<int> rP;
  for (const ReelWindow& w : window) rP.push_back(w.position);
  eng::Log::Warning("[TestSlot] {0} of window [{1}] is {2}; kept as {3}", what, fmt::join(rP, ", "), pay, kMaxPay);
  return static_cast<int>(kMaxPay);
}

// a x b with the result held at the 64-bit limits.
int64_t Times(int64_t a, int64_t b) {
  int64_t r = 0;
  // A product can only overflow when neither factor is 0, so the two signs alone tell which limit
  // was passed.
  if (__builtin_mul_overflow(a, b, &r))
    return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return r;
}

}  // namespace

// ---------------------------------------------------------------- reels and jackpots

std::string TestSlot::TestReel::OrderToJsonString() const { return ListWrapperStruct<int>(symbOrder).ToJson(); }

// Gives each icon its share of the reel strip: an icon on 4 of 20 stops gets 0.2. Ids outside the
// icon list are not counted but still lengthen the strip, so the shares can add up to less than 1.
// An empty strip gives zeros, which avoids a division by 0.
std::vector<double> TestSlot::TestReel::GetReelSymbHitPropabilities(const SlotIconArray* symSprites) const {
  std::vector<double> out;
  if (!symSprites || symSprites->empty()) return out;
  out.assign(symSprites->size(), 0.0);
  if (symbOrder.empty()) return out;
  for (int icon : symbOrder)
    if (icon >= 0 && icon < static_cast<int>(out.size())) out[static_cast<size_t>(icon)] += 1;
  for (double& p : out) p /= static_cast<double>(symbOrder.size());
  return out;
}

// Counts each symbol over all visible positions, whatever line they are on. The count must equal
// symbolsCount exactly: with 3 required, 4 shown is no win.
void TestSlot::TestJackPot::SearchWin(const std::vector<TestReel>& testReels) {
  symbJPDict.clear();
  for (const TestReel& reel : testReels)
    for (const TestRayCaster& rc : reel.testRayCasters) ++symbJPDict[rc.ID];
  HaveWin = false;
  // An id of -1 lets any symbol win the jackpot; otherwise only the count of the given symbol
  // matters.
  if (jp_symbol_id == -1) {
    for (const auto& [icon, count] : symbJPDict)
      if (count == symbolsCount) HaveWin = true;
  } else if (auto it = symbJPDict.find(jp_symbol_id); it != symbJPDict.end()) {
    HaveWin = it->second == symbolsCount;
  }
}

// ---------------------------------------------------------------- building the model

TestSlot::TestSlot(const SlotController& slotController, const std::vector<LineBehavior*>& lines,
                   const std::vector<JackPot*>& jackPots, int maxLinesCount_)
    : maxLinesCount(std::max(1, maxLinesCount_)) {
  slotIcons = slotController.slotIcons;
  for (const auto& ref : slotController.slotGroupsBeh) {
    TestReel reel;
    if (const SlotGroupBehavior* sgb = ref.TryGet()) {
      if (sgb->symbOrder) reel.symbOrder = *sgb->symbOrder;
      // The ray casters are taken in reverse, so index 0 is the group's last one. Line positions
      // and the symbols set by SetSlotWindow use this reversed index, and all three have to agree.
      for (auto it = sgb->rayCasters.rbegin(); it != sgb->rayCasters.rend(); ++it)
        reel.testRayCasters.push_back(TestRayCaster{*it, 0});
    }
    // A missing group still adds an empty reel, which keeps reel indexes the same as in the
    // controller.
    testReels.push_back(std::move(reel));
  }
  useWild = slotController.useWild;
  wildID = slotController.wild_id;
  useScatter = slotController.useScatter;
  scatterID = slotController.scatter_id;

  for (const JackPot* jp : jackPots) {
    if (!jp) continue;
    TestJackPot t;
    t.jp_symbol_id = jp->jp_symbol_id;
    t.startAmount = jp->startAmount;
    t.incType = jp->incType;
    t.incValue = jp->incValue;
    t.symbolsCount = jp->symbolsCount;
    testJackPots.push_back(std::move(t));
  }
  useAnyJackPot = !testJackPots.empty();

  std::vector<const LineBehavior*> sceneLines;
  for (const LineBehavior* l : lines)
    if (l) sceneLines.push_back(l);
  // Lines from the scene take precedence; combinations are generated only when there are none.
  if (!sceneLines.empty()) {
    for (size_t n = 0; n < sceneLines.size(); ++n) {
      TestSlotLine line;
      for (size_t r = 0; r < testReels.size(); ++r) {
        const RayCaster* wanted =
            r < sceneLines[n]->rayCasters.size() ? sceneLines[n]->rayCasters[r].TryGet() : nullptr;
        const auto& rcs = testReels[r].testRayCasters;
        // Positions are matched by the identity of the ray caster. A line that is too short or has
        // an empty entry gives a null here, matches nothing and ends in the exception below.
        const auto it = std::find_if(rcs.begin(), rcs.end(), [wanted](const TestRayCaster& rc) {
          return wanted && rc.rayCaster.TryGet() == wanted;
        });
        if (it == rcs.end())
          throw std::invalid_argument(fmt::format("line {0} ({1}) passes no window position of reel {2}", n,
                                                  sceneLines[n]->GetGameObject().Name(), r));
        line.testRayCasters.push_back(static_cast<int>(it - rcs.begin()));
      }
      testSlotLines.push_back(std::move(line));
    }
  } else {
    CreateAllPossibleTestLines();
  }
  // Sized only after the lines are final, since FindLineWin indexes it by line number.
  lineWinsDict.assign(testSlotLines.size(), std::nullopt);

  CreateFullPaytable(slotController);
  CreateScatterPaytable(slotController);
  for (const auto& icon : slotIcons) wildSubstitutet.push_back(icon && icon->useWildSubstitute);
}

std::vector<LineBehavior*> TestSlot::SceneLines() {
  std::vector<LineBehavior*> out;
  for (LineBehavior* l : eng::GameObject::FindObjectsOfType<LineBehavior>())
    if (l->IsActiveAndEnabled()) out.push_back(l);
  return out;
}

std::vector<JackPot*> TestSlot::MachineJackPots(const SlotController& slotController) {
  std::vector<JackPot*> out;
  std::set<std::string> names;
  // The order of the tests matters: a name is recorded only for an active, named jackpot, so an
  // inactive one does not block a later one with the same name. Of several active ones the first
  // is kept.
  for (JackPot* jp : slotController.GetGameObject().GetComponentsInChildren<JackPot>())
    if (jp->IsActiveAndEnabled() && !jp->jpName.empty() && names.insert(jp->jpName).second) out.push_back(jp);
  return out;
}

// Lists position choices like a counter whose last reel turns fastest. Two reels of 3 positions
// give 1,1 then 1,2 then 1,3 then 2,1 and so on. Choices count from 1, and 0 stands for a reel
// without positions.
std::vector<std::vector<int>> TestSlot::CreateRCCombos() const {
  std::vector<int> sizes;
  for (const TestReel& r : testReels) sizes.push_back(static_cast<int>(r.testRayCasters.size()));
  std::vector<int> choice(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) choice[i] = sizes[i] > 0 ? 1 : 0;
  std::vector<std::vector<int>> combos;
  if (sizes.empty()) return combos;
  while (true) {
    combos.push_back(choice);
    // Tested after adding, so there is at least one combination; the constructor keeps the limit
    // at 1 or more.
    if (static_cast<int>(combos.size()) >= maxLinesCount) return combos;
    size_t i = choice.size();
    // Walks back to the last reel that can still advance. When none can, the unsigned index wraps
    // round to its largest value, which the next test takes as the end.
    while (i-- > 0 && choice[i] >= sizes[i]) {
    }
    if (i == static_cast<size_t>(-1)) return combos;
    ++choice[i];
    for (size_t k = i + 1; k < choice.size(); ++k) choice[k] = sizes[k] > 0 ? 1 : 0;
  }
}

void TestSlot::CreateAllPossibleTestLines() {
  for (const std::vector<int>& choice : CreateRCCombos()) {
    TestSlotLine line;
    // Changes the 1-based choice to an index. An empty reel's 0 becomes -1, which GetPayLineWin
    // reads as no symbol.
    for (int c : choice) line.testRayCasters.push_back(c - 1);
    testSlotLines.push_back(std::move(line));
  }
}

// Puts each row ahead of its own wild variants. The order decides results, because FindLineWin
// stops at the first row that matches.
void TestSlot::CreateFullPaytable(const SlotController& slotController) {
  payTableFull.clear();
  for (const PayLine& row : slotController.payTable) {
    payTableFull.push_back(row);
    if (slotController.useWild) {
      PayLine copy = row;
      for (PayLine& v : copy.GetWildLines(&slotController)) payTableFull.push_back(std::move(v));
    }
  }
}

void TestSlot::CreateScatterPaytable(const SlotController& slotController) {
  scatterPayTable.clear();
  for (const ScatterPay& s : slotController.scatterPayTable) {
    ScatterPay copy;
    copy.scattersCount = s.scattersCount;
    copy.pay = s.pay;
    copy.freeSpins = s.freeSpins;
    copy.payMult = s.payMult;
    copy.freeSpinsMult = s.freeSpinsMult;
    scatterPayTable.push_back(copy);
  }
}

// True when a wild may replace this icon; a negative or unknown icon gives false, so callers can
// pass a row's first entry unchecked.
bool TestSlot::WildStandsFor(int icon) const {
  return useWild && icon >= 0 && icon < static_cast<int>(wildSubstitutet.size()) &&
         wildSubstitutet[static_cast<size_t>(icon)];
}

// ---------------------------------------------------------------- analytic payout

std::vector<std::vector<double>> TestSlot::HitProbabilities() const {
  std::vector<std::vector<double>> p;
  p.reserve(testReels.size());
  for (const TestReel& r : testReels) p.push_back(r.GetReelSymbHitPropabilities(&slotIcons));
  return p;
}

// Chance that a line shows this row, taking the reels as independent: the shares of the required
// symbols are multiplied. The first negative entry after the opening reel marks where the run
// ends, and later negative entries accept anything.
double TestSlot::Probability(const PayLine& pl, const std::vector<std::vector<double>>& p) const {
  const size_t reels = testReels.size();
  if (reels == 0 || pl.line.size() < reels) return 0;
  const int first = pl.line[0];
  double result = first < 0 ? 1.0 : Hit(p[0], first);
  const bool substituted = WildStandsFor(first);
  bool negativeSeen = false;
  for (size_t r = 1; r < reels; ++r) {
    const int entry = pl.line[r];
    if (entry >= 0) {
      result *= Hit(p[r], entry);
    } else if (!negativeSeen) {
      negativeSeen = true;
      if (!substituted)
        result *= 1 - Hit(p[r], first);
      else if (first != wildID)
        result *= 1 - Hit(p[r], first) - Hit(p[r], wildID);
    }
  }
  return result;
}

double TestSlot::GetProbability(const PayLine& pl) const { return Probability(pl, HitProbabilities()); }

void TestSlot::GetPayout(double& sumPayOut, double& sumPayoutFreeSpins) const {
  const auto p = HitProbabilities();
  sumPayOut = 0;
  double freeSpinsPerLine = 0;
  for (const PayLine& row : payTableFull) {
    const double probability = Probability(row, p);
    sumPayOut += probability * 100 * row.pay;
    if (row.freeSpins > 0) freeSpinsPerLine += probability * row.freeSpins;
  }
  // Free spins can win further free spins, so the pay is divided by what remains of 1, the sum of
  // that series. With 0.01 free spins per line and 20 lines, 0.8 remains, and a pay of 90 becomes
  // 112.5.
  const double rest = 1 - freeSpinsPerLine * LinesCount();
  if (rest > 0) {
    sumPayoutFreeSpins = sumPayOut / rest;
  } else {
    // Free spins that bring back a spin or more per spin would pay without end.
    sumPayoutFreeSpins = std::numeric_limits<double>::infinity();
    eng::Log::Warning("[TestSlot] sumPayoutFreeSpins: infinite (free spins per spin: {0})",
                      freeSpinsPerLine * LinesCount());
  }
}

// ---------------------------------------------------------------- windows

void TestSlot::SetSlotWindow(const std::vector<ReelWindow>& slotWindow) {
  for (size_t r = 0; r < testReels.size() && r < slotWindow.size(); ++r) {
    auto& rcs = testReels[r].testRayCasters;
    const auto& rev = slotWindow[r].revOrdering;
    // Positions the window has no symbol for get -1, so nothing is left over from the previous
    // window.
    for (size_t k = 0; k < rcs.size(); ++k) rcs[k].ID = k < rev.size() ? rev[k] : -1;
  }
}

// Tests one row against the symbols a line shows. Entries from 0 up must match exactly; wilds
// count here only through the extra rows that CreateFullPaytable added. The returned count is the
// number of such entries.
std::optional<WinDataCalc> TestSlot::GetPayLineWin(const TestSlotLine& line, const PayLine& row) const {
  const size_t reels = testReels.size();
  if (row.line.size() < reels || line.testRayCasters.size() < reels) return std::nullopt;
  const int first = row.line[0];
  const bool substituted = WildStandsFor(first);
  int count = 0;
  bool negativeSeen = false;
  for (size_t i = 0; i < reels; ++i) {
    const int k = line.testRayCasters[i];
    const auto& rcs = testReels[i].testRayCasters;
    const int shown = k >= 0 && k < static_cast<int>(rcs.size()) ? rcs[static_cast<size_t>(k)].ID : -1;
    const int entry = row.line[i];
    if (entry >= 0) {
      if (shown != entry) return std::nullopt;
      ++count;
    } else if (!negativeSeen) {
      negativeSeen = true;
      // The run has to end here: if the symbol, or a wild that may replace it, is shown, the run
      // is longer and belongs to another row.
      if (shown == first || (substituted && shown == wildID)) return std::nullopt;
    }
  }
  return WinDataCalc(count, row.freeSpins, row.pay, row.payMult);
}

// Keeps only the first matching row, so a line pays at most once per window. The old result is
// cleared first because most of the model survives from window to window.
void TestSlot::FindLineWin(size_t lineIndex) {
  lineWinsDict[lineIndex].reset();
  for (const PayLine& row : payTableFull) {
    if (auto win = GetPayLineWin(testSlotLines[lineIndex], row)) {
      lineWinsDict[lineIndex] = *win;
      winLines.push_back(lineIndex);
      return;
    }
  }
}

// Appends to winLines without clearing it; CalcSlotWindowWin does that beforehand.
void TestSlot::SearchWin() {
  for (size_t i = 0; i < testSlotLines.size(); ++i) FindLineWin(i);

  scatterWinCalc.reset();
  if (useScatter) {
    int count = 0;
    for (const TestReel& reel : testReels)
      for (const TestRayCaster& rc : reel.testRayCasters)
        if (rc.ID == scatterID) ++count;
    // The count must match exactly, and if several rows share it the last one is used.
    for (const ScatterPay& s : scatterPayTable)
      if (s.scattersCount > 0 && s.scattersCount == count)
        scatterWinCalc = WinDataCalc(count, s.freeSpins, s.pay, s.payMult);
  }

  jackPotWins.clear();
  if (useAnyJackPot)
    for (size_t j = 0; j < testJackPots.size(); ++j) {
      testJackPots[j].SearchWin(testReels);
      if (testJackPots[j].HaveWin) jackPotWins.push_back(j);
    }
}

// The symbols have to be set before the search, and winLines emptied, or wins of the previous
// window would be added again.
TestSlot::WindowWin TestSlot::CalcSlotWindowWin(const std::vector<ReelWindow>& slotWindow) {
  SetSlotWindow(slotWindow);
  winLines.clear();
  SearchWin();
  WindowWin w;
  for (size_t i : winLines) {
    const WinDataCalc& win = *lineWinsDict[i];
    w.linePay += win.pay;
    w.lineFreeSpins += win.freeSpins;
    // A multiplier of 0 means none, so it is skipped instead of wiping out the pay. The
    // multipliers of several winning lines are multiplied together.
    if (win.payMult != 0) w.lineMult = Times(w.lineMult, win.payMult);
  }
  if (scatterWinCalc) {
    w.scatterPay = scatterWinCalc->pay;
    w.scatterFreeSpins = scatterWinCalc->freeSpins;
    w.scatterMult = scatterWinCalc->payMult == 0 ? 1 : scatterWinCalc->payMult;
  }
  return w;
}

void TestSlot::CalcWin(const std::vector<std::vector<ReelWindow>>& slotWindowsList) {
  CalcPartWin(slotWindowsList, 0, static_cast<int>(slotWindowsList.size()) - 1);
}

// Evaluates the windows from startIndex to endIndex, both included, after discarding the lists of
// an earlier run. Exceptions do not leave this method: they are kept in TException and logged, so
// callers have to look there before using CalcResult.
void TestSlot::CalcPartWin(const std::vector<std::vector<ReelWindow>>& slotWindowsList, int startIndex, int endIndex) {
  TException = nullptr;
  Calcs = 0;
  // An end past the list is cut back to the last window. An empty list gives -1, so the loop does
  // not run.
  const int end = std::min(endIndex, static_cast<int>(slotWindowsList.size()) - 1);
  winSlotWindows.clear();
  winScatterSlotWindows.clear();
  winJPSlotWindows.clear();
  looseSlotWindows.clear();
  try {
    if (startIndex < 0) throw std::out_of_range(fmt::format("start index {0} is below 0", startIndex));
    double sumPay = 0;
    int64_t sumFreeSpins = 0;
    int wins = 0;
    for (int i = startIndex; i <= end; ++i) {
      // Counted on entry, so a window that throws is included.
      ++Calcs;
      const std::vector<ReelWindow>& window = slotWindowsList[static_cast<size_t>(i)];
      const WindowWin w = CalcSlotWindowWin(window);
      // Both multipliers apply to the whole pay. With a line multiplier of 2, a scatter multiplier
      // of 3, line pay 15 and scatter pay 3, the total is 6 x 18 = 108.
      const int64_t totalPay = Times(Times(w.lineMult, w.scatterMult), w.linePay + w.scatterPay);
      const int64_t totalFreeSpins = w.lineFreeSpins + w.scatterFreeSpins;
      // A win is decided by a match and not by the amount, so a row that pays 0 still counts as
      // one.
      if (!winLines.empty() || scatterWinCalc || !jackPotWins.empty()) {
        const int pay = ClampPay(totalPay, "pay", window);
        const int freeSpins = ClampPay(totalFreeSpins, "free spins", window);
        winSlotWindows.emplace_back(window, pay, freeSpins);
        if (scatterWinCalc) winScatterSlotWindows.emplace_back(window, pay, freeSpins);
        ++wins;
        if (!jackPotWins.empty()) {
          int64_t jackPotPay = 0;
          // Jackpots pay their start amounts and are listed apart from the ordinary pay; the same
          // window is already in winSlotWindows without them.
          for (size_t j : jackPotWins) jackPotPay += testJackPots[j].startAmount;
          winJPSlotWindows.emplace_back(window, ClampPay(jackPotPay, "jackpot pay", window), 0);
        }
      } else {
        looseSlotWindows.emplace_back(window);
      }
      // The sums use the amounts before they are cut to int, so they can exceed the total of the
      // stored records.
      sumPay += static_cast<double>(totalPay);
      sumFreeSpins += totalFreeSpins;
    }
    CalcResult = TestWindata{sumFreeSpins, sumPay, wins, std::max(0, end - startIndex + 1)};
  } catch (...) {
    // CalcResult keeps its earlier value here, and the lists hold the windows finished before the
    // failure.
    TException = std::current_exception();
    eng::Log::Error("[TestSlot] window calculation failed: " + eng::DescribeException(TException));
  }
}

}  // namespace Kestrom
