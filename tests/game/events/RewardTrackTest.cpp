/*
 * Checks the arithmetic of a repeating reward track: which stages a total crosses, what each one
 * needs and grants, and where the reached index is kept. The tests pass small row lists directly
 * to Event_ProgressEventUtils with a key, a growth rate and the log tag "T", so most of them need
 * no event record. When the rows run out, the track starts over with larger needs and rewards. The
 * last test goes through the table loader, which refuses needs that the track could not handle.
 */
#include "game/data/HarvestEventData.h"
#include "game/data/RewardData.h"
#include "game/data/TableLoader.h"
#include "game/events/Event_ProgressEventUtils.h"
#include "tests/game/events/EventsTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Track = Event_ProgressEventUtils<GameData::HarvestEventData>;

std::shared_ptr<GameData::HarvestEventData> Row(const std::string& key, int need, int reward) {
  auto row = std::make_shared<GameData::HarvestEventData>();
  row->event_key = key;
  row->need_count = need;
  row->reward_idx = reward;
  return row;
}

class RewardTrackTest : public events_test::EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    // The booster row leaves its last column empty on purpose; the warning test depends on it.
    player_test::FillRewards({{"1", "Coin_A", "100", ""}, {"2", "Dice", "4", ""}, {"3", "Booster", "30", ""}});
  }
  // K has two rows, One has a single row to repeat, and default stands in for keys that have no
  // rows of their own.
  Track::RowList rows = {Row("K", 10, 1), Row("K", 20, 2), Row("default", 5, 1), Row("One", 25, 2)};
};

TEST_F(RewardTrackTest, TheWorkedTrackOfTenAndTwentyWithHalfGrowth) {
  // With two rows, index i uses row i % 2 in pass i / 2, and the need is multiplied by 1 + 0.5 x
  // pass: 10 and 20, then 15 and 30, then 20 and 40.
  const int needs[] = {10, 20, 15, 30, 20, 40};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Track::GetNeedCountAtIndex(rows, "K", i, 0.5f, "T"), needs[i]) << i;
  // Entry i is the sum of the needs before stage i, so stage 0 starts at 0 and stage 3 at 10 + 20
  // + 15 = 45.
  const int accumulated[] = {0, 10, 30, 45, 75};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Track::GetAccumulatedNeedCountAtIndex(rows, "K", i, 0.5f, "T"), LargeNumber(accumulated[i])) << i;

  // A total of 50 passes the marks at 10, 30 and 45 but not 75, so three stages are reported.
  const auto stages = Track::CheckRewardsWithoutSave(rows, "K", LargeNumber(50), 0, 0.5f, "T");
  ASSERT_EQ(stages.size(), 3u);
  EXPECT_EQ(stages[2].RewardIdxBefore, 2);
  EXPECT_EQ(stages[2].RewardIdxAfter, 3);
  EXPECT_EQ(stages[2].StageNeedCount, 15);
  // Stage 2 is the first row again in pass 1, so its reward of 100 grows by half.
  EXPECT_EQ(stages[2].CurrentReward->amount, 150) << "pass 1 grows the reward too";
  EXPECT_EQ(stages[2].NextReward->type, E_ItemType::Dice);
  // 50 less the 45 already used leaves 5 toward the 30 that stage 3 needs.
  EXPECT_EQ(Track::GetCurrentProgressAtIndex(rows, "K", LargeNumber(50), 3, 0.5f, "T"), LargeNumber(5));
  EXPECT_EQ(Track::GetNeedCountAtIndex(rows, "K", 3, 0.5f, "T"), 30);

  // Exactly the accumulated need plus the stage's crosses it; below the saved index reads 0.
  EXPECT_EQ(Track::CheckRewardsWithoutSave(rows, "K", LargeNumber(30), 0, 0.5f, "T").size(), 2u);
  // 20 - 45 would be negative, so progress is held at 0 when the saved index is ahead of the
  // total.
  EXPECT_EQ(Track::GetCurrentProgressAtIndex(rows, "K", LargeNumber(20), 3, 0.5f, "T"), LargeNumber(0));
  EXPECT_TRUE(Track::CheckRewardsWithoutSave(rows, "K", LargeNumber(20), 3, 0.5f, "T").empty());
}

TEST_F(RewardTrackTest, GrowthTruncatesInSinglePrecisionAndOneRowRepeats) {
  EXPECT_EQ(Track::GetNeedCountAtIndex(rows, "One", 1, 0.1f, "T"), 27) << "27.5 truncated";
  // Pass 4 multiplies by 1.4, which as a float is slightly low: the product is about 34.9999994.
  // Single precision rounds it to 35 before truncation, whereas keeping it in double would give
  // 34.
  EXPECT_EQ(Track::GetNeedCountAtIndex(rows, "One", 4, 0.1f, "T"), 35);
  // With a row count of 0 there is no pass to work out, and dividing by it would fail.
  EXPECT_EQ(Track::ApplyGrowthFactor(25, 7, 0, 0.1f), 25) << "an empty list keeps the value";
  EXPECT_EQ(Track::GetNeedCountAtIndex(rows, "One", 4, 0.f, "T"), 25) << "no growth rate: every pass repeats";
}

TEST_F(RewardTrackTest, AKeyWithoutRowsTakesAllTheDefaultRowsAndNothingElse) {
  EXPECT_EQ(Track::GetNeedCountList(rows, "Event_ShineMine", "T"), (std::vector<int>{5}));
  EXPECT_EQ(Track::GetNeedCountList(rows, "K", "T"), (std::vector<int>{10, 20})) << "never mixed with default";
  // This list has neither Z nor default rows, so each lookup must end in its empty value: no
  // needs, a null reward, a need of 0 and no stages.
  Track::RowList none = {Row("K", 10, 1)};
  EXPECT_TRUE(Track::GetNeedCountList(none, "Z", "T").empty());
  EXPECT_TRUE(logs.HasError("[T] No event data found for eventKey: Z"));
  EXPECT_EQ(Track::GetRewardDataAtIndex(none, "Z", 0, 0.f, "T"), nullptr);
  EXPECT_EQ(Track::GetNeedCountAtIndex(none, "Z", 0, 0.f, "T"), 0);
  EXPECT_TRUE(Track::CheckRewardsWithoutSave(none, "Z", LargeNumber(100), 0, 0.f, "T").empty());
}

TEST_F(RewardTrackTest, MissingRewardsAndBadNeedsEndTheCheckEarly) {
  // The total of 100 covers both stages, so the missing reward 99 is what stops the check, not a
  // lack of points.
  Track::RowList broken = {Row("K", 10, 1), Row("K", 10, 99)};
  const auto stages = Track::CheckRewardsWithoutSave(broken, "K", LargeNumber(100), 0, 0.f, "T");
  EXPECT_TRUE(stages.empty()) << "stage 0's next reward is missing: the stage is not reported";
  EXPECT_TRUE(logs.HasError("[T] Reward data not found for index: 99"));
  EXPECT_TRUE(logs.HasError("[T] Cannot get reward data"));

  // A need of 0 (only a row that bypassed the table load) ends the check instead of looping.
  Track::RowList zero = {Row("K", 0, 1)};
  // A need of 0 is met by any total, so the index could climb without end.
  EXPECT_TRUE(Track::CheckRewardsWithoutSave(zero, "K", LargeNumber(5), 0, 0.f, "T").empty());
  EXPECT_TRUE(logs.HasError("Need count 0 of stage 0 is below 1"));

  // A booster without its kind is still returned, with a warning.
  Track::RowList booster = {Row("K", 10, 3)};
  EXPECT_NE(Track::GetRewardDataAtIndex(booster, "K", 0, 0.f, "T"), nullptr);
  EXPECT_TRUE(logs.HasWarning("Booster reward has empty custom_data! RewardIdx=3"));
}

TEST_F(RewardTrackTest, TheSavedIndexLivesInTheRecord) {
  EXPECT_EQ(Track::GetRewardIndex(nullptr, "RewardIdx", "T"), 0);
  EXPECT_TRUE(logs.HasError("[T] Event record is null"));
  EventRecord r;
  // A new record has no such key yet, which also reads as index 0, but without being an error.
  EXPECT_EQ(Track::GetRewardIndex(&r, "RewardIdx", "T"), 0);
  const auto stages = Track::CheckAndCollectRewards(rows, "K", LargeNumber(50), &r, "RewardIdx", 0, 0.5f, "T");
  EXPECT_EQ(stages.size(), 3u);
  // Collecting moves the saved index past the three crossed stages; as custom data it is stored as
  // text.
  EXPECT_EQ(r.CustomData.at("RewardIdx"), "3");
  EXPECT_TRUE(logs.Contains("[T] SetRewardIndex executed! 0 -> 3"));
}

TEST_F(RewardTrackTest, TheTableLoadRefusesANeedBelowOne) {
  EXPECT_THROW(events_test::FillHarvestTrack({{"K", 10, 1}, {"K", 0, 2}}), GameData::DataTableError);
  // EXPECT_THROW cannot look at the message, so a second bad table is caught by hand to check that
  // the error names the table, the column and the row, counted from 1.
  try {
    events_test::FillHarvestTrack({{"K", 10, 1}, {"K", -3, 2}});
  } catch (const GameData::DataTableError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("HarvestEventData"), std::string::npos) << what;
    EXPECT_NE(what.find("need_count"), std::string::npos) << what;
    EXPECT_NE(what.find("row 2"), std::string::npos) << what;
  }
}

}  // namespace
