// The middle row as slot events, and what one symbol pays.
#include "game/slot/SlotPayout.h"
#include "tests/game/slot/LuckySlotTestSupport.h"

#include <limits>

namespace lucky_test {
namespace {

class SlotPayoutTest : public LuckySlotTest {};

// Symbols are grouped by ID whether or not they are neighbours, so 9, 5, 9 gives two of 9 before
// one of 5. A jackpot-only row drops out unless it fills all three reels: 3, 3, 4 leaves a single
// 4.
TEST_F(SlotPayoutTest, TheMiddleRowBecomesCountedRowsInTheOrderTheyWereMet) {
  struct Case {
    std::array<int, 3> row;
    std::vector<std::pair<int, int>> events;  // (symbol, count)
  };
  const std::vector<Case> cases = {
      {{7, 7, 7}, {{7, 3}}},
      {{3, 3, 3}, {{3, 3}}},  // jackpot-only rows count in three of a kind
      {{5, 5, 9}, {{5, 2}, {9, 1}}},
      {{9, 5, 9}, {{9, 2}, {5, 1}}},
      {{3, 3, 4}, {{4, 1}}},
      {{3, 6, 8}, {}},
      {{42, 42, 42}, {}},       // no row
      {{42, 9, 43}, {{9, 1}}},  // rows missing for two
      {{4, 9, 5}, {{4, 1}, {9, 1}, {5, 1}}},
  };
  // Reused for all cases without being cleared, so the build has to replace what the previous case
  // left. The rows that give no events would otherwise show the old ones.
  std::vector<SlotPayout::SlotEvent> built;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.row));
    SlotPayout::BuildSymbolMap(c.row, *GameData::SlotSymbolData::Rows(), built);
    std::vector<std::pair<int, int>> got;
    for (const auto& e : built) got.emplace_back(e.row->symbol, e.count);
    EXPECT_EQ(got, c.events);
  }
}

TEST_F(SlotPayoutTest, EachKindPaysItsAmountPerSymbolAtTheMultiplier) {
  // Amounts for one symbol at multiplier 1. Coin_1 at multiplier 4 pays 4 * 75 = 300.
  const std::vector<std::pair<E_SlotEventType, int>> perSymbol = {
      {E_SlotEventType::Shield, 3},   {E_SlotEventType::Dice, 3},     {E_SlotEventType::Coin_1, 75},
      {E_SlotEventType::Coin_2, 125}, {E_SlotEventType::Coin_3, 150}, {E_SlotEventType::Coin_4, 175},
      {E_SlotEventType::Coin_5, 200}, {E_SlotEventType::Event, 1},    {E_SlotEventType::Attack, 1},
      {E_SlotEventType::Steal, 1},    {E_SlotEventType::None, 1}};
  // The largest product here is 2147483647 * 200 = 429496729400, far past an int, so the expected
  // value is widened before it is multiplied.
  for (const auto& [type, amount] : perSymbol) {
    EXPECT_EQ(SlotPayout::GetActualRewardAmount(type, 1), amount) << EnumName(type);
    EXPECT_EQ(SlotPayout::GetActualRewardAmount(type, 4), 4 * amount) << EnumName(type);
    // No multiplier an int holds overflows the amount.
    for (const int multiplier : {1'000'000'000, std::numeric_limits<int>::max()})
      EXPECT_EQ(SlotPayout::GetActualRewardAmount(type, multiplier), static_cast<long long>(multiplier) * amount)
          << EnumName(type);
  }
}

}  // namespace
}  // namespace lucky_test
