/*
 * Clears what the previous spin left behind, then picks the next state within its own entry.
 * Controls are disabled and win displays cancelled first, so this happens whichever way the
 * decision goes. Each path makes one ChangeTo call.
 */
#include "game/slot/kestrom/PreSpinState.h"

#include "engine/core/Log.h"
#include "game/slot/kestrom/GuiController.h"
#include "game/slot/kestrom/IddleState.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"
#include "game/slot/kestrom/SlotPlayer.h"
#include "game/slot/kestrom/SpinState.h"
#include "game/slot/kestrom/WinController.h"

#include <cstdint>

namespace Kestrom {
namespace {

void Message(const std::string& text) {
  if (GuiController* gui = GuiController::Instance()) gui->ShowMessage("", text, PreSpinState::messageTime, nullptr);
}

}  // namespace

void PreSpinState::EnterActions(State<SlotController>* /*oldState*/) {
  SlotController& slot = Slot();
  SlotControls* c = controls.TryGet();
  if (c) c->SetControlActivity(false, false);
  if (WinController* win = slot.winController.TryGet()) {
    win->WinEffectsShow(false, false);
    win->WinShowCancel();
    win->ResetWin();
  }
  slot.IsFreeSpin = false;
  if (c) c->JPWinCancel();

  // Missing controls count as no lines, so the code after this check can use c without testing it
  // again.
  const int lines = c ? c->SelectedLinesCount : 0;
  if (lines <= 0) {
    Message("Please select a any line.");
    ChangeTo(*slot.iddleState);
    return;
  }
  const SlotPlayer* player = MPlayer();
  const int64_t coins = player ? player->Coins() : 0;
  // For example, 20 lines at a line bet of 5 with multiplier 2 cost 200 coins. The product is
  // unsigned because signed overflow is undefined.
  const auto bet = static_cast<int>(static_cast<uint32_t>(lines) * static_cast<uint32_t>(c->LineBet) *
                                    static_cast<uint32_t>(c->HoldMultipler()));
  // A remaining free spin skips the coin check. A missing player counts as having no coins.
  if (c->FreeSpins <= 0 && coins < bet) {
    Message("You have no money.");
    // Otherwise automatic spinning would still be switched on when idle is entered.
    if (c->Auto) c->ResetAutoSpinsMode();
    ChangeTo(*slot.iddleState);
    return;
  }
  if (dLog) eng::Log::Info(ToString() + "  - go to spin state");
  ChangeTo(*slot.spinState);
}

}  // namespace Kestrom
