/*
 * Checks the bookkeeping of the egg drop game without its popup: egg counts, the rewards they pay
 * and the list of tapped chickens. Adding eggs drives it all, since reaching the need pays the
 * reward at the colour's current index, moves the index on and keeps the eggs left over. This
 * state lives as text in the event record, so the tests can read it there or set it to jump ahead.
 */
#include "game/minigames/Event_EggDropUtils.h"
#include "tests/game/minigames/MiniGameTestSupport.h"

#include <gmock/gmock.h>

namespace {

using Egg = Event_EggDropUtils;

class EggDropUtilsTest : public minigame_test::MiniGameTest {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    player_test::FillRewards({{"1", "Coin_A", "100", ""},
                              {"2", "Dice", "10", ""},
                              {"3", "Shield", "1", ""},
                              {"4", "Booster", "1", "Boost_CoinUp"}});
    // The settings come first because they hold the event's name, and the game is started after
    // them.
    UseConfig({});
    StartMiniGame("Event_EggDrop", "Popup");
  }
  // Starts again from the full set of defaults each time, so an override from an earlier call does
  // not linger.
  static void UseConfig(std::map<std::string, std::string> over) {
    std::map<std::string, std::string> values{{"Event_EggDrop", "Event_EggDrop"},
                                              {"Event_EggDrop_Need_Egg_Count", "3"},
                                              {"Event_EggDrop_Need_Rainbow_Egg_Count", "5"},
                                              {"Event_EggDrop_Rewards_Red", "[1,2,3]"},
                                              {"Event_EggDrop_Rewards_Blue", "[4]"},
                                              {"Event_EggDrop_Rewards_Purple", "[]"},
                                              {"Event_EggDrop_Rewards_Rainbow", "[2,99]"},
                                              {"Event_MiniGame_Reward_Growth_Rate", "0.5"}};
    for (auto& [k, v] : over) values[k] = v;
    player_test::FillConfig(values);
  }
};

TEST_F(EggDropUtilsTest, AColourPaysOneRewardAtItsNeedAndCarriesTheRest) {
  const LargeNumber coins = Items(E_ItemType::Coin_A);
  Egg::AddEgg(E_EggType::Red, 2);
  // The second argument is the number of eggs about to arrive: 2 + 0 stays below the need of 3,
  // and 2 + 1 meets it.
  EXPECT_FALSE(Egg::WillGetReward(E_EggType::Red, 0));
  EXPECT_TRUE(Egg::WillGetReward(E_EggType::Red, 1));
  Egg::AddEgg(E_EggType::Red, 1);
  EXPECT_EQ(Items(E_ItemType::Coin_A), coins + LargeNumber(100));
  EXPECT_EQ(Egg::GetRewardIndex(E_EggType::Red), 1);
  EXPECT_EQ(Egg::GetEggCount(E_EggType::Red), 0);
  // Two more from two: one reward, one egg left over.
  Egg::AddEgg(E_EggType::Red, 2);
  // The count goes from 2 to 4, one payout takes 3 and the last egg stays for the next reward.
  Egg::AddEgg(E_EggType::Red, 2);
  EXPECT_EQ(Egg::GetRewardIndex(E_EggType::Red), 2);
  EXPECT_EQ(Egg::GetEggCount(E_EggType::Red), 1);
  EXPECT_EQ(Record().CustomData.at("EggCountRed"), "1");
  EXPECT_EQ(Record().CustomData.at("RewardIdxRed"), "2");
}

// The index keeps rising past the end of the list: its remainder picks the row and its quotient
// counts the finished passes, each adding the growth rate once. Index 4 in a list of 3 gives
// remainder 1, row 2, and one pass, so 10 * 1.5 = 15. Index 7 picks the same row after two passes,
// so 10 * 2 = 20.
TEST_F(EggDropUtilsTest, RewardAmountsGrowWithEveryPassThroughTheList) {
  struct Case {
    int index;
    const char* growth;
    int expectedRow;
    int expectedAmount;
  };
  // Red's list is rows 1, 2, 3 (100 coins, 10 dice, 1 shield).
  const Case cases[] = {{0, "0.5", 1, 100},
                        {4, "0.5", 2, 15},
                        {7, "0.5", 2, 20},
                        {9, "0.02", 1, 105},  // 1.06f * 100 is 105.99..., cut to 105
                        {3, "0", 1, 100}};
  for (const Case& c : cases) {
    UseConfig({{"Event_MiniGame_Reward_Growth_Rate", c.growth}});
    // Writing the index directly reaches a late pass without adding dozens of eggs.
    Record().Set("RewardIdxRed", c.index);
    const GameData::RewardData r = Egg::GetRewardData(E_EggType::Red);
    EXPECT_EQ(r.index, c.expectedRow) << c.index;
    EXPECT_EQ(r.amount, c.expectedAmount) << c.index << " " << c.growth;
  }
}

TEST_F(EggDropUtilsTest, ABoosterRewardArrivesWithItsKind) {
  // Three eggs meet the need and pay row 4, whose last column names the booster. The kind must
  // survive the payout, because the player's booster records are kept by kind.
  Egg::AddEgg(E_EggType::Blue, 3);
  EXPECT_EQ(Egg::GetRewardIndex(E_EggType::Blue), 1);
  EXPECT_EQ(record->BoosterRecordMap.count(E_BoostType::Boost_CoinUp), 1u);
}

TEST_F(EggDropUtilsTest, ConfigurationFaults) {
  // An empty list pays zero coins and moves on.
  const LargeNumber coins = Items(E_ItemType::Coin_A);
  Egg::AddEgg(E_EggType::Purple, 3);
  EXPECT_TRUE(logs.HasError("[Event_EggDrop] Reward list is empty for Purple! Check Config."));
  EXPECT_EQ(Items(E_ItemType::Coin_A), coins);
  EXPECT_EQ(Egg::GetRewardIndex(E_EggType::Purple), 1);
  // An entry that names no row pays nothing; the index still moves.
  Record().Set("RewardIdxRainbow", 1);
  // Index 1 of the rainbow list is 99, which has no reward row, and five eggs meet the rainbow
  // need. Moving the index on keeps one bad entry from blocking the rewards after it.
  Egg::AddEgg(E_EggType::Rainbow, 5);
  EXPECT_TRUE(logs.HasError("names no RewardData row"));
  EXPECT_EQ(Egg::GetRewardIndex(E_EggType::Rainbow), 2);
  // A need below 1 reads as 1.
  UseConfig({{"Event_EggDrop_Need_Egg_Count", "0"}});
  EXPECT_EQ(Egg::GetNeedCount(E_EggType::Red), 1);
  EXPECT_TRUE(logs.HasError("Event_EggDrop_Need_Egg_Count is 0"));
  // An egg type outside the colours counts as red.
  Egg::AddEgg(static_cast<E_EggType>(7), 1);
  // The need is now 1, so this single egg pays at once, and red's index going from 0 to 1 shows
  // where the egg was counted.
  EXPECT_EQ(Egg::GetRewardIndex(E_EggType::Red), 1);
}

TEST_F(EggDropUtilsTest, TheTappedListKeepsEachNameOnce) {
  EXPECT_TRUE(Egg::GetClickedChickens().empty());
  Egg::AddClickedChicken("ChickenContainer_1");
  Egg::AddClickedChicken("ChickenContainer_4");
  Egg::AddClickedChicken("ChickenContainer_1");
  // Names are kept in the order tapped and joined by commas, so a name must not contain a comma
  // itself. The repeated first name adds nothing.
  EXPECT_EQ(Record().CustomData.at("ClickedChickens"), "ChickenContainer_1,ChickenContainer_4");
  EXPECT_EQ(Egg::GetClickedChickenCount(), 2);
  EXPECT_TRUE(Egg::IsChickenClicked("ChickenContainer_4"));
  EXPECT_FALSE(Egg::IsChickenClicked("ChickenContainer_2"));
  Egg::ResetClickedChickens();
  EXPECT_EQ(Egg::GetClickedChickenCount(), 0);
}

TEST_F(EggDropUtilsTest, WithoutARecordNothingCounts) {
  // The event table no longer has a row for the egg drop, and the settings now point to an event
  // that has none either. Adding must then be dropped quietly, and the reads must give 0.
  events_test::FillEvents({{"Event_TreasureHunter", 1, "Event_MiniGame", 3, 1, true, "Scene"}});
  UseConfig({{"Event_EggDrop", "Event_Missing"}});
  Egg::AddEgg(E_EggType::Red, 3);
  Egg::AddClickedChicken("ChickenContainer_1");
  EXPECT_EQ(Egg::GetEggCount(E_EggType::Red), 0);
  EXPECT_EQ(Egg::GetClickedChickenCount(), 0);
}

}  // namespace
