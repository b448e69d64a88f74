// Timed boosters on the manual game clock: queries, ends, the gold rush, the red dot, the free
// booster and the events (raised after the record change and its save).
#include "engine/core/Random.h"
#include "engine/storage/SaveFile.h"
#include "game/core/Const.h"
#include "game/hud/BoosterEvents.h"
#include "game/hud/BoosterHelper.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using eng::DateTime;
using eng::TimeSpan;
using K = E_BoostType;

// The fixture's clock starts at this moment, so a booster started before any clock change has it
// as its start date.
const DateTime kNoon(2025, 3, 10, 12, 0, 0);

// Writes the booster events into one journal, in the order they are raised, as "on kind minutes"
// or "off kind". Comparing the whole journal also proves that no further event came.
class BoosterHelperTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    record = &UseRecord();
    activations = BoosterEvents::SubscribeActivated(
        [this](K k, int m) { journal.push_back("on " + EnumToString(k) + " " + std::to_string(m)); });
    deactivations = BoosterEvents::SubscribeDeactivated([this](K k) { journal.push_back("off " + EnumToString(k)); });
  }
  // Uses at() so that a missing record throws; operator[] would add an empty record and spoil the
  // checks that the map stays empty.
  BoostRecord& Rec(K kind) { return record->BoosterRecordMap.at(kind); }
  void At(int hour, int minute, int second = 0) { SetClock(DateTime(2025, 3, 10, hour, minute, second)); }

  UserData* record = nullptr;
  std::vector<std::string> journal;
  // The handlers write to the journal through this, so the subscriptions must not outlive the
  // fixture. Declared after the journal, they are destroyed before it.
  eng::Subscription activations, deactivations;
};

TEST_F(BoosterHelperTest, RemainingTimeRoundsUpAndProgressRunsFromStartToEnd) {
  // Without a record every query answers as for an inactive booster.
  EXPECT_EQ(BoosterHelper::GetRemainingTime(K::Boost_DiceMatch), TimeSpan::Zero);
  EXPECT_EQ(BoosterHelper::GetRemainingMinutes(K::Boost_DiceMatch), 0);
  EXPECT_EQ(BoosterHelper::GetProgress(K::Boost_DiceMatch), 0.f);
  EXPECT_EQ(BoosterHelper::GetStartTime(K::Boost_DiceMatch), DateTime::MinValue);
  EXPECT_EQ(BoosterHelper::GetEndTime(K::Boost_DiceMatch), DateTime::MinValue);
  EXPECT_FALSE(BoosterHelper::ShouldShowRedDot(K::Boost_DiceMatch));

  BoosterHelper::ActivateBooster(K::Boost_DiceMatch, 10);
  EXPECT_EQ(BoosterHelper::GetProgress(K::Boost_DiceMatch), 0.f);
  EXPECT_EQ(BoosterHelper::GetRemainingMinutes(K::Boost_DiceMatch), 10);
  At(12, 5);
  // Five of ten minutes have passed: 5 / 10 = 0.5.
  EXPECT_FLOAT_EQ(BoosterHelper::GetProgress(K::Boost_DiceMatch), 0.5f);
  At(12, 9, 1);
  EXPECT_EQ(BoosterHelper::GetRemainingMinutes(K::Boost_DiceMatch), 1);  // 59 s
  EXPECT_EQ(BoosterHelper::GetRemainingSeconds(K::Boost_DiceMatch), 59);
  // One tick is left, and both queries round it up to 1, so a booster that is still active does
  // not report zero.
  SetClock(kNoon.AddMinutes(10).AddTicks(-1));
  EXPECT_EQ(BoosterHelper::GetRemainingMinutes(K::Boost_DiceMatch), 1);
  EXPECT_EQ(BoosterHelper::GetRemainingSeconds(K::Boost_DiceMatch), 1);

  // An extension moves only the end: the progress jumps back.
  At(12, 5);
  BoosterHelper::ActivateBooster(K::Boost_DiceMatch, 10);
  // Five minutes have passed of a span that is now twenty: 5 / 20 = 0.25, where it was 0.5 before.
  EXPECT_FLOAT_EQ(BoosterHelper::GetProgress(K::Boost_DiceMatch), 0.25f);
  EXPECT_EQ(BoosterHelper::GetStartTime(K::Boost_DiceMatch), kNoon);
  EXPECT_EQ(BoosterHelper::GetEndTime(K::Boost_DiceMatch), kNoon.AddMinutes(20));
  EXPECT_TRUE(logs.Contains("[BoosterHelper] Extended Boost_DiceMatch for 10 minutes. New end: "));
  // The booster is still active at 12:05, so this takes the extension path: 12:20 minus five
  // minutes is 12:15.
  BoosterHelper::ActivateBooster(K::Boost_DiceMatch, -5);  // negative minutes move the end backwards
  EXPECT_EQ(BoosterHelper::GetEndTime(K::Boost_DiceMatch), kNoon.AddMinutes(15));

  At(12, 20);
  // Five minutes past the end the values are clamped: zero instead of minus five minutes, and a
  // progress of 1 instead of 20 / 15.
  EXPECT_EQ(BoosterHelper::GetRemainingTime(K::Boost_DiceMatch), TimeSpan::Zero);
  EXPECT_EQ(BoosterHelper::GetRemainingSeconds(K::Boost_DiceMatch), 0);
  EXPECT_EQ(BoosterHelper::GetProgress(K::Boost_DiceMatch), 1.f);
}

TEST_F(BoosterHelperTest, AnEndRaisesItsEventAndEndingAllRaisesNone) {
  // Ending a kind that was never started must neither create a record nor raise an event; the
  // journal below confirms the latter.
  BoosterHelper::DeactivateBooster(K::Boost_CoinUp);  // no record: nothing
  EXPECT_TRUE(record->BoosterRecordMap.empty());

  BoosterHelper::ActivateBooster(K::Boost_CoinUp, 10);
  BoosterHelper::ActivateBooster(K::Boost_LuckyRoll, 15);
  BoosterHelper::ActivateBooster(K::Boost_DiceMatch, 30);
  // Counted beforehand to show that one query writes exactly one log entry.
  const int before = logs.Count("[BoosterHelper] GetActiveBoosters");
  // The result does not follow the order of the starts, which was coin up, lucky roll, dice match.
  EXPECT_EQ(BoosterHelper::GetActiveBoosters(),
            (std::vector<K>{K::Boost_DiceMatch, K::Boost_LuckyRoll, K::Boost_CoinUp}));
  EXPECT_TRUE(logs.Contains(
      "[BoosterHelper] GetActiveBoosters - Found 3 active boosters: Boost_DiceMatch, Boost_LuckyRoll, Boost_CoinUp"));
  EXPECT_EQ(logs.Count("[BoosterHelper] GetActiveBoosters"), before + 1);

  At(12, 3);
  BoosterHelper::DeactivateBooster(K::Boost_CoinUp);
  EXPECT_FALSE(BoosterHelper::IsBoosterActive(K::Boost_CoinUp));
  // Ending does not remove the record; it moves the end from 12:10 to the current time, which also
  // makes the progress complete.
  EXPECT_EQ(Rec(K::Boost_CoinUp).EndDate, DateTime(2025, 3, 10, 12, 3, 0));
  EXPECT_EQ(BoosterHelper::GetProgress(K::Boost_CoinUp), 1.f);
  EXPECT_TRUE(logs.Contains("[BoosterHelper] Deactivated Boost_CoinUp"));

  BoosterHelper::DeactivateAllBoosters();
  // This query also writes the "Found 0" entry that the next check looks for.
  EXPECT_TRUE(BoosterHelper::GetActiveBoosters().empty());
  EXPECT_TRUE(logs.Contains("[BoosterHelper] GetActiveBoosters - Found 0 active boosters: "));
  EXPECT_TRUE(logs.Contains("[BoosterHelper] Deactivated all boosters"));
  EXPECT_EQ(journal, (std::vector<std::string>{"on Boost_CoinUp 10", "on Boost_LuckyRoll 15", "on Boost_DiceMatch 30",
                                               "off Boost_CoinUp"}))
      << "ending all raises no event";
}

TEST_F(BoosterHelperTest, TheGoldRushResetsAndExtendsOnlyWhileActive) {
  BoosterHelper::ActivateBooster(K::Boost_GoldRush, BoosterHelper::GetGoldRushDuration());
  EXPECT_EQ(BoosterHelper::GetGoldRushDuration(), 720);
  // Marked as seen first, so that the red dot after the reset can only come from the reset.
  BoosterHelper::MarkAsChecked(K::Boost_GoldRush);

  // 700 minutes left become 720.
  At(12, 20);
  EXPECT_TRUE(BoosterHelper::ResetGoldRushTimer());
  EXPECT_EQ(Rec(K::Boost_GoldRush).StartDate, DateTime(2025, 3, 10, 12, 20, 0));
  EXPECT_EQ(BoosterHelper::GetRemainingMinutes(K::Boost_GoldRush), 720);
  EXPECT_TRUE(BoosterHelper::ShouldShowRedDot(K::Boost_GoldRush)) << "a reset brings the red dot back";
  // 12:20 plus 720 minutes is 00:20 on the next day; the message prints the time without the date.
  EXPECT_TRUE(logs.Contains("[BoosterHelper] GoldRush timer reset! New duration: 720 minutes (ends at 00:20:00)"));
  // A reset counts from now and may shorten the time: 720 minutes left become 30, ending at 12:50.
  EXPECT_TRUE(BoosterHelper::ResetGoldRushTimer(30));
  EXPECT_EQ(BoosterHelper::GetRemainingMinutes(K::Boost_GoldRush), 30);

  BoosterHelper::MarkAsChecked(K::Boost_GoldRush);
  EXPECT_TRUE(BoosterHelper::ExtendGoldRush(60));
  // An extension adds to the end instead: 30 + 60 = 90 minutes, from 12:50 to 13:50.
  EXPECT_EQ(BoosterHelper::GetRemainingMinutes(K::Boost_GoldRush), 90);
  EXPECT_FALSE(BoosterHelper::ShouldShowRedDot(K::Boost_GoldRush)) << "an extension keeps the seen flag";
  EXPECT_TRUE(logs.Contains("[BoosterHelper] GoldRush extended by 60 minutes (new end: 13:50:00)"));

  // Once it has run out neither revives it.
  At(13, 50);
  // A copy, not a reference, so that the refused calls are compared with the state before them.
  // The clock stands exactly on the end, which already counts as expired.
  const BoostRecord expired = Rec(K::Boost_GoldRush);
  EXPECT_FALSE(BoosterHelper::ResetGoldRushTimer());
  EXPECT_FALSE(BoosterHelper::ExtendGoldRush(60));
  EXPECT_EQ(Rec(K::Boost_GoldRush).StartDate, expired.StartDate);
  EXPECT_EQ(Rec(K::Boost_GoldRush).EndDate, expired.EndDate);
  EXPECT_TRUE(logs.HasWarning("[BoosterHelper] Cannot reset GoldRush timer - booster is not active"));
  EXPECT_TRUE(logs.HasWarning("[BoosterHelper] Cannot extend GoldRush timer - booster is not active"));
  // Each successful reset raises the activation event with its new length, 720 and then 30; the
  // refused calls add nothing.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"on Boost_GoldRush 720", "on Boost_GoldRush 720", "on Boost_GoldRush 30"}))
      << "an extension raises nothing";
}

TEST_F(BoosterHelperTest, TheRedDotShowsUntilThePopupIsOpenedAndReturnsWithEachStart) {
  BoosterHelper::MarkAsChecked(K::Boost_LuckyRoll);  // no record: nothing
  // Marking a missing kind must not create a record for it.
  EXPECT_TRUE(record->BoosterRecordMap.empty());

  BoosterHelper::ActivateBooster(K::Boost_LuckyRoll, 15);
  EXPECT_TRUE(BoosterHelper::ShouldShowRedDot(K::Boost_LuckyRoll));
  BoosterHelper::MarkAsChecked(K::Boost_LuckyRoll);
  EXPECT_FALSE(BoosterHelper::ShouldShowRedDot(K::Boost_LuckyRoll));
  EXPECT_TRUE(logs.Contains("[BoosterHelper] Boost_LuckyRoll marked as checked"));
  BoosterHelper::ActivateBooster(K::Boost_LuckyRoll, 15);  // extended
  EXPECT_FALSE(BoosterHelper::ShouldShowRedDot(K::Boost_LuckyRoll));

  // Two starts of 15 minutes put the end at 12:30, so the booster has just run out.
  At(12, 30);
  // Cleared by hand, so only the expiry can be what hides the red dot.
  Rec(K::Boost_LuckyRoll).IsChecked = false;
  EXPECT_FALSE(BoosterHelper::ShouldShowRedDot(K::Boost_LuckyRoll)) << "only an active booster shows it";
  // Two values that a restart treats differently: the seen flag is cleared, the custom entry
  // stays.
  Rec(K::Boost_LuckyRoll).IsChecked = true;
  Rec(K::Boost_LuckyRoll).CustomData["HasShownGoldRushPopup"] = "1";
  BoosterHelper::ActivateBooster(K::Boost_LuckyRoll, 15);  // restarted
  EXPECT_TRUE(BoosterHelper::ShouldShowRedDot(K::Boost_LuckyRoll));
  EXPECT_EQ(Rec(K::Boost_LuckyRoll).CustomData.at("HasShownGoldRushPopup"), "1") << "a restart keeps the custom data";
}

TEST_F(BoosterHelperTest, EveryChangeIsSavedBeforeItsEventAndHandlersMayCallBackIn) {
  Frames(1);  // a frame of its own for the save
  // The frame may have moved the clock, and the dates below are compared exactly with noon.
  SetClock(kNoon);
  bool savedFirst = false;
  // Runs inside the activation event. It loads the user data from the save file, where the new end
  // must already stand, and then ends the booster from within the handler to prove that such a
  // nested call works.
  auto endAtOnce = BoosterEvents::SubscribeActivated([&](K kind, int) {
    const UserData cached = UDS().GetSaveFile().Load<UserData>(Const::USER_DATA_SAVE_KEY);
    savedFirst =
        cached.BoosterRecordMap.count(kind) == 1 && cached.BoosterRecordMap.at(kind).EndDate == kNoon.AddMinutes(30);
    BoosterHelper::DeactivateBooster(kind);
  });
  BoosterHelper::ActivateBooster(K::Boost_JackpotHeist, 30);
  EXPECT_TRUE(savedFirst);
  EXPECT_FALSE(BoosterHelper::IsBoosterActive(K::Boost_JackpotHeist));
  // Ended in the same instant it began, so the end equals the start.
  EXPECT_EQ(Rec(K::Boost_JackpotHeist).EndDate, kNoon);
  // The fixture's handler subscribed first and logs "on" before this one ends the booster; the
  // other order would put "off" in front.
  EXPECT_EQ(journal, (std::vector<std::string>{"on Boost_JackpotHeist 30", "off Boost_JackpotHeist"}));

  // A disposed handler is called no more.
  endAtOnce.Dispose();
  // Disposed as well, so that the last DeactivateBooster leaves no trace and the journal still
  // ends with "on".
  deactivations.Dispose();
  // The earlier end is noon and the clock is still at noon, so this is a restart, not an
  // extension.
  BoosterHelper::ActivateBooster(K::Boost_JackpotHeist, 30);
  EXPECT_TRUE(BoosterHelper::IsBoosterActive(K::Boost_JackpotHeist));
  BoosterHelper::DeactivateBooster(K::Boost_JackpotHeist);
  EXPECT_EQ(journal.back(), "on Boost_JackpotHeist 30");
}

TEST_F(BoosterHelperTest, TheFreeBoosterComesAtTheFirstLoadFourHoursAfterTheLastOne) {
  // Without this step boosters are locked and the claims below would be refused whatever the time.
  record->TutorialProgress.CompletedSteps.insert(E_TutorialStep::Onboarding_Complete);
  record->LastFreeBoosterTime = kNoon;
  EXPECT_EQ(BoosterHelper::GetTimeUntilNextFreeBooster(), TimeSpan::FromHours(4));
  // Seeding and drawing once reveals the kind that the claim will draw from the same seed. The
  // draw advances the generator, so the seed must be set again right before the claim.
  eng::Random::InitState(7);
  const K first = BoosterHelper::GetRandomBoosterExcludingGoldRush();
  At(15, 59);
  EXPECT_FALSE(BoosterHelper::CheckAndClaimFreeBooster());
  // The refused claim has not restarted the wait: one minute of the four hours is still left.
  EXPECT_EQ(BoosterHelper::GetTimeUntilNextFreeBooster(), TimeSpan::FromMinutes(1));
  At(16, 0);
  eng::Random::InitState(7);
  EXPECT_TRUE(BoosterHelper::CheckAndClaimFreeBooster());
  const int minutes = BoosterHelper::GetFreeBoosterDuration(first);
  EXPECT_EQ(BoosterHelper::GetEndTime(first), DateTime(2025, 3, 10, 16, 0, 0).AddMinutes(minutes));
  EXPECT_EQ(record->LastFreeBoosterTime, DateTime(2025, 3, 10, 16, 0, 0));
  EXPECT_TRUE(logs.Contains("[BoosterHelper] Free booster claimed: " + EnumToString(first) + " for " +
                            std::to_string(minutes) + " minutes"));
  EXPECT_EQ(journal, (std::vector<std::string>{"on " + EnumToString(first) + " " + std::to_string(minutes)}));

  // A free booster of a kind still active extends it.
  At(20, 0);
  // The booster claimed at 16:00 lasted half an hour at most and is over by 20:00, so this is a
  // restart that runs until 06:00. The kind is therefore active when the same seed draws it again.
  BoosterHelper::ActivateBooster(first, 600);
  const DateTime end = BoosterHelper::GetEndTime(first);
  eng::Random::InitState(7);
  EXPECT_TRUE(BoosterHelper::CheckAndClaimFreeBooster());
  // The free minutes are added to the end already planned, not counted from the time of the claim.
  EXPECT_EQ(BoosterHelper::GetEndTime(first), end.AddMinutes(minutes));
}

TEST_F(BoosterHelperTest, TheFreeBoosterIsNeverTheGoldRushAndEachCandidateComesAQuarterOfTheTime) {
  // A bare number cast to the enum, here 9, still gets a duration of 30 minutes.
  const std::map<K, int> table{{K::Boost_DiceMatch, 30}, {K::Boost_JackpotHeist, 30}, {K::Boost_LuckyRoll, 15},
                               {K::Boost_CoinUp, 10},    {K::Boost_GoldRush, 720},    {static_cast<K>(9), 30}};
  for (const auto& [kind, minutes] : table) EXPECT_EQ(BoosterHelper::GetFreeBoosterDuration(kind), minutes);
  // A fixed seed makes the counts the same on each run.
  eng::Random::InitState(42);
  std::map<K, int> drawn;
  for (int i = 0; i < 4000; ++i) ++drawn[BoosterHelper::GetRandomBoosterExcludingGoldRush()];
  EXPECT_EQ(drawn.count(K::Boost_GoldRush), 0u);
  // A kind that was not drawn has no entry and would slip past the loop below, so the number of
  // kinds is checked first.
  ASSERT_EQ(drawn.size(), 4u);
  // 4000 draws over four kinds give 1000 on average, with a standard deviation of about 27, so a
  // margin of 100 is wide enough for an even draw but catches a skewed one.
  for (const auto& [kind, count] : drawn) EXPECT_NEAR(count, 1000, 100) << EnumToString(kind);
}

}  // namespace
