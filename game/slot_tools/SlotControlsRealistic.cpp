#include "game/slot_tools/SlotControlsRealistic.h"

#include "game/slot/kestrom/JackPot.h"
#include "game/slot/kestrom/SlotPlayer.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Kestrom {

void SlotControlsRealistic::Write(const eng::Ref<eng::WorldText>& text, std::string value) {
  if (eng::WorldText* t = text.TryGet()) t->SetText(std::move(value));
}

std::string SlotControlsRealistic::AmountText(int64_t amount) const {
  return amount <= 0 ? "0" : JackPot::FormatAmount(amount, CoinsFormat());
}

void SlotControlsRealistic::StartAdd() {
  if (SlotPlayer* p = MPlayer()) WriteAmount(balanceAmountText, p->Coins());
  Write(WinAmountText, "0");
  const eng::Ref<SlotControlsRealistic> self(this);
  autoCounterId_ = ChangeAutoSpinsCounterEvent.Add([self](int counter, int count) {
    if (SlotControlsRealistic* c = self.TryGet())
      Write(c->AutoSpinsCountText, std::to_string(counter) + "/" + std::to_string(count));
  });
}

void SlotControlsRealistic::OnValidateAdd() {
  maxAutoSpins = std::max(1, maxAutoSpins);
  defAutoSpins = std::clamp(defAutoSpins, 1, maxAutoSpins);
}

void SlotControlsRealistic::RefreshBalance() {
  SlotPlayer* p = MPlayer();
  if (p && balanceAmountText) Write(balanceAmountText, JackPot::FormatAmount(p->Coins(), CoinsFormat()));
}

void SlotControlsRealistic::RefreshBetLines() {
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
void SlotControlsRealistic::ChangeTotalBetHandler(int64_t) {
  Write(TotalBetSumText, totalBetFieldPrefix + std::to_string(TotalBet()));
}
void SlotControlsRealistic::ChangeLineBetHandler(int64_t bet) { Write(LineBetSumText, std::to_string(bet)); }
void SlotControlsRealistic::ChangeSelectedLinesHandler(int count, bool) {
  Write(LinesCountText, std::to_string(count));
}

}  // namespace Kestrom
