/*
 * Exercises the round and reward rules of the treasure game without its scene, through static
 * calls that keep their state in the event's record. A round is complete at three found treasures,
 * and the count of collected rewards picks the next row to pay, with the fourth row as the bonus.
 * The tests also write texts straight into the record to show which saved rounds are read, trimmed
 * or refused. Since the calls share one record, the order of steps within a test matters.
 */
#include "game/minigames/Event_TreasureHunterUtils.h"
#include "tests/game/minigames/MiniGameTestSupport.h"

#include <gmock/gmock.h>

namespace {

using TH = Event_TreasureHunterUtils;
using testing::HasSubstr;

class TreasureHunterUtilsTest : public minigame_test::MiniGameTest {
 protected:
  // Rewards and config are in place before the event starts. The row 3205 is not in the usual
  // list; it serves the test with five ids.
  void SetUp() override {
    MiniGameTest::SetUp();
    player_test::FillRewards({{"3201", "Coin_A", "100", ""},
                              {"3202", "Dice", "5", ""},
                              {"3203", "Shield", "2", ""},
                              {"3204", "Coin_A", "900", ""},
                              {"3205", "Dice", "50", ""}});
    UseRewards("[3201,3202,3203,3204]");
    StartMiniGame("Event_TreasureHunter", "Scene");
  }
  // Replaces the config with a new list. Tests call it in mid-run, and the next lookup already
  // uses the new ids.
  static void UseRewards(const std::string& list) {
    player_test::FillConfig({{"Event_TreasureHunter", "Event_TreasureHunter"}, {"Event_TreasureHunter_Rewards", list}});
  }
};

TEST_F(TreasureHunterUtilsTest, ThreeRoundsPayTheirRowsInOrderAndTheBonusEndsTheCycle) {
  EXPECT_EQ(TH::GetCollectedRewardCount(), 0);
  std::vector<int> paid;
  for (int round = 0; round < 3; ++round) {
    EXPECT_FALSE(TH::IsAllRoundsComplete());
    for (int found = 0; found < 3; ++found) TH::IncrementFoundTreasureCount();
    EXPECT_TRUE(TH::IsRoundComplete());
    // The collected count before the call picks the row: 0 pays 3201, 1 pays 3202 and 2 pays 3203.
    // Each payment then moves the count up by one.
    auto reward = TH::CollectRoundReward();
    ASSERT_NE(reward, nullptr);
    paid.push_back(reward->index);
    // Puts the found count back to 0, so the next three increments make exactly one round.
    TH::ResetFoundTreasureCount();
  }
  EXPECT_EQ(paid, (std::vector<int>{3201, 3202, 3203}));
  EXPECT_TRUE(TH::IsAllRoundsComplete());
  auto bonus = TH::CollectBonusReward();
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->index, 3204);
  EXPECT_EQ(TH::GetCollectedRewardCount(), 3);  // the bonus moves no count
  // The count stays at 3 after the bonus, so it is this call that starts the cycle over.
  TH::NextCycle();
  EXPECT_EQ(TH::GetCollectedRewardCount(), 0);
  // Counts are kept as text in the record, which is why the comparison is with a string.
  EXPECT_EQ(Record().CustomData.at("CollectedRewardCount"), "0");
  EXPECT_TRUE(logs.Contains("[Event_TreasureHunterUtils] NextCycle executed! Reward count reset to 0"));

  // A larger count still counts as complete.
  TH::SetFoundTreasureCount(5);
  // Both checks ask for at least three rather than exactly three, so a saved count that is too
  // high cannot leave a round open forever.
  TH::SetCollectedRewardCount(4);
  EXPECT_TRUE(TH::IsRoundComplete());
  EXPECT_TRUE(TH::IsAllRoundsComplete());
}

TEST_F(TreasureHunterUtilsTest, RewardListsOfOtherLengths) {
  // Three ids: each round pays, the bonus is out of range.
  UseRewards("[3201,3202,3203]");
  EXPECT_EQ(TH::GetRewardData(2)->index, 3203);
  // The bonus is index 3, which a list of three ids does not reach. The rounds themselves use only
  // 0 to 2.
  EXPECT_EQ(TH::GetBonusRewardData(), nullptr);
  EXPECT_TRUE(logs.Contains("[Event_TreasureHunterUtils] Reward list has 3 rewards, expected 4"));
  EXPECT_TRUE(logs.Contains("[Event_TreasureHunterUtils] Reward index 3 out of range"));
  // Five ids: warned on every lookup, the fifth never used.
  UseRewards("[3201,3202,3203,3204,3205]");
  // Cleared so that the warnings of the list before cannot satisfy the checks below.
  logs.lines.clear();
  EXPECT_EQ(TH::GetRewardData(3)->index, 3204);
  // Index 4 is refused as invalid although the list has a fifth id. That differs from the message
  // for index 3 above, which was valid but lay beyond the list.
  EXPECT_EQ(TH::GetRewardData(4), nullptr);
  EXPECT_TRUE(logs.Contains("[Event_TreasureHunterUtils] Reward list has 5 rewards, expected 4"));
  EXPECT_TRUE(logs.Contains("[Event_TreasureHunterUtils] Invalid reward index: 4"));
  // A letter among five items is skipped: four ids, no warning.
  UseRewards("[3201,x,3202,3203,3204]");
  logs.lines.clear();
  // The ids behind the skipped entry move up, so index 1 is 3202 and the list has the expected
  // length.
  EXPECT_EQ(TH::GetRewardData(1)->index, 3202);
  EXPECT_FALSE(logs.Contains("expected 4"));
  // An id without a row.
  UseRewards("[9999,3202,3203,3204]");
  EXPECT_EQ(TH::CollectRoundReward(), nullptr);
  EXPECT_TRUE(logs.Contains("[Event_TreasureHunterUtils] Reward data not found for index: 9999"));
  // A payment that fails leaves the count alone, so the same round can be paid once its row
  // exists.
  EXPECT_EQ(TH::GetCollectedRewardCount(), 0);
}

TEST_F(TreasureHunterUtilsTest, RewardsArePaidInTheGracePeriodAndRefusedAfterIt) {
  EnterGrace();
  ASSERT_NE(TH::CollectRoundReward(), nullptr);
  EXPECT_EQ(TH::GetCollectedRewardCount(), 1);
  // Only one round has been collected, yet the bonus is paid: the call does not check for a
  // complete cycle, so its caller has to.
  ASSERT_NE(TH::CollectBonusReward(), nullptr);
  // One hour past the end of the grace period, when the event no longer pays.
  SetClock(Record().GracePeriodEnd.AddHours(1));
  EXPECT_EQ(TH::CollectRoundReward(), nullptr);
  EXPECT_TRUE(logs.Contains("[Event_TreasureHunterUtils] Event is not active. Cannot collect reward."));
}

TEST_F(TreasureHunterUtilsTest, WithoutTheInstanceNothingIsReadOrWritten) {
  // The slot now holds another event, while the record of the treasure game still exists. Reads
  // give 0 or null and writes are dropped with a log line.
  events_test::FillEvents({{"Event_EggDrop", 1, "Event_MiniGame", 3, 1, true, "Popup"}});
  EXPECT_EQ(TH::GetCollectedRewardCount(), 0);
  EXPECT_TRUE(logs.Contains("[Event_TreasureHunterUtils] Current event is not TreasureHunter"));
  TH::SetFoundTreasureCount(2);
  EXPECT_TRUE(
      logs.Contains("[Event_TreasureHunterUtils] Cannot set found treasure count: event is not TreasureHunter"));
  TH::SaveRoundData({});
  EXPECT_TRUE(logs.Contains("[Event_TreasureHunterUtils] Cannot save round data: event is not TreasureHunter"));
  EXPECT_EQ(TH::LoadRoundData(), nullptr);
  EXPECT_EQ(TH::CollectRoundReward(), nullptr);
  // The record looked at here is still the treasure game's own, which shows that the refused write
  // did not reach it.
  EXPECT_EQ(Record().CustomData.count("FoundTreasureCount"), 0u);
}

TEST_F(TreasureHunterUtilsTest, TheSavedRoundRoundTripsAndBadTextsReadAsNone) {
  TH::RoundSaveData round;
  TH::TreasureSaveData t;
  // The cells match the place and size on a board six cells wide: x 1 and y 2 give 2 * 6 + 1 = 13,
  // so three columns cover 13 to 15 and the second row 19 to 21. The original size is the other
  // way round, so a mixed-up pair would show.
  t.positionX = 1;
  t.positionY = 2;
  t.sizeX = 3;
  t.sizeY = 2;
  t.originalSizeX = 2;
  t.originalSizeY = 3;
  t.spriteIndex = 4;
  t.occupiedBlockIndices = {13, 14, 15, 19, 20, 21};
  t.isFound = true;
  t.standIndex = 2;
  round.treasures.push_back(t);
  // Not in ascending order on purpose: the order must survive the round trip as well.
  round.destroyedBlockIndices = {20, 13};
  TH::SaveRoundData(round);
  const std::string text = Record().CustomData.at("RoundData");
  EXPECT_THAT(text, HasSubstr("\"treasures\":[{\"positionX\":1,"));
  EXPECT_THAT(text, HasSubstr("\"isFound\":true"));
  auto loaded = TH::LoadRoundData();
  ASSERT_NE(loaded, nullptr);
  // Writing the loaded round again and comparing the texts covers every saved field at once.
  EXPECT_EQ(TH::ToJson(*loaded), text);

  // Broken syntax, a wrong root type and wrong types at different depths. Each must end in null
  // and a log line, not in an exception that reaches the caller.
  for (const char* bad : {"{", "[1,2]", R"({"treasures":5})", R"({"destroyedBlockIndices":["a"]})",
                          R"({"treasures":[{"isFound":"yes"}]})"}) {
    Record().Set("RoundData", std::string(bad));
    logs.lines.clear();
    EXPECT_EQ(TH::LoadRoundData(), nullptr) << bad;
    EXPECT_TRUE(logs.Contains("[Event_TreasureHunterUtils] Failed to load round data: ")) << bad;
  }
  Record().Set("RoundData", std::string());
  EXPECT_EQ(TH::LoadRoundData(), nullptr);
}

TEST_F(TreasureHunterUtilsTest, OutOfRangeEntriesOfASavedRoundAreSkipped) {
  // Builds one saved treasure in which only the stand and the cells vary, so each entry below is
  // wrong in just one respect.
  auto treasure = [](int stand, const std::string& cells) {
    return R"({"positionX":0,"positionY":0,"sizeX":1,"sizeY":1,"originalSizeX":1,"originalSizeY":1,"spriteIndex":0,)"
           R"("occupiedBlockIndices":)" +
           cells + R"(,"isFound":false,"standIndex":)" + std::to_string(stand) + "}";
  };
  // In order: kept; stand 3 is beyond 0 to 2; cell 36 is beyond 0 to 35; cell 0 is already taken;
  // cell 2 is named twice; kept; kept; stand 0 is in use. A refused entry does not hold its stand,
  // so stand 1 is still free for cell 4. Of the broken blocks only 3 and 4 remain, without the
  // repeated 3.
  const std::string text = R"({"treasures":[)" + treasure(0, "[0]") + "," + treasure(3, "[1]") + "," +
                           treasure(1, "[36]") + "," + treasure(1, "[0]") + "," + treasure(1, "[2,2]") + "," +
                           treasure(1, "[4]") + "," + treasure(2, "[5]") + "," + treasure(0, "[6]") +
                           R"(],"destroyedBlockIndices":[3,-1,3,40,4]})";
  Record().Set("RoundData", text);
  auto loaded = TH::LoadRoundData();
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->treasures.size(), 3u);
  EXPECT_EQ(loaded->treasures[0].occupiedBlockIndices, std::vector<int>{0});
  EXPECT_EQ(loaded->treasures[1].occupiedBlockIndices, std::vector<int>{4});
  EXPECT_EQ(loaded->treasures[2].occupiedBlockIndices, std::vector<int>{5});
  EXPECT_EQ(loaded->destroyedBlockIndices, (std::vector<int>{3, 4}));
}

TEST_F(TreasureHunterUtilsTest, AddDestroyedBlockAppendsOnce) {
  TH::AddDestroyedBlock(7);  // no round yet: a round of that one cell
  auto round = TH::LoadRoundData();
  ASSERT_NE(round, nullptr);
  EXPECT_TRUE(round->treasures.empty());
  EXPECT_EQ(round->destroyedBlockIndices, std::vector<int>{7});
  logs.lines.clear();
  const std::string before = Record().CustomData.at("RoundData");
  TH::AddDestroyedBlock(7);
  // A repeated cell leaves the saved text as it was and does not even save again.
  EXPECT_EQ(Record().CustomData.at("RoundData"), before);
  EXPECT_FALSE(logs.Contains("Round data saved"));
  TH::AddDestroyedBlock(8);
  EXPECT_EQ(TH::GetDestroyedBlockIndices(), (std::vector<int>{7, 8}));
  EXPECT_TRUE(TH::IsBlockDestroyed(8));
  // Empties the list of broken blocks, while the call after it removes the round itself, which
  // then reads as null.
  TH::ClearDestroyedBlocks();
  EXPECT_TRUE(TH::GetDestroyedBlockIndices().empty());
  TH::ClearRoundData();
  EXPECT_EQ(TH::LoadRoundData(), nullptr);
}

}  // namespace
