/*
 * Turns the reel strips of a slot machine into a payout percent by evaluating every combination of
 * stop positions once. CalcWin drives the run: it builds the model from the controller and the
 * scene's lines, has CreateSlotWindows fill slotWindowsList, passes that list to the model and
 * moves the sorted results back into the members. CreateSlotWindows first cuts each strip into one
 * window per stop, then combines the stops through a combo counter. sgReelWindows links the two
 * steps, so its order must match the order of the controller's reels.
 */
#include "game/slot_tools/RTPCalc.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/slot/kestrom/LineBehavior.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot_tools/ComboCounterT.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>

namespace Kestrom {

// A limit of zero or less becomes 1. CalcWin calls this itself before it hands the limit to the
// model.
void RTPCalc::OnValidate() { maxLinesCount = std::max(1, maxLinesCount); }

void RTPCalc::Measure(const std::string& message, const std::function<void()>& measProc) {
  const auto start = std::chrono::steady_clock::now();
  if (measProc) measProc();
  // The last field is the count of milliseconds left over, padded to two digits: 3723045 ms is
  // logged as 01:02:03.45.
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  const long long ms = elapsed.count();
  eng::Log::Info(message + "- elapsed time: " +
                 fmt::format("{0:02}:{1:02}:{2:02}.{3:02}", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000));
}

void RTPCalc::CreateReelWindows(SlotGroupBehavior& slotGroup) {
  std::vector<ReelWindow> windows;
  // A reel without a strip counts as an empty one and gets no windows. The loop then never runs,
  // so the modulo below never divides by zero.
  const std::vector<int> strip = slotGroup.symbOrder ? *slotGroup.symbOrder : std::vector<int>{};
  const size_t n = strip.size(), rows = slotGroup.rayCasters.size();
  windows.reserve(n);
  for (size_t p = 0; p < n; ++p) {
    std::vector<int> ordering(rows);
    // The strip is a ring, so a window near its end continues at the start: strip 4, 7, 9 with two
    // rows gives 9, 4 at position 2.
    for (size_t k = 0; k < rows; ++k) ordering[k] = strip[(p + k) % n];
    windows.emplace_back(std::move(ordering), static_cast<int>(p));
  }
  // A reel that already has an entry gets its windows replaced in place, which keeps the index of
  // each reel unchanged.
  const auto it = std::find_if(sgReelWindows.begin(), sgReelWindows.end(),
                               [&](const auto& entry) { return entry.first == &slotGroup; });
  if (it != sgReelWindows.end())
    it->second = std::move(windows);
  else
    sgReelWindows.emplace_back(&slotGroup, std::move(windows));
}

void RTPCalc::CreateSlotWindows() {
  sgReelWindows.clear();
  slotWindowsList.clear();
  const SlotController* controller = GetComponent<SlotController>();
  if (!controller) throw std::logic_error("RTPCalc: no SlotController on " + GetGameObject().Name());
  int64_t count = controller->slotGroupsBeh.empty() ? 0 : 1;
  for (const auto& ref : controller->slotGroupsBeh) {
    SlotGroupBehavior* reel = ref.TryGet();
    if (!reel) throw std::logic_error("RTPCalc: a reel of " + GetGameObject().Name() + " is missing");
    CreateReelWindows(*reel);
    // The product is capped at one above the limit after each reel, so many long strips cannot
    // overflow it. A later empty reel still brings it to 0, which is why the limit is checked only
    // after the loop.
    count = std::min(count * static_cast<int64_t>(sgReelWindows.back().second.size()), TestSlot::kMaxWindows + 1);
  }
  if (count > TestSlot::kMaxWindows) {
    std::vector<size_t> sizes;
    for (const auto& [reel, windows] : sgReelWindows) sizes.push_back(windows.size());
    throw std::length_error(fmt::format("slot windows: strips of {0} positions make more than {1} windows",
                                        fmt::join(sizes, " x "), TestSlot::kMaxWindows));
  }

  std::vector<std::vector<int>> combos;
  Measure("slot windows creation time", [&] {
    // With no reels, or a reel without positions, there is no machine window. The counter's first
    // combination is stored before Next is called, so without this return one would be added
    // anyway.
    if (count == 0) return;
    combos.reserve(static_cast<size_t>(count));
    ComboCounterT counter(sgReelWindows);
    combos.push_back(counter.combo);
    while (counter.Next()) combos.push_back(counter.combo);
  });
  slotWindowsList.reserve(combos.size());
  for (const std::vector<int>& combo : combos) {
    std::vector<ReelWindow> window;
    window.reserve(combo.size());
    // combo[i] indexes the windows of reel i. These were built in strip order, so the index is
    // also the stop position.
    for (size_t i = 0; i < combo.size(); ++i) window.push_back(sgReelWindows[i].second[static_cast<size_t>(combo[i])]);
    slotWindowsList.push_back(std::move(window));
  }
  eng::Log::Info("slotWindows combinations count " + std::to_string(slotWindowsList.size()));
}

bool RTPCalc::CalcWin() {
  const SlotController* controller = GetComponent<SlotController>();
  if (!controller) throw std::logic_error("RTPCalc: no SlotController on " + GetGameObject().Name());
  OnValidate();
  lbs.clear();
  const std::vector<LineBehavior*> lines = TestSlot::SceneLines();
  for (LineBehavior* l : lines) lbs.emplace_back(l);
  TestSlot testSlot(*controller, lines, TestSlot::MachineJackPots(*controller), maxLinesCount);
  winSlotWindows.clear();
  winScatterSlotWindows.clear();
  winJPSlotWindows.clear();
  looseSlotWindows.clear();
  CreateSlotWindows();
  linesCount = testSlot.LinesCount();
  eng::Log::Info("lines count: " + std::to_string(linesCount));

  Measure("win calc time", [&] { testSlot.CalcWin(slotWindowsList); });
  // The lists are taken over before the failure check, so a failed evaluation still replaces them,
  // while calcResult and payoutPercent keep the values of the run before.
  winSlotWindows = std::move(testSlot.winSlotWindows);
  looseSlotWindows = std::move(testSlot.looseSlotWindows);
  winScatterSlotWindows = std::move(testSlot.winScatterSlotWindows);
  winJPSlotWindows = std::move(testSlot.winJPSlotWindows);
  if (testSlot.TException) return false;

  calcResult = testSlot.CalcResult;
  // With 10 lines, 1000 windows and 50 free spins, 9500 line bets are paid; at a line bet of 1, a
  // pay of 9025 gives 95 percent.
  const double paidSpins = static_cast<double>(linesCount) *
                           (static_cast<double>(slotWindowsList.size()) - static_cast<double>(calcResult.freeSpins));
  const double stake = lineBet * paidSpins;
  if (stake > 0) {
    payoutPercent = calcResult.pay / stake * 100;
  } else {
    payoutPercent = std::numeric_limits<double>::infinity();
    eng::Log::Warning("payout %: infinite (line bet {0}, lines {1}, windows {2}, free spins {3})", lineBet, linesCount,
                      slotWindowsList.size(), calcResult.freeSpins);
  }
  eng::Log::Info(
      fmt::format("calcs: {0} ; wins: {1} ;payout %: {2}", calcResult.calcsCount, calcResult.winsCount, payoutPercent));
  eng::Log::Info("freeSpins: " + std::to_string(calcResult.freeSpins));
  eng::Log::Info("winSlotWindows.Count " + std::to_string(winSlotWindows.size()));
  eng::Log::Info("looseSlotWindows.Count " + std::to_string(looseSlotWindows.size()));
  eng::Log::Info("winScatterSlotWindows.Count " + std::to_string(winScatterSlotWindows.size()));
  eng::Log::Info("winJPSlotWindows.Count " + std::to_string(winJPSlotWindows.size()));
  // Called last, so the callback finds the new lists and figures in place.
  if (RebuildAction) RebuildAction();
  return true;
}

}  // namespace Kestrom
