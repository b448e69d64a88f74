// Star bonuses over a small star-table fixture, and the roll-multiplier cap that they feed.
#include "game/hud/HudStageRules.h"
#include "game/hud/StarBonusHelper.h"
#include "game/stage/RollDiceMultButton.h"
#include "game/stage/StageRules.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using B = E_AccountBonusType;

// The rows' indices, in list order.
std::vector<int> Indices(const StarBonusHelper::Rows& rows) {
  std::vector<int> out;
  for (const auto& r : rows) out.push_back(r->index);
  return out;
}

// The rows are not sorted by star count: the Inc_MaxRollMult row for 20 stars has index 5 and
// comes before the one for 15 stars, index 6. Results in star order therefore differ from table
// order.
class StarBonusHelperTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    record = &UseRecord();
    // index:                    1                    2                   3                4
    player_test::FillStarRewards({{10, "Open_AutoRoll", 0},
                                  {30, "Open_AutoRoll", 0},
                                  {10, "Inc_MaxDice", 5},
                                  {15, "Inc_MaxDice", 10},
                                  // 5                      6                        7                    8
                                  {20, "Inc_MaxRollMult", 10},
                                  {15, "Inc_MaxRollMult", 5},
                                  {20, "Inc_MaxShield", 1},
                                  {15, "Open_Collection", 0}});
  }
  UserData* record = nullptr;
};

TEST_F(StarBonusHelperTest, EachQueryReadsTheStarCountOfTheMoment) {
  // Inc_MaxDice adds up its reached rows: 5 at 10 stars, then 5 + 10 = 15 at 15. The distance to
  // the next row is its star count less the current one, so 3 stars are 7 short of the row at 10.
  // When no row is left, the distance is -1 and the next bonus is null.
  struct Case {
    int stars;
    bool autoRoll;
    int maxDice;
    int rollMult;
    int untilNextDice;
    int nextDiceIndex;  // 0: none
  } cases[] = {
      {9, false, 0, 0, 1, 3},    {10, true, 5, 0, 5, 4},     // a count equal to star_count reaches the row
      {15, true, 15, 5, -1, 0},  {20, true, 15, 10, -1, 0},  // Inc_MaxRollMult takes the largest, not the sum
      {30, true, 15, 10, -1, 0}, {3, false, 0, 0, 7, 3},     // a lower count (set by hand) locks again
  };
  for (const Case& c : cases) {
    // Only the count changes between cases, and the last one lowers it, so an answer kept from an
    // earlier case would show up here.
    record->StarCount = c.stars;
    EXPECT_EQ(StarBonusHelper::IsAutoRollUnlocked(), c.autoRoll) << c.stars;
    EXPECT_EQ(StarBonusHelper::GetMaxDiceBonus(), c.maxDice) << c.stars;
    EXPECT_EQ(StarBonusHelper::GetMaxRollMultBonus(), c.rollMult) << c.stars;
    EXPECT_EQ(StarBonusHelper::GetStarsUntilNextBonus(B::Inc_MaxDice), c.untilNextDice) << c.stars;
    const StarBonusHelper::Row next = StarBonusHelper::GetNextBonus(B::Inc_MaxDice);
    EXPECT_EQ(next ? next->index : 0, c.nextDiceIndex) << c.stars;
  }

  // A kind without rows: unlocked, 0, nothing pending.
  record->StarCount = 15;
  // With no row to set a condition, nothing locks this kind.
  EXPECT_TRUE(StarBonusHelper::IsUnlocked(B::Open_Event));
  EXPECT_EQ(StarBonusHelper::GetChestRewardBonus(), 0);
  EXPECT_EQ(StarBonusHelper::GetStarsUntilNextBonus(B::Inc_ChestReward), -1);
  EXPECT_EQ(StarBonusHelper::GetNextBonus(B::Inc_ChestReward), nullptr);
  EXPECT_TRUE(StarBonusHelper::GetAllBonusesOfType(B::Inc_ChestReward).empty());
}

TEST_F(StarBonusHelperTest, ListsAreOrderedByStarCountAndKeepTableOrderAmongEquals) {
  record->StarCount = 15;
  // At 15 stars the reached rows are 1 and 3 (10 stars), then 4, 6 and 8 (15 stars). Still pending
  // are 5 and 7 at 20, then 2 at 30.
  EXPECT_EQ(Indices(StarBonusHelper::GetAchievedBonuses()), (std::vector<int>{1, 3, 4, 6, 8}));
  EXPECT_EQ(Indices(StarBonusHelper::GetPendingBonuses()), (std::vector<int>{5, 7, 2}));
  EXPECT_EQ(Indices(StarBonusHelper::GetAllBonusesOfType(B::Open_AutoRoll)), (std::vector<int>{1, 2}));
  // From 10 to 20: the rows at 15 and 20, not those at 10.
  EXPECT_EQ(Indices(StarBonusHelper::GetNewlyAchievedBonuses(10, 20)), (std::vector<int>{4, 6, 8, 5, 7}));
  EXPECT_EQ(Indices(StarBonusHelper::GetNewlyAchievedBonuses(10)), (std::vector<int>{4, 6, 8})) << "up to StarCount";
  // The start is exclusive and the end inclusive, so an empty or reversed range returns no rows.
  EXPECT_TRUE(StarBonusHelper::GetNewlyAchievedBonuses(20, 20).empty());
  EXPECT_TRUE(StarBonusHelper::GetNewlyAchievedBonuses(25, 20).empty());
  // The lists hold the table's own rows.
  EXPECT_EQ(StarBonusHelper::GetAllBonusesOfType(B::Open_AutoRoll).front().get(),
            GameData::StarRewardData::StarRewardDataMap->at(1).get());
}

TEST_F(StarBonusHelperTest, TheLargestValidMultiplierStepsDown) {
  EXPECT_EQ(StarBonusHelper::MultiplierValues, (std::array<int, 10>{1, 2, 3, 5, 10, 20, 50, 100, 200, 500}));
  // The result is the largest step not above the value: 4 gives 3 and 49 gives 20. Values below 1
  // still give 1, and values above 500 stay at 500.
  const std::pair<int, int> cases[] = {{-5, 1}, {0, 1}, {3, 3}, {4, 3}, {7, 5}, {49, 20}, {500, 500}, {1000, 500}};
  for (const auto& [maxValue, step] : cases)
    EXPECT_EQ(StarBonusHelper::GetMaxValidMultiplier(maxValue), step) << maxValue;
}

TEST_F(StarBonusHelperTest, TheMultiplierButtonsCapFollowsDiceAndTheRollMultiplierBonus) {
  // The button's cap depends on the rules in use, so HudStageRules must be installed before the
  // first query.
  StageRules::Use(std::make_shared<HudStageRules>());
  struct Case {
    int stars;
    int dice;
    int cap;
  } cases[] = {
      {1, 100, 3},    // no Inc_MaxRollMult row reached
      {20, 100, 10},  // the row of 10
      {20, 20, 5},    // floor(0.3 x 20) = 6, stepped down to 5
      {20, 5, 3},     // never below 3
  };
  for (const Case& c : cases) {
    record->StarCount = c.stars;
    record->Inventory[E_ItemType::Dice] = LargeNumber(c.dice);
    EXPECT_EQ(RollDiceMultButton::GetMaxAllowedMultiplier(), c.cap) << c.stars << " stars, " << c.dice << " dice";
  }
}

TEST_F(StarBonusHelperTest, TheLogListsEveryKindInValueOrder) {
  record->StarCount = 15;
  // Counting from here keeps earlier lines with the same prefix out of the total.
  const int before = logs.Count("[StarBonusHelper] ");
  StarBonusHelper::LogCurrentBonuses();
  EXPECT_EQ(logs.Count("[StarBonusHelper] ") - before, 18);
  EXPECT_TRUE(logs.Contains("[StarBonusHelper] ===== Current Star Count: 15 ====="));
  EXPECT_TRUE(logs.Contains("[StarBonusHelper] Open_AutoRoll: Unlocked"));
  EXPECT_TRUE(logs.Contains("[StarBonusHelper] Open_Collection: Unlocked"));
  // The sum of both dice rows, 5 + 10, while the multiplier line below shows the single row
  // reached at 15 stars. A kind with no rows is still listed, with +0.
  EXPECT_TRUE(logs.Contains("[StarBonusHelper] Inc_MaxDice: +15"));
  EXPECT_TRUE(logs.Contains("[StarBonusHelper] Inc_MaxRollMult: +5"));
  EXPECT_TRUE(logs.Contains("[StarBonusHelper] Inc_ShieldBreakReward: +0"));
  // Below the first Open_AutoRoll row at 10 stars. The Locked line can only come from this second
  // call, since the first one logged Unlocked.
  record->StarCount = 9;
  StarBonusHelper::LogCurrentBonuses();
  EXPECT_TRUE(logs.Contains("[StarBonusHelper] Open_AutoRoll: Locked"));
}

}  // namespace
