/*
 * Reads spin results from the lines, the jackpots and the scatter win, and turns them into totals
 * and a timed display. WinSymbolShow stores the flashing mode and starts the continuous show: one
 * pass with the caller's callbacks, then silent laps. Each pass is a fresh onceTS sequence, while
 * contTS drives the laps by starting a new pass each time. InitCalc has to run first, since it
 * copies in the controls and scatter settings used here. Sequence steps hold checked references,
 * because lines, symbols or this component can disappear while a show is running.
 */
#include "game/slot/kestrom/WinController.h"

#include "game/slot/kestrom/JackPot.h"
#include "game/slot/kestrom/LineBehavior.h"
#include "game/slot/kestrom/LinesController.h"
#include "game/slot/kestrom/ParallelTween.h"
#include "game/slot/kestrom/SlotControls.h"
#include "game/slot/kestrom/SlotSymbol.h"
#include "game/slot/kestrom/TweenExt.h"

#include <algorithm>
#include <utility>

namespace Kestrom {

// These are copies, so later changes on the controller are not seen until this runs again. Without
// a controller the other fields keep their values.
void WinController::InitCalc() {
  slot = GetComponent<SlotController>();
  SlotController* s = slot.TryGet();
  if (!s) return;
  controls = s->controls;
  payTable = s->payTableFull;
  slotGroupsBeh = s->slotGroupsBeh;
  scatter_id = s->scatter_id;
  useScatter = s->useScatter;
  particlesPrefab = s->particlesStars;
  topJumpTarget = s->topJumpTarget;
  bottomJumpTarget = s->bottomJumpTarget;
  scatterPayTable = s->scatterPayTable;
}

void WinController::OnValidate() { lineWinShowTime = std::max(lineWinShowTime, 1.0f); }

// Skips empty references and gives an empty list without a lines controller. The raw pointers are
// for immediate use; code that waits wraps them in a Ref again.
std::vector<LineBehavior*> WinController::Lines() const {
  std::vector<LineBehavior*> out;
  if (const LinesController* lc = linesController.TryGet())
    for (const auto& ref : lc->Lines)
      if (LineBehavior* line = ref.TryGet()) out.push_back(line);
  return out;
}

std::vector<JackPot*> WinController::JackPots() const {
  std::vector<JackPot*> out;
  if (const SlotControls* c = controls.TryGet())
    for (const auto& ref : c->jackPots)
      if (JackPot* jp = ref.TryGet()) out.push_back(jp);
  return out;
}

// ---------------------------------------------------------------- the result

bool WinController::HasAnyWinn(bool& /*hasLineWin*/, bool& /*hasScatterWin*/,
                               std::vector<eng::Ref<JackPot>>& /*jackPotWin*/) {
  return false;
}

// Not a plain query: it runs the search on each jackpot before asking whether it won.
std::vector<eng::Ref<JackPot>> WinController::GetJackPotWin() {
  std::vector<eng::Ref<JackPot>> won;
  for (JackPot* jp : JackPots()) {
    jp->SearchWin();
    if (jp->HaveWin()) won.emplace_back(jp);
  }
  return won;
}

// Line pay only, before any multiplier: lines paying 50 and 20 give 70. The win is read without a
// null check, so IsWinningLine must imply that a win is set.
int WinController::GetLineWinCoins() const {
  int sum = 0;
  for (const LineBehavior* line : Lines())
    if (line->IsWinningLine()) sum += line->win->Pay();
  return sum;
}

std::vector<eng::Ref<LineBehavior>> WinController::GetWinLines() const {
  std::vector<eng::Ref<LineBehavior>> out;
  for (LineBehavior* line : Lines())
    if (line->IsWinningLine()) out.emplace_back(line);
  return out;
}

// Adds the spins of the scatter win to those of the winning lines; GetFreeSpinsMultiplier is not
// applied here.
int WinController::GetWinSpins() const {
  int sum = scatterWin ? scatterWin->FreeSpins() : 0;
  for (const LineBehavior* line : Lines())
    if (line->IsWinningLine()) sum += line->win->FreeSpins();
  return sum;
}

// Multipliers combine by product, and a value below 2 counts as 1 so that a 0 cannot wipe out the
// rest. Lines with 3 and 0 and a scatter with 2 give 3 * 1 * 2 = 6.
int WinController::GetPayMultiplier() const {
  auto counted = [](int m) { return m < 2 ? 1 : m; };
  int product = 1;
  for (const LineBehavior* line : Lines())
    if (line->IsWinningLine()) product *= counted(line->win->PayMult());
  if (scatterWin) product *= counted(scatterWin->PayMult());
  return product;
}

int WinController::GetFreeSpinsMultiplier() const {
  int product = 1;
  for (const LineBehavior* line : Lines())
    if (line->IsWinningLine()) {
      const int m = line->win->FreeSpinsMult();
      product *= (m == 0 || m == 1) ? 1 : m;
    }
  if (scatterWin) product *= scatterWin->FreeSpinsMult() < 2 ? 1 : scatterWin->FreeSpinsMult();
  return product;
}

// Raises the events of winning lines only; a scatter win's event is not raised here.
void WinController::StartLineEvents() {
  for (const LineBehavior* line : Lines())
    if (line->IsWinningLine() && line->win->WinEvent()) line->win->WinEvent()->Invoke();
}

// ---------------------------------------------------------------- display

void WinController::WinEffectsShow(bool /*flashingLines*/, bool showSymbolParticles) {
  HideAllLines();
  for (LineBehavior* line : Lines()) line->ShowWinSymbolsParticles(showSymbolParticles);
  if (useScatter) {
    const SlotController* s = slot.TryGet();
    eng::GameObject* particles = s ? s->particlesStars.TryGet() : nullptr;
    for (const auto& ref : scatterWinSymbols)
      if (SlotSymbol* symbol = ref.TryGet()) symbol->ShowParticles(showSymbolParticles, particles);
  }
  for (JackPot* jp : JackPots()) jp->ShowWinSymbolsParticles(showSymbolParticles);
}

// Stops the running pass and the laps, then clears the effects on lines, scatter symbols and
// jackpots. The results stay, so the same win can be shown again.
void WinController::WinShowCancel() {
  if (onceTS) onceTS->Break();
  if (contTS) contTS->Break();
  for (LineBehavior* line : Lines()) line->LineWinCancel();
  if (useScatter)
    for (const auto& ref : scatterWinSymbols)
      if (SlotSymbol* symbol = ref.TryGet()) symbol->DestroyWinObject();
  for (JackPot* jp : JackPots()) jp->WinSymbolsPlayCancel();
}

// Forgets the results. Call WinShowCancel first when a show is running: it finds the scatter win
// objects through scatterWinSymbols, which is emptied here.
void WinController::ResetWin() {
  for (LineBehavior* line : Lines()) line->ResetLineWinning();
  scatterWinSymbols.clear();
  for (JackPot* jp : JackPots()) jp->ResetWin();
  scatterWin.reset();
}

void WinController::HideAllLines() {
  if (LinesController* lc = linesController.TryGet()) lc->HideAllLines();
}

void WinController::WinSymbolShow(WinLineFlashing flashLine, LineWinCallBack lineWinCallBack,
                                  std::function<void()> scatterWinCallBack, std::function<void()> jackPotWinCallBack,
                                  std::function<void()> completeCallBack) {
  // Stored in a field because the later laps read it again when they build their passes.
  winLineFlashing = flashLine;
  WinSymbolShowContinuous(std::move(lineWinCallBack), std::move(scatterWinCallBack), std::move(jackPotWinCallBack),
                          std::move(completeCallBack));
}

void WinController::WinSymbolShowContinuous(LineWinCallBack lineWinCallBack, std::function<void()> scatterWinCallBack,
                                            std::function<void()> jackPotWinCallBack,
                                            std::function<void()> completeCallBack) {
  if (contTS) contTS->Break();
  // Only prepared here; it starts cycling once the first pass has completed.
  contTS = std::make_unique<TweenSeq>();
  eng::Ref<WinController> self(this);
  contTS->Add([self](std::function<void()> next) {
    WinController* w = self.TryGet();
    if (!w) return;
    // Clears what the previous pass left on the symbols before the new lap shows it again.
    for (LineBehavior* line : w->Lines()) line->LineWinCancel();
    if (w->useScatter)
      for (const auto& ref : w->scatterWinSymbols)
        if (SlotSymbol* symbol = ref.TryGet()) symbol->DestroyWinObject();
    for (JackPot* jp : w->JackPots()) jp->WinCancel();
    // A pass that ends within the call has shown nothing, and laps of nothing would repeat
    // forever within this call: the repetition stops there.
    auto inCall = std::make_shared<bool>(true);
    // The flags live on the heap because the completion callback can run after this function has
    // returned, when references to locals would dangle.
    auto endedInCall = std::make_shared<bool>(false);
    // No callbacks are passed on, so the caller hears about each win in the first pass only.
    w->WinSymbolShowOnce(nullptr, nullptr, nullptr, [inCall, endedInCall, next] {
      if (*inCall) {
        *endedInCall = true;
        return;
      }
      // The pass took time to play, so ending this step lets the cycle begin the next lap.
      next();
    });
    *inCall = false;
    if (*endedInCall)
      if (WinController* still = self.TryGet(); still && still->contTS) still->contTS->Break();
  });

  auto firstInCall = std::make_shared<bool>(true);
  auto firstEndedInCall = std::make_shared<bool>(false);
  WinSymbolShowOnce(std::move(lineWinCallBack), std::move(scatterWinCallBack), std::move(jackPotWinCallBack),
                    [self, firstInCall, firstEndedInCall, completeCallBack = std::move(completeCallBack)] {
                      if (completeCallBack) completeCallBack();
                      // Still set when the pass completed before WinSymbolShowOnce returned; the
                      // laps are then never started. The caller's completion callback has run in
                      // either case.
                      if (*firstInCall) {
                        *firstEndedInCall = true;
                        return;
                      }
                      if (WinController* w = self.TryGet(); w && w->contTS) w->contTS->StartCycle();
                    });
  *firstInCall = false;
  // A first pass that ended at once had nothing to show: there is nothing to repeat.
}

// The order at the end matters: flashing is switched off, the caller gets the win, and only then
// does next let the sequence move on. That last part happens even if the line has gone meanwhile.
void WinController::PlayLine(LineBehavior& line, bool flashing, const LineWinCallBack& lineWinCallBack,
                             std::function<void()> next) {
  if (flashing) {
    line.LineFlashing(true);
    line.SetLineVisible(true);
  }
  eng::Ref<LineBehavior> ref(&line);
  // The lambda takes its own copy of lineWinCallBack, since the caller's reference may no longer
  // be valid when the line finishes.
  line.LineWinPlay(winTag, lineWinShowTime,
                   [ref, flashing, lineWinCallBack, next = std::move(next)](const WinData* win) {
                     if (flashing)
                       if (LineBehavior* l = ref.TryGet()) {
                         l->LineFlashing(false);
                         l->SetLineVisible(false);
                       }
                     if (lineWinCallBack) lineWinCallBack(win);
                     next();
                   });
}

// Builds one pass in a fixed order: lines, jackpots one after another, the jackpot callback,
// scatter symbols, completion. Each step must call next, or the steps after it do not run.
void WinController::WinSymbolShowOnce(LineWinCallBack lineWinCallBack, std::function<void()> scatterWinCallBack,
                                      std::function<void()> jackPotWinCallBack,
                                      std::function<void()> completeCallBack) {
  if (onceTS) onceTS->Break();
  onceTS = std::make_unique<TweenSeq>();
  // The field is public and may have changed since OnValidate, so the limit is applied again: 0.2
  // becomes 1.
  lineWinShowTime = std::max(lineWinShowTime, 1.0f);
  eng::Ref<WinController> self(this);

  std::vector<eng::Ref<LineBehavior>> winLines = GetWinLines();
  if (winLineFlashing == WinLineFlashing::Sequenced) {
    // One step per line, so each line waits for the one before. With three lines at 5 seconds
    // each, this part lasts about 15 seconds.
    for (const auto& lineRef : winLines)
      onceTS->Add([self, lineRef, lineWinCallBack](std::function<void()> next) {
        WinController* w = self.TryGet();
        LineBehavior* line = lineRef.TryGet();
        if (!w || !line) {
          // A line that has gone is skipped rather than holding up the rest of the pass.
          next();
          return;
        }
        w->PlayLine(*line, true, lineWinCallBack, std::move(next));
      });
  } else {
    const bool flashing = winLineFlashing == WinLineFlashing::All;
    // All lines share a single step, which ends when the group has finished; they flash only in
    // the All mode.
    onceTS->Add([self, winLines, flashing, lineWinCallBack](std::function<void()> next) {
      ParallelTween group;
      for (const auto& lineRef : winLines)
        group.Add([self, lineRef, flashing, lineWinCallBack](std::function<void()> done) {
          WinController* w = self.TryGet();
          LineBehavior* line = lineRef.TryGet();
          if (!w || !line) {
            done();
            return;
          }
          w->PlayLine(*line, flashing, lineWinCallBack, std::move(done));
        });
      group.Start(std::move(next));
    });
  }

  for (JackPot* jp : JackPots()) {
    eng::Ref<JackPot> jpRef(jp);
    onceTS->Add([self, jpRef](std::function<void()> next) {
      WinController* w = self.TryGet();
      JackPot* j = jpRef.TryGet();
      if (!w || !j) {
        next();
        return;
      }
      j->WinSymbolsPlay(w->winTag, w->lineWinShowTime, std::move(next));
    });
  }

  // Runs after the last jackpot, and also when there are no jackpots at all.
  onceTS->Add([jackPotWinCallBack = std::move(jackPotWinCallBack)](std::function<void()> next) {
    if (jackPotWinCallBack) jackPotWinCallBack();
    next();
  });

  // Decided while the pass is being built: without scatter symbols there is no step, so
  // scatterWinCallBack is not called.
  if (useScatter && !scatterWinSymbols.empty()) {
    onceTS->Add([self, scatterWinCallBack = std::move(scatterWinCallBack)](std::function<void()> next) {
      WinController* w = self.TryGet();
      if (!w) return;
      ParallelTween group;
      for (const auto& ref : w->scatterWinSymbols) {
        eng::Ref<SlotSymbol> symbolRef = ref;
        group.Add([self, symbolRef](std::function<void()> done) {
          WinController* wc = self.TryGet();
          SlotSymbol* symbol = symbolRef.TryGet();
          if (!wc || !symbol) {
            done();
            return;
          }
          symbol->ShowWinPrefab(wc->winTag);
          // Showing the prefab gives no end signal here, so a delay of lineWinShowTime ends this
          // symbol's part. The symbols run side by side, so the step lasts that time once, not
          // once per symbol.
          TweenExt::DelayAction(&symbol->GetGameObject(), wc->lineWinShowTime, std::move(done));
        });
      }
      group.Start([scatterWinCallBack, next = std::move(next)] {
        if (scatterWinCallBack) scatterWinCallBack();
        next();
      });
    });
  }

  onceTS->Add([completeCallBack = std::move(completeCallBack)](std::function<void()> next) {
    if (completeCallBack) completeCallBack();
    next();
  });
  onceTS->Start();
}

}  // namespace Kestrom
