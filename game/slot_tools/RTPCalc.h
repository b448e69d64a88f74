#pragma once
// The return-to-player window calculator, a tool component beside a slot machine's controller:
// CalcWin builds the payout model of the machine, enumerates every machine window (one strip
// position per reel, the last reel varying fastest), evaluates them and keeps them sorted into
// winning, scatter-winning, jackpot-winning and losing windows, logs the figures and calls
// RebuildAction. It also carries the four window files that the adjuster (RTPAdj) reads when it
// starts.
//
// Every window is held in memory at once: a machine of more than TestSlot::kMaxWindows windows is
// refused with std::length_error naming the count. When the model's evaluation fails, CalcWin
// logs no figures, calls nothing and returns false.
//
// Payout percent = pay / (lineBet x lines x (windows - free spins)) x 100: the awarded free spins
// are spins that cost nothing; with no paid spin left it is infinite (and logged so).
#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/slot_tools/ReelWindow.h"
#include "game/slot_tools/SlotPosition.h"
#include "game/slot_tools/SlotWinPosition.h"
#include "game/slot_tools/TestSlot.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kestrom {

class SlotGroupBehavior;
class LineBehavior;

class RTPCalc : public eng::Component {
 public:
  // ---- Settings
  std::shared_ptr<const eng::TextAsset> loosesFile, winsFile, winsJPFile, winsScatterFile;
  std::function<void()> RebuildAction;
  int maxLinesCount = 1;
  double lineBet = 1;

  // ---- Working state
  ReelWindowMap sgReelWindows;
  std::vector<std::vector<ReelWindow>> slotWindowsList;
  std::vector<SlotWinPosition> winSlotWindows, winScatterSlotWindows, winJPSlotWindows;
  std::vector<SlotPosition> looseSlotWindows;
  std::vector<eng::Ref<LineBehavior>> lbs;
  // Figures of the last CalcWin.
  TestSlot::TestWindata calcResult;
  int linesCount = 0;
  double payoutPercent = 0;

  // Returns whether the figures were computed. Throws std::length_error for too many windows.
  bool CalcWin();
  void CreateSlotWindows();
  void CreateReelWindows(SlotGroupBehavior& slotGroup);
  // Runs measProc and logs message + "- elapsed time: " + hh:mm:ss.ms of the run.
  static void Measure(const std::string& message, const std::function<void()>& measProc);
  // The settings check: maxLinesCount at least 1.
  void OnValidate();
};

}  // namespace Kestrom
