/*
 * Checks the rules for starting, extending and claiming boosters, and the bonuses that a player's
 * star count unlocks, directly on the player's record. The tests put the manual clock or the star
 * count at a chosen value, call the helper, and compare the record or the returned number. Booster
 * results depend on the dates stored by earlier calls, so the steps within a test can't be
 * reordered. Star bonuses are worked out from the loaded reward table and the current star count.
 */
#include "game/hud/BoosterEvents.h"
#include "game/hud/BoosterHelper.h"
#include "game/hud/StarBonusHelper.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using eng::DateTime;

class BoosterTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    // The record exists only after the base set-up, so the pointer is taken here.
    record = &UseRecord();
  }
  const BoostRecord& CoinUp() { return record->BoosterRecordMap.at(E_BoostType::Boost_CoinUp); }
  UserData* record = nullptr;
};

TEST_F(BoosterTest, StartingAnActiveBoosterExtendsItAndAnExpiredOneRestarts) {
  std::vector<std::pair<E_BoostType, int>> raised;
  auto subscription = BoosterEvents::SubscribeActivated([&](E_BoostType t, int m) { raised.emplace_back(t, m); });

  BoosterHelper::ActivateBooster(E_BoostType::Boost_CoinUp, 10);
  EXPECT_EQ(CoinUp().StartDate, DateTime(2025, 3, 10, 12, 0, 0));
  EXPECT_EQ(CoinUp().EndDate, DateTime(2025, 3, 10, 12, 10, 0));
  EXPECT_FALSE(CoinUp().IsChecked);
  // Set by hand so that the next start shows whether an extension keeps the flag; a restart clears
  // it.
  record->BoosterRecordMap[E_BoostType::Boost_CoinUp].IsChecked = true;

  SetClock(DateTime(2025, 3, 10, 12, 5, 0));
  // Five minutes are still left, and the new ten are added to the old end: 12:10 becomes 12:20,
  // not 12:15.
  BoosterHelper::ActivateBooster(E_BoostType::Boost_CoinUp, 10);
  EXPECT_EQ(CoinUp().StartDate, DateTime(2025, 3, 10, 12, 0, 0));
  EXPECT_EQ(CoinUp().EndDate, DateTime(2025, 3, 10, 12, 20, 0));
  EXPECT_TRUE(CoinUp().IsChecked);

  // The end is exclusive: one tick before 12:20 the booster is active, at 12:20 it is not.
  SetClock(DateTime(2025, 3, 10, 12, 20, 0).AddTicks(-1));
  EXPECT_TRUE(BoosterHelper::IsBoosterActive(E_BoostType::Boost_CoinUp));
  SetClock(DateTime(2025, 3, 10, 12, 20, 0));
  EXPECT_FALSE(BoosterHelper::IsBoosterActive(E_BoostType::Boost_CoinUp));

  SetClock(DateTime(2025, 3, 10, 12, 30, 0));
  BoosterHelper::ActivateBooster(E_BoostType::Boost_CoinUp, 10);
  EXPECT_EQ(CoinUp().StartDate, DateTime(2025, 3, 10, 12, 30, 0));
  EXPECT_EQ(CoinUp().EndDate, DateTime(2025, 3, 10, 12, 40, 0));
  EXPECT_FALSE(CoinUp().IsChecked);
  // A new start, an extension and a restart raise one event apiece, with the minutes asked for
  // rather than the total left.
  EXPECT_EQ(raised, (std::vector<std::pair<E_BoostType, int>>(3, {E_BoostType::Boost_CoinUp, 10})));
  EXPECT_TRUE(logs.Contains("[BoosterHelper] Activated new Boost_CoinUp for 10 minutes"));
  EXPECT_TRUE(logs.Contains("[BoosterHelper] Reactivated expired Boost_CoinUp for 10 minutes"));
  EXPECT_FALSE(BoosterHelper::IsBoosterActive(E_BoostType::Boost_LuckyRoll));
}

TEST_F(BoosterTest, BoosterNamesParseInAnyCase) {
  struct Case {
    const char* text;
    bool parses;
    E_BoostType type;
  } cases[] = {{"Boost_GoldRush", true, E_BoostType::Boost_GoldRush},
               {"BOOST_LUCKYROLL", true, E_BoostType::Boost_LuckyRoll},
               {"3", true, E_BoostType::Boost_CoinUp},
               {"", false, E_BoostType::Boost_DiceMatch},
               {"GoldRush", false, E_BoostType::Boost_DiceMatch}};
  for (const Case& c : cases) {
    // Preset to a value that the failing cases must replace: a failed parse resets the output to
    // Boost_DiceMatch instead of leaving it alone.
    E_BoostType type = E_BoostType::Boost_GoldRush;
    EXPECT_EQ(BoosterHelper::TryParseBoostType(c.text, type), c.parses) << c.text;
    EXPECT_EQ(type, c.type) << c.text;
  }
}

TEST_F(BoosterTest, TheFreeBoosterComesEveryFourHoursOnceBoostersAreUnlocked) {
  // A new player's clock starts now.
  BoosterHelper::InitializeFreeBoosterSystem(true);
  EXPECT_EQ(record->LastFreeBoosterTime, DateTime(2025, 3, 10, 12, 0, 0));
  // Four hours have passed, so only the lock can refuse the claim. The refusal must not move the
  // last claim time, or the later claim at 16:00 would fail.
  SetClock(DateTime(2025, 3, 10, 16, 0, 0));
  EXPECT_FALSE(BoosterHelper::CheckAndClaimFreeBooster());  // boosters still locked
  record->TutorialProgress.CompletedSteps.insert(E_TutorialStep::Onboarding_Complete);
  // The clock goes back to one second short of four hours, now with boosters unlocked, to test the
  // time limit alone.
  SetClock(DateTime(2025, 3, 10, 15, 59, 59));
  EXPECT_FALSE(BoosterHelper::CheckAndClaimFreeBooster());
  SetClock(DateTime(2025, 3, 10, 16, 0, 0));
  EXPECT_TRUE(BoosterHelper::CheckAndClaimFreeBooster());
  EXPECT_EQ(record->LastFreeBoosterTime, DateTime(2025, 3, 10, 16, 0, 0));
  ASSERT_EQ(record->BoosterRecordMap.size(), 1u);
  const auto& [type, booster] = *record->BoosterRecordMap.begin();
  EXPECT_NE(type, E_BoostType::Boost_GoldRush);
  // The kind is drawn at random, so the expected length is derived from whichever kind came.
  const int minutes = type == E_BoostType::Boost_LuckyRoll ? 15 : type == E_BoostType::Boost_CoinUp ? 10 : 30;
  EXPECT_EQ(booster.EndDate, DateTime(2025, 3, 10, 16, 0, 0).AddMinutes(minutes));
  // The claim just made restarted the four-hour wait.
  EXPECT_FALSE(BoosterHelper::CheckAndClaimFreeBooster());

  // A player who never had one can claim at once.
  record->LastFreeBoosterTime = DateTime::MinValue;
  // MinValue stands for no claim so far; with false the set-up must keep it, since writing the
  // current time would start a wait.
  BoosterHelper::InitializeFreeBoosterSystem(false);
  EXPECT_TRUE(logs.Contains("[BoosterHelper] Free booster system initialized. User can claim immediately."));
  EXPECT_EQ(record->LastFreeBoosterTime, DateTime::MinValue);
  EXPECT_TRUE(BoosterHelper::CheckAndClaimFreeBooster());
}

class StarBonusTest : public player_test::PlayerDataTest {};

TEST_F(StarBonusTest, BonusesAddUpOverTheReachedRows) {
  UserData& u = UseRecord();
  EXPECT_EQ(StarBonusHelper::GetMaxDiceBonus(), 0);  // no table loaded
  EXPECT_TRUE(StarBonusHelper::IsCollectionUnlocked());
  // A row holds the stars needed, the bonus type and its value. The rows are deliberately not
  // sorted by stars: 9 comes before 7.
  player_test::FillStarRewards({{2, "Inc_MaxDice", 5},
                                {6, "Inc_MaxDice", 5},
                                {4, "Inc_MaxRollMult", 3},
                                {9, "Inc_MaxRollMult", 5},
                                {7, "Inc_MaxRollMult", 4},
                                {12, "Open_Collection", 0},
                                {20, "Open_Collection", 0}});
  u.StarCount = 1;
  EXPECT_EQ(StarBonusHelper::GetMaxDiceBonus(), 0);
  EXPECT_EQ(StarBonusHelper::GetMaxRollMultBonus(), 0);
  u.StarCount = 8;
  // Eight stars reach the rows at 2 and 6, so 5 + 5 = 10.
  EXPECT_EQ(StarBonusHelper::GetMaxDiceBonus(), 10);
  // Roll multipliers do not add up: the reached values are 3 and 4, and the result is 4, not 7.
  EXPECT_EQ(StarBonusHelper::GetMaxRollMultBonus(), 4);
  EXPECT_EQ(StarBonusHelper::GetRechargeDiceBonus(), 0);
  // Rows for this type exist at 12 and 20 stars, so it is closed at 8; reaching the first of them
  // is enough to open it.
  EXPECT_FALSE(StarBonusHelper::IsCollectionUnlocked());
  EXPECT_TRUE(StarBonusHelper::IsUnlocked(E_AccountBonusType::Open_AutoRoll));  // no row: open
  u.StarCount = 12;
  EXPECT_TRUE(StarBonusHelper::IsCollectionUnlocked());
}

}  // namespace
