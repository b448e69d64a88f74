/*
 * Checks how a finished rank turns into rewards and how medals raise the grade that multiplies
 * them. SetUp starts the event and fills four reward bases, the tier costs and the reward rows, so
 * a reward index is a base plus the offset of the rank's band. The tests write grades, medals or a
 * finished cycle straight into the event record and call Event_RankUtils. The last one follows a
 * claim through the inventory to the saved file.
 */
#include "game/core/UserData.h"
#include "game/data/RewardData.h"
#include "game/events/Event_RankUtils.h"
#include "tests/game/events/EventsTestSupport.h"

#include <string>
#include <vector>

namespace {

using Utils = Event_RankUtils;

class RankRewardsTest : public events_test::EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    events_test::FillEvents({{"Event_PrestigeClub", 1, "Event_Rank", 14, 2}});
    SetClock(eng::DateTime(2025, 3, 10, 12, 0, 0));
    ASSERT_TRUE(EventHelper::StartEvent("Event_PrestigeClub"));
    player_test::FillConfig({{"Event_PrestigeClub_RankRewards_1", "5000"},
                             {"Event_PrestigeClub_RankRewards_2", "5100"},
                             {"Event_PrestigeClub_RankRewards_3", "5200"},
                             {"Event_PrestigeClub_RankRewards_4", "5300"},
                             {"Event_PrestigeClub_Enter_Tier_Cost", "[10,20,30]"}});
    std::vector<std::vector<std::string>> rows;
    // One row per base for each of the 19 bands. Offsets above 10 leave the fourth base empty, so
    // both a full set of four rewards and a shorter one can be tested.
    for (int offset = 1; offset <= 19; ++offset) {
      rows.push_back({std::to_string(5000 + offset), "Dice", std::to_string(1000 + offset), ""});
      rows.push_back({std::to_string(5100 + offset), "Shield", "1", ""});
      rows.push_back({std::to_string(5200 + offset), "Event_PrestigeClub_Medal", "3", ""});
      rows.push_back({std::to_string(5300 + offset), offset > 10 ? "None" : "Dice", offset > 10 ? "0" : "10", ""});
    }
    player_test::FillRewards(rows);
  }
  EventRecord& Rank() { return RecordOf("Event_PrestigeClub"); }
};

TEST_F(RankRewardsTest, EachRankFallsInItsBand) {
  // Ranks 1 to 15 have a band each, 16 to 20 share 16, 21 opens 17, 26 to 30 share 18, and 31
  // onward takes 19. A player without a rank, 0 or -1, also falls into the last band.
  const std::vector<std::pair<int, int>> bands = {{1, 1},   {15, 15}, {16, 16}, {20, 16}, {21, 17},
                                                  {26, 18}, {30, 18}, {31, 19}, {0, 19},  {-1, 19}};
  for (const auto& [rank, offset] : bands) EXPECT_EQ(Utils::GetRankRewardOffset(rank), offset) << "rank " << rank;
  const std::vector<GameData::RewardData> rewards = Utils::GetRankRewards(16, 0);
  ASSERT_EQ(rewards.size(), 3u) << "the empty row is skipped";
  // Base 5000 plus offset 16 gives row 5016, with an amount of 1000 + 16; grade 0 adds nothing to
  // it.
  EXPECT_EQ(rewards[0].index, 5016);
  EXPECT_EQ(rewards[0].amount, 1016);
  EXPECT_EQ(rewards[2].index, 5216);
}

TEST_F(RankRewardsTest, TheGradeRaisesEveryRewardButMedals) {
  Rank().Set(Utils::Key(E_RankDataKey::MyVipGrade), 2);
  const std::vector<GameData::RewardData> rewards = Utils::GetRankRewards(1, 0);
  ASSERT_EQ(rewards.size(), 4u);
  // Each grade adds a tenth: 1001 x 1.2 = 1201.2, and the fraction is dropped.
  EXPECT_EQ(rewards[0].amount, 1201) << "1001 x 1.2";
  EXPECT_EQ(rewards[2].type, E_ItemType::Event_PrestigeClub_Medal);
  // Medals decide the grade, so the grade may not multiply them; the 3 in the row stays 3.
  EXPECT_EQ(rewards[2].amount, 3);
  // The second argument is added to the stored grade: 2 + 1 gives 1001 x 1.3 = 1301.3, cut to
  // 1301.
  EXPECT_EQ(Utils::GetRankRewards(1, 1)[0].amount, 1301) << "the room's preview: first place at the next grade";
  Rank().Set(Utils::Key(E_RankDataKey::RankList), std::string());
  // Leaves one reward row in the table, so rank 1 finds 5001 but not 5101 from the second base.
  player_test::FillRewards({{"5001", "Dice", "5", ""}});
  EXPECT_THROW(Utils::GetRankRewards(1, 0), std::out_of_range) << "a missing row fails the call";
}

TEST_F(RankRewardsTest, MedalsRaiseTheGradeAsFarAsTheyReachInOneCheck) {
  EXPECT_EQ(Utils::GetMaxVipGrade(), 3);
  EXPECT_EQ(Utils::GetAccumulatedTierCost(2), 30);
  // The costs add up to 10, 30 and 60; a grade past the end returns the full sum instead of
  // reading beyond the list.
  EXPECT_EQ(Utils::GetAccumulatedTierCost(9), 60);
  EXPECT_EQ(Utils::GetAccumulatedTierCost(0), 0);
  // 35 medals cover 10 + 20 but not the 60 needed for grade 3, so one check goes straight from 0
  // to 2. The 5 left over count toward the next cost of 30.
  Rank().EventInventory[E_ItemType::Event_PrestigeClub_Medal] = LargeNumber(35);
  EXPECT_TRUE(Utils::CheckAndUpgradeVipGrade());
  EXPECT_EQ(Utils::GetMyVipGrade(), 2);
  EXPECT_EQ(logs.Count("[Event_RankUtils] VipGrade upgraded: 0 -> 2 (Medals: 35)"), 1);
  EXPECT_FALSE(Utils::CheckAndUpgradeVipGrade());
  EXPECT_EQ(Utils::GetNextTierCost(), 30);
  EXPECT_FLOAT_EQ(Utils::GetCurrentTierProgress(), 5.f / 30.f);
  EXPECT_EQ(Utils::GetCurrentTierProgressCount(), 5);

  Rank().EventInventory[E_ItemType::Event_PrestigeClub_Medal] = LargeNumber(500);
  EXPECT_TRUE(Utils::CheckAndUpgradeVipGrade());
  EXPECT_EQ(Utils::GetMyVipGrade(), 3) << "the highest grade is the number of costs";
  // At the top grade there is no next cost to divide by, so progress is fixed at full while the
  // count and the next cost read 0.
  EXPECT_FLOAT_EQ(Utils::GetCurrentTierProgress(), 1.f);
  EXPECT_EQ(Utils::GetCurrentTierProgressCount(), 0);
  EXPECT_EQ(Utils::GetNextTierCost(), 0);
  EXPECT_FALSE(Utils::CheckAndUpgradeVipGrade());
  // The setter also keeps the grade within the range set by the number of costs.
  Utils::SetMyVipGrade(9);
  EXPECT_EQ(Utils::GetMyVipGrade(), 3);
}

TEST_F(RankRewardsTest, TheClaimGrantsTheRankRewardsOnceAndSavesThemWithTheFile) {
  Rank().Set(Utils::Key(E_RankDataKey::MyVipGrade), 1);
  // Writes the finished cycle's result by hand: the claim depends on these stored values, so no
  // race has to be played.
  Rank().Set(Utils::Key(E_RankDataKey::PreviousCycleRewardAvailable), true);
  Rank().Set(Utils::Key(E_RankDataKey::PreviousCycleRank), 2);
  Rank().Set(Utils::Key(E_RankDataKey::PreviousCycleScore), 70);
  // Taken before the claim, so the test does not depend on how many dice a new user starts with.
  const LargeNumber dice = UDS().GetItemCount(E_ItemType::Dice);
  const std::vector<GameData::RewardData> granted = Utils::ClaimPreviousCycleReward();
  ASSERT_EQ(granted.size(), 4u);
  // 1002 x 1.1 is cut to 1102 and 10 x 1.1 is 11; each row is rounded by itself before the sum of
  // 1113.
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Dice), dice + LargeNumber(1102 + 11)) << "both dice rows, x 1.1";
  EXPECT_EQ(Utils::GetMedalCount(), 3);
  EXPECT_FALSE(Utils::CanClaimPreviousCycleReward());
  EXPECT_EQ(Utils::GetPreviousCycleData().rank, 0);

  EXPECT_TRUE(Utils::ClaimPreviousCycleReward().empty()) << "a second tap grants nothing";
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Dice), dice + LargeNumber(1113));
  EXPECT_EQ(Utils::GetMedalCount(), 3);

  // The save happens after the claim returns, so frames have to run before the file can be read.
  ASSERT_TRUE(RunUntil([&] { return StoredRecord().is_object(); }, 2)) << "saved with the file";
  const nlohmann::json stored = StoredRecord()["EventRecordMap"]["Event_PrestigeClub_v1"];
  // The record keeps its custom values as text, so a false flag is stored as "0" and not as a JSON
  // boolean.
  EXPECT_EQ(stored["CustomData"]["PreviousCycleRewardAvailable"], "0");
  EXPECT_EQ(stored["EventInventory"]["Event_PrestigeClub_Medal"]["coefficient"], 3.0);
}

}  // namespace
