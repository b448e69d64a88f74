/*
 * Keeps the world-space texts of the slot controls in step with the player's coins, the bets and
 * the spin counters. StartAdd builds two number counters, and the change handlers then feed them
 * new amounts, which come back step by step through a callback that writes the text. The other
 * handlers and the Refresh methods write their values at once. StartAdd has to run first for
 * amounts to roll; until then a balance change is written directly and a win change shows nothing.
 */
#include "game/slot_tools/SlotControlsRealistic.h"

#include "game/slot/kestrom/JackPot.h"
#include "game/slot/kestrom/SlotPlayer.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Kestrom {

// Takes the string by value so that the temporaries the callers build are moved on to the text.
void SlotControlsRealistic::Write(const eng::Ref<eng::WorldText>& text, std::string value) {
  if (eng::WorldText* t = text.TryGet()) t->SetText(std::move(value));
}

std::string SlotControlsRealistic::AmountText(int64_t amount) const {
  return amount <= 0 ? "0" : JackPot::FormatAmount(amount, CoinsFormat());
}

void SlotControlsRealistic::StartAdd() {
  // The callbacks below hold this reference instead of a bare pointer and check it on each call,
  // so a tween step or event that comes after the controls are gone does nothing.
  const eng::Ref<SlotControlsRealistic> self(this);
  if (eng::WorldText* t = balanceAmountText.TryGet()) {
    const SlotPlayer* p = MPlayer();
    balanceTween_ =
        std::make_unique<TweenLongValue>(&t->GetGameObject(), p ? p->Coins() : 0, 1.f, 2.f, true, [self](int64_t v) {
          if (auto* c = self.TryGet()) c->WriteAmount(c->balanceAmountText, v);
        });
  }
  // Without a win text no counter is made, which is why ChangeWinCoinsHandler tests winTween_
  // before using it.
  if (eng::WorldText* t = WinAmountText.TryGet())
    winTween_ = std::make_unique<TweenLongValue>(&t->GetGameObject(), 0, 0.5f, 2.f, true, [self](int64_t v) {
      if (auto* c = self.TryGet()) c->WriteAmount(c->WinAmountText, v);
    });
  autoCounterId_ = ChangeAutoSpinsCounterEvent.Add([self](int counter, int count) {
    if (SlotControlsRealistic* c = self.TryGet())
      Write(c->AutoSpinsCountText, std::to_string(counter) + "/" + std::to_string(count));
  });
}

void SlotControlsRealistic::ChangeBalanceHandler(int64_t newBalance) {
  if (balanceTween_)
    balanceTween_->Tween(newBalance, 100);
  else
    WriteAmount(balanceAmountText, newBalance);
}

void SlotControlsRealistic::LoadBalanceHandler(int64_t newBalance) {
  if (balanceTween_) balanceTween_->tValue = newBalance;
  WriteAmount(balanceAmountText, newBalance);
}

void SlotControlsRealistic::ChangeWinCoinsHandler(int64_t newCount) {
  if (winTween_) winTween_->Tween(newCount, 100);
}

void SlotControlsRealistic::OnValidateAdd() {
  // The maximum is raised to 1 first because std::clamp needs its lower bound not to exceed its
  // upper one. With a maximum of 0 and a default of 5, both end as 1.
  maxAutoSpins = std::max(1, maxAutoSpins);
  defAutoSpins = std::clamp(defAutoSpins, 1, maxAutoSpins);
}

void SlotControlsRealistic::RefreshBalance() {
  SlotPlayer* p = MPlayer();
  if (p && balanceAmountText) Write(balanceAmountText, JackPot::FormatAmount(p->Coins(), CoinsFormat()));
}

void SlotControlsRealistic::RefreshBetLines() {
  // Without a player the three texts keep what they last showed.
  if (!MPlayer()) return;
  Write(LineBetSumText, std::to_string(LineBet));
  Write(TotalBetSumText, totalBetFieldPrefix + std::to_string(TotalBet()));
  Write(LinesCountText, std::to_string(SelectedLinesCount));
}

void SlotControlsRealistic::RefreshSpins() {
  Write(AutoSpinsCountText, std::to_string(AutoSpinsCounter) + "/" + std::to_string(AutoSpinCount));
  Write(FreeSpinCountText, freeSpinsCountPrefix + std::to_string(FreeSpins));
}

void SlotControlsRealistic::ChangeFreeSpinsHandler(int n) {
  Write(FreeSpinCountText, freeSpinsCountPrefix + std::to_string(n));
}
void SlotControlsRealistic::ChangeAutoSpinsHandler(int n) { Write(AutoSpinsCountText, std::to_string(n)); }
// The passed amount is not used; the text is built from TotalBet(), as in RefreshBetLines.
void SlotControlsRealistic::ChangeTotalBetHandler(int64_t) {
  Write(TotalBetSumText, totalBetFieldPrefix + std::to_string(TotalBet()));
}
void SlotControlsRealistic::ChangeLineBetHandler(int64_t bet) { Write(LineBetSumText, std::to_string(bet)); }
void SlotControlsRealistic::ChangeSelectedLinesHandler(int count, bool) {
  Write(LinesCountText, std::to_string(count));
}

}  // namespace Kestrom
