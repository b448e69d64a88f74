/*
 * Checks the bots' score simulation in Event_RankUtils, first as single calculations and then
 * through a stored event record. The plain tests pin growth types, pace factors, target scores and
 * step results for fixed names and seeds. RankRaceStepsTest then starts an event, saves a list
 * with two bots and the player, and moves the clock or asks for an offline run. Both routes must
 * lead the same bots to the same ceilings, so a change to the name hash or the generator shows up
 * in the expected numbers.
 */
#include "game/core/SubtractiveRandom.h"
#include "game/events/Event_RankUtils.h"
#include "tests/game/events/EventsTestSupport.h"

#include <string>
#include <vector>

namespace {

using Utils = Event_RankUtils;

// Id and nickname are the same text, so a result derived from either one is the same for a given
// name.
RankUser Bot(const std::string& name, std::int64_t score) {
  RankUser u;
  u.BotId = name;
  u.Nickname = name;
  u.Score = score;
  return u;
}

// A Normal-type nickname (hash remainder 35..74) whose pace factor is close to the given value.
std::string NormalNamed(double pace) {
  // Tries b0, b1, b2 and so on, so the name found is the same on each run. An empty result means
  // no candidate matched, which the caller must check for.
  for (int i = 0; i < 100000; ++i) {
    const std::string name = "b" + std::to_string(i);
    if (Utils::GetBotGrowthType(Bot(name, 0)) == Utils::BotGrowthType::Normal &&
        std::abs(Utils::PaceFactor(name) - pace) < 0.0005)
      return name;
  }
  return {};
}

TEST(RankBotSimulationTest, KnownAnswersOfTheGeneratorAndTheCeilings) {
  EXPECT_EQ(Utils::GetBotGrowthType(Bot("Mossy", 0)), Utils::BotGrowthType::Normal);
  EXPECT_NEAR(Utils::PaceFactor("Mossy"), 0.938264687, 1e-9);
  // The target scales with the pace factor: a pace of 1 gives about 714, and 714 x 0.938 is about
  // 670. Bram's 421 at pace 0.842 implies a base near 500, so the Passive type aims lower than
  // Normal.
  EXPECT_EQ(Utils::CalculateBotTargetScore(Bot("Mossy", 0), 0, Utils::GetDifficultySettings(0), 1000), 670);
  EXPECT_EQ(Utils::CalculateBotTargetScore(Bot("Mossy", 0), 0, Utils::GetDifficultySettings(2), 1000), 4467);
  EXPECT_EQ(Utils::GetBotGrowthType(Bot("Bram", 0)), Utils::BotGrowthType::Passive);
  EXPECT_NEAR(Utils::PaceFactor("Bram"), 0.842356676, 1e-9);
  EXPECT_EQ(Utils::CalculateBotTargetScore(Bot("Bram", 0), 0, Utils::GetDifficultySettings(0), 1000), 421);

  const std::string one = NormalNamed(1.0);
  ASSERT_FALSE(one.empty());
  // The name's pace may be off by 0.0005, which moves 714 by about 0.4 and 4761 by about 2.4; the
  // tolerances of 1 and 4 cover that plus rounding.
  EXPECT_NEAR(
      static_cast<double>(Utils::CalculateBotTargetScore(Bot(one, 0), 0, Utils::GetDifficultySettings(0), 1000)), 714,
      1);
  EXPECT_NEAR(
      static_cast<double>(Utils::CalculateBotTargetScore(Bot(one, 0), 0, Utils::GetDifficultySettings(2), 1000)), 4761,
      4);
}

TEST(RankBotSimulationTest, DifficultyAndChanceFollowTheGradeAndTheGap) {
  EXPECT_EQ(Utils::GetDifficultySettings(3).ScoreGainMax, 200);
  // A grade below the range still gets usable settings instead of failing.
  EXPECT_EQ(Utils::GetDifficultySettings(-1).ScoreGainMax, 80);
  SubtractiveRandom rnd(7);
  EXPECT_DOUBLE_EQ(Utils::CalculateChangeProb(Bot("Mossy", 40), 0, Utils::GetDifficultySettings(0), rnd), 0.15);
  RankUser inactive;
  // Takes the first name that hashes to Inactive. Its score of 30 is not 0, so the bulk run below
  // can show that it neither grows nor is reset.
  for (int i = 0; i < 1000 && inactive.Nickname.empty(); ++i)
    if (Utils::GetBotGrowthType(Bot("i" + std::to_string(i), 0)) == Utils::BotGrowthType::Inactive)
      inactive = Bot("i" + std::to_string(i), 30);
  ASSERT_FALSE(inactive.Nickname.empty());
  // The bot trails the player by 70 points, yet its chance is exactly 0: the growth type outweighs
  // the gap.
  EXPECT_EQ(Utils::CalculateChangeProb(inactive, 100, Utils::GetDifficultySettings(0), rnd), 0.0);
  EXPECT_EQ(Utils::CalculateScoreIncrease(inactive, 100, Utils::GetDifficultySettings(0), 1, 0, rnd), 0);
  // The gain is random, so the lower bound of 10 is checked over 50 draws rather than one.
  for (int i = 0; i < 50; ++i)
    EXPECT_GE(Utils::CalculateScoreIncrease(Bot("Mossy", 500), 10, Utils::GetDifficultySettings(0), 0, 0, rnd), 10);

  // Bulk steps: 60 h is 5760 steps at most; no bot passes its ceiling; inactive bots stay.
  std::vector<RankUser> users = {Bot("Mossy", 0), Bot("Bram", 0), inactive};
  RankUser me;
  // The player's entry sits in the same list and must come out with its 300 untouched, since bot
  // steps may not move it.
  me.IsMe = true;
  me.Score = 300;
  users.push_back(me);
  SubtractiveRandom steps(12345);
  // 5760 is 48 h x 60 min x 2 steps. That is enough for both active bots to reach the targets
  // pinned in the first test, 670 and 421.
  Utils::SimulateBotSteps(users, Utils::MAX_BULK_STEPS, 60, 0, steps);
  EXPECT_EQ(users[0].Score, 670);
  EXPECT_EQ(users[1].Score, 421);
  EXPECT_EQ(users[2].Score, 30);
  EXPECT_EQ(users[3].Score, 300);
}

}  // namespace

namespace {

class RankRaceStepsTest : public events_test::EventsTest {
 protected:
  // The event table and the clock must be in place before StartEvent, and the record can be looked
  // up only once the event has started.
  void SetUp() override {
    EventsTest::SetUp();
    events_test::FillEvents({{"Event_PrestigeClub", 1, "Event_Rank", 14, 2}});
    SetClock(eng::DateTime(2025, 3, 10, 12, 0, 0));
    ASSERT_TRUE(EventHelper::StartEvent("Event_PrestigeClub"));
    rank = &RecordOf("Event_PrestigeClub");
    // Points the cycle at Event_PrestigeClub_1, the item that the live test adds to the player and
    // expects back as the score.
    rank->Set("CurrentItemIndex", 1);
    RankUser me;
    me.IsMe = true;
    Utils::SaveRankList(*rank, {Bot("Mossy", 0), Bot("Bram", 0), me});
  }
  EventRecord* rank = nullptr;
};

TEST_F(RankRaceStepsTest, LiveUpdatesNeedAWholeMinuteAndTakeTwoStepsAMinuteAtMostTen) {
  UDS().AddItem(E_ItemType::Event_PrestigeClub_1, 120);
  Utils::UpdateRanking();
  EXPECT_FALSE(rank->Get("LastUpdateTime", "").empty()) << "the first call starts the clock";
  const std::string first = rank->Get("LastUpdateTime", "");
  SetClock(eng::DateTime(2025, 3, 10, 12, 0, 50));
  Utils::UpdateRanking();
  EXPECT_EQ(rank->Get("LastUpdateTime", ""), first) << "within the minute: nothing";
  // The call at 50 s left the stored time alone, so the elapsed time counts from 12:00:00 and is
  // 10.5 minutes. Two steps a minute would give about 20, which the cap cuts to 10.
  SetClock(eng::DateTime(2025, 3, 10, 12, 10, 30));
  Utils::UpdateRanking();
  EXPECT_TRUE(logs.Contains("[Event_RankUtils] Ranking updated: 10.5 minutes elapsed, 10 cycles processed"));
  const std::vector<RankUser> list = Utils::GetRankList(false);
  const auto me = std::find_if(list.begin(), list.end(), [](const RankUser& u) { return u.IsMe; });
  ASSERT_NE(me, list.end());
  EXPECT_EQ(me->Score, 120) << "the player's entry follows the cycle item";
  for (const RankUser& u : list) EXPECT_GE(u.Score, 0);
}

TEST_F(RankRaceStepsTest, ABulkRunOverSixtyHoursTakesFortyEightHoursOfSteps) {
  // 60 hours at two steps a minute would be 7200 steps; the run stops at 5760 but still logs the
  // full 60 hours.
  eng::Task<void> run = Utils::ProcessOfflineScoreUpdates(*rank, 60);
  ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 5));
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_TRUE(logs.Contains("[Event_RankUtils] Offline: Simulated 5760 score updates over 60.00 hours"));
  const std::vector<RankUser> list = Utils::GetRankList(false);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Nickname, "Mossy");
  EXPECT_EQ(list[0].Score, 670) << "at its ceiling";
  EXPECT_EQ(list[1].Score, 421);
}

}  // namespace
