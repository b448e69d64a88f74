#pragma once
// The machine's win side: answers the spin routine's questions about a spin's result (did it win,
// the coins, free spins and multipliers, the winning lines) and plays the win display: win lines,
// win objects on the winning symbols, scatter and jackpot symbols, once or repeating, with a
// callback for each kind of win.
//
// In this system the win search is switched off: SearchWinSymbols finds nothing and HasAnyWinn is
// false, so a spin's result reads as no win unless lines were given wins another way.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/slot/kestrom/PayLine.h"
#include "game/slot/kestrom/ScatterPay.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/TweenSeq.h"
#include "game/slot/kestrom/WinData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kestrom {

class JackPot;
class LineBehavior;
class LinesController;
class SlotControls;
class SlotGroupBehavior;

class WinController : public eng::Component {
 public:
  using LineWinCallBack = std::function<void(const WinData*)>;

  eng::Ref<LinesController> linesController;
  std::string winTag = "spritescale";
  // Seconds one line's, jackpot's or scatter's win is shown; never below 1.
  float lineWinShowTime = 5.0f;
  std::shared_ptr<WinData> scatterWin;
  std::vector<PayLine> payTable;
  std::vector<ScatterPay> scatterPayTable;
  std::vector<eng::Ref<SlotSymbol>> scatterWinSymbols;
  std::vector<eng::Ref<SlotGroupBehavior>> slotGroupsBeh;
  int scatter_id = 0;
  bool useScatter = false;
  eng::Ref<eng::GameObject> particlesPrefab;
  eng::Ref<eng::GameObject> topJumpTarget;
  eng::Ref<eng::GameObject> bottomJumpTarget;
  eng::Ref<SlotController> slot;
  eng::Ref<SlotControls> controls;
  int contID = 0;
  std::unique_ptr<TweenSeq> contTS;
  std::unique_ptr<TweenSeq> onceTS;
  WinLineFlashing winLineFlashing = WinLineFlashing::Sequenced;

  // Takes the machine's parts and full pay table from the controller on the same object.
  void InitCalc();
  // The settings check: lineWinShowTime at least 1.
  void OnValidate();

  // ---- The result of the last spin
  void SearchWinSymbols() {}
  // Always false here; leaves the outputs and the jackpot list as the caller set them.
  bool HasAnyWinn(bool& hasLineWin, bool& hasScatterWin, std::vector<eng::Ref<JackPot>>& jackPotWin);
  bool HasScatterWin() const { return static_cast<bool>(scatterWin); }
  std::vector<eng::Ref<JackPot>> GetJackPotWin();
  int GetLineWinCoins() const;
  int GetScatterWinCoins() const { return scatterWin ? scatterWin->Pay() : 0; }
  int GetWinCoins() const { return GetLineWinCoins() + GetScatterWinCoins(); }
  std::vector<eng::Ref<LineBehavior>> GetWinLines() const;
  int GetWinLinesCount() const { return static_cast<int>(GetWinLines().size()); }
  int GetWinSpins() const;
  int GetPayMultiplier() const;
  int GetFreeSpinsMultiplier() const;
  void StartLineEvents();

  // ---- Display
  void WinEffectsShow(bool flashingLines, bool showSymbolParticles);
  void WinShowCancel();
  void ResetWin();
  void HideAllLines();
  void WinSymbolShow(WinLineFlashing flashLine, LineWinCallBack lineWinCallBack,
                     std::function<void()> scatterWinCallBack, std::function<void()> jackPotWinCallBack,
                     std::function<void()> completeCallBack);
  // One pass with the callbacks, then silent passes again and again until WinShowCancel.
  void WinSymbolShowContinuous(LineWinCallBack lineWinCallBack, std::function<void()> scatterWinCallBack,
                               std::function<void()> jackPotWinCallBack, std::function<void()> completeCallBack);
  void WinSymbolShowOnce(LineWinCallBack lineWinCallBack, std::function<void()> scatterWinCallBack,
                         std::function<void()> jackPotWinCallBack, std::function<void()> completeCallBack);

 protected:
  void Start() override { InitCalc(); }
  void OnDestroy() override { WinShowCancel(); }

 private:
  std::vector<LineBehavior*> Lines() const;
  std::vector<JackPot*> JackPots() const;
  // Plays one line's win, with flashing and visibility when `flashing`, then calls back.
  void PlayLine(LineBehavior& line, bool flashing, const LineWinCallBack& lineWinCallBack, std::function<void()> next);
};

}  // namespace Kestrom
