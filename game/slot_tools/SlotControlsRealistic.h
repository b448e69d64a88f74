#pragma once
// The Realistic theme's slot controls: balance, bets, lines, spin counts and the win amount
// written into world-space texts (each one missing is skipped). Amounts of 0 or less read "0",
// others are grouped in thousands by the controls' coin format.
#include "engine/core/Object.h"
#include "engine/ui/WorldText.h"
#include "game/slot/kestrom/SlotControls.h"
#include "game/slot/kestrom/TweenLongValue.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kestrom {

class SlotControlsRealistic : public SlotControls {
 public:
  bool autoPlayFreeSpins = true;
  int defAutoSpins = 2147483647;
  int maxAutoSpins = 2147483647;
  eng::Ref<eng::WorldText> LineBetSumText, TotalBetSumText, LinesCountText, FreeSpinCountText, AutoSpinsCountText,
      balanceAmountText, WinAmountText;
  std::string totalBetFieldPrefix = "TOTAL BET ";
  std::string freeSpinsCountPrefix = "FREE SPINS ";

  bool AutoPlayFreeSpins() const override { return autoPlayFreeSpins; }
  int DefAutoSpins() const override { return defAutoSpins; }
  int MaxAutoSpins() const override { return maxAutoSpins; }
  void StartAdd() override;
  void OnDestroyAdd() override {}
  void OnValidateAdd() override;
  void RefreshBalance() override;
  void RefreshBetLines() override;
  void RefreshSpins() override;
  void RefreshWinCoins() override { Write(WinAmountText, "0"); }
  void ChangeFreeSpinsHandler(int newFreeSpinsCount) override;
  void ChangeAutoSpinsHandler(int newAutoSpinsCount) override;
  void ChangeTotalBetHandler(int64_t newTotalBet) override;
  void ChangeLineBetHandler(int64_t newLineBet) override;
  void ChangeSelectedLinesHandler(int newCount, bool burn) override;
  // Rolls the balance counter at 100 coins a second (a drop is written at once).
  void ChangeBalanceHandler(int64_t newBalance) override;
  // Written at once; the balance counter continues from it, so the next roll starts at the amount shown.
  void LoadBalanceHandler(int64_t newBalance) override;
  void ChangeWinCoinsHandler(int64_t newCount) override;

  // "0" for 0 or less, else the amount in the coin format.
  std::string AmountText(int64_t amount) const;

 private:
  static void Write(const eng::Ref<eng::WorldText>& text, std::string value);
  void WriteAmount(const eng::Ref<eng::WorldText>& text, int64_t amount) const { Write(text, AmountText(amount)); }

  std::unique_ptr<TweenLongValue> balanceTween_, winTween_;
  int autoCounterId_ = 0;
};

}  // namespace Kestrom
