/*
 * Runs BotHelper's pause and resume handling against a test record and checks what it leaves
 * there: the planned raids, the applied raids, the item counts, the notifications and the log
 * lines. A pause or a resume first applies the scheduled raids that are already due, then replaces
 * the schedule with a new one; the pause also hands each planned raid to the notification service.
 * The tests share the record, the notification double and the log capture of the RaidsTest base.
 * Apart from the record queries, a test sets up that state, awaits one or both calls and reads the
 * result. Raids run only once onboarding is completed.
 */
#include "game/core/E_ItemType.h"
#include "game/core/E_RecordCountKeys.h"
#include "game/core/ScheduledAttack.h"
#include "game/raids/BotHelper.h"
#include "tests/game/raids/RaidsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using eng::LogLevel;
using raids_test::RaidsTest;

// Fixture with a small fixed roster, so tests can name bots such as "bot_005" and know the
// nickname "Bot5".
class OfflineRaids : public RaidsTest {
 protected:
  // The base set-up has to run first, and the roster has to be stored before InitRoster, which on
  // an empty database would generate 150 random bots instead of loading these 30 with their 10
  // archenemies.
  void SetUp() override {
    RaidsTest::SetUp();
    UseRoster(30, 10);
    InitRoster();
  }
  eng::DateTime Now() { return TimeSystem::GetCurTime(); }
  // Reads through the user data service while Set writes the record directly, so the checks see
  // the count the service reports.
  double Count(E_ItemType type) { return UDS().GetItemCount(type).ToDouble(); }
  void Set(E_ItemType type, int amount) { record->Inventory[type] = LargeNumber(amount); }
  // Replaces the whole schedule, including whatever an earlier resume planned.
  void Schedule(std::vector<ScheduledAttack> entries) { record->ScheduledAttacks = std::move(entries); }
};

// The raid is ten minutes overdue and there are coins to take, so only the missing
// CompleteOnboarding call keeps it from being applied. The entry has to survive both the pause and
// the resume.
TEST_F(OfflineRaids, UnfinishedOnboardingPlansAndAppliesNothing) {
  Schedule({ScheduledAttack(Now().AddMinutes(-10), E_BotAttackType::Steal, "bot_000", 10000)});
  Set(E_ItemType::Coin_A, 1000);
  Await(BotHelper::OnGamePause());
  EXPECT_EQ(record->ScheduledAttacks.size(), 1u);
  EXPECT_TRUE(notifications->sent.empty());
  EXPECT_EQ(Await(BotHelper::OnGameResume()), 0);
  EXPECT_EQ(record->ScheduledAttacks.size(), 1u);
  EXPECT_TRUE(record->BotAttackRecords.empty());
  // The offline time is recorded even while the attack system is disabled.
  EXPECT_EQ(record->LastOfflineTime, Now());
  EXPECT_EQ(logs.Count("[BotHelper] Attack system disabled (Onboarding not completed)"), 2);
}

// The second pass runs with the first pass's schedule still in the record. The clock has not moved
// and no planned raid is due, so the second pause has to replace the plan rather than add to it.
TEST_F(OfflineRaids, PauseNotifiesEveryPlannedRaidAndASecondPauseStartsAgain) {
  CompleteOnboarding();
  Set(E_ItemType::Coin_A, 5000);
  for (int pause = 0; pause < 2; ++pause) {
    SCOPED_TRACE(pause);
    notifications->pending.clear();
    notifications->sent.clear();
    const eng::DateTime now = Now();
    // The log is not cleared between passes, so the check below counts only the lines added since
    // this point.
    const int logged = logs.Count("[BotHelper] Scheduled notification: ");
    Await(BotHelper::OnGamePause());
    const auto& schedule = record->ScheduledAttacks;
    ASSERT_GT(schedule.size(), 10u);
    // The limits here and on the times below fit one slot an hour for 72 hours, each moved by up
    // to 15 minutes: 60 - 15 = 45 minutes at the earliest, 72 * 60 + 15 = 4335 at the latest.
    ASSERT_LE(schedule.size(), 72u);
    EXPECT_EQ(notifications->sent.size(), schedule.size());
    EXPECT_EQ(logs.Count("[BotHelper] Scheduled notification: ") - logged, static_cast<int>(schedule.size()));
    for (std::size_t i = 0; i < schedule.size(); ++i) {
      const ScheduledAttack& e = schedule[i];
      // Ids follow the position in the schedule and start at 10000 again on each pause.
      EXPECT_EQ(e.NotificationId, 10000 + static_cast<int>(i));
      EXPECT_FALSE(e.IsProcessed);
      EXPECT_GE(e.ScheduledTime, now.AddMinutes(45));
      EXPECT_LE(e.ScheduledTime, now.AddMinutes(72 * 60 + 15));
      if (i > 0) {
        // Strictly ascending, so no two planned raids share a time.
        EXPECT_GT(e.ScheduledTime, schedule[i - 1].ScheduledTime);
      }
      const sdk::LocalNotification& n = notifications->sent[i];
      EXPECT_EQ(n.smallIcon, "icon_0");
      // The delay is cut to whole seconds, not rounded: a raid 2700.9 seconds ahead is sent with a
      // delay of 2700.
      EXPECT_EQ(n.delaySeconds, static_cast<double>(static_cast<long long>((e.ScheduledTime - now).TotalSeconds())));
      const std::string nickname = record->BotDatabase.at(e.BotId).Nickname;
      if (e.AttackType == E_BotAttackType::Steal) {
        EXPECT_EQ(n.title, "Your coins were stolen!");
        // The stolen amount is not known to the test, so it checks the text before it and that the
        // placeholder was replaced.
        EXPECT_TRUE(n.text.starts_with(nickname + " stole ")) << n.text;
        EXPECT_EQ(n.text.find("{amount}"), std::string::npos);
      } else {
        EXPECT_EQ(n.title, "You're under attack!");
        EXPECT_EQ(n.text, nickname + " drilled into your ground! Come back and strike back.");
      }
    }
    // The counter is not reset between passes, so each pause must have cancelled at least once
    // more.
    EXPECT_GE(notifications->cancelAllCalls, pause + 1);
    EXPECT_EQ(record->LastOfflineTime, now);
  }
  EXPECT_TRUE(logs.Contains("[BotHelper] Cleared all schedules and notifications"));
  EXPECT_TRUE(logs.Contains("[BotHelper] OnGamePause: Generated "));
}

// Two of the three raids are overdue and the third is ten minutes ahead. Only the first two may be
// applied, and the resume still plans a new schedule without sending notifications.
TEST_F(OfflineRaids, ResumePlansWithoutSendingAndAppliesOnlyDueRaids) {
  CompleteOnboarding();
  Set(E_ItemType::Shield, 3);
  Schedule({ScheduledAttack(Now().AddMinutes(-20), E_BotAttackType::Attack, "bot_001", 10000),
            ScheduledAttack(Now().AddMinutes(-10), E_BotAttackType::Attack, "bot_002", 10001),
            ScheduledAttack(Now().AddMinutes(10), E_BotAttackType::Attack, "bot_003", 10002)});
  // The result is the number of raids applied, not the number planned.
  EXPECT_EQ(Await(BotHelper::OnGameResume()), 2);
  EXPECT_TRUE(notifications->sent.empty());
  EXPECT_EQ(notifications->cancelAllCalls, 1);
  ASSERT_EQ(record->BotAttackRecords.size(), 2u);
  EXPECT_EQ(record->BotAttackRecords[0].BotId, "bot_001");
  // The record carries the time the raid was scheduled for, not the time of the resume that
  // applied it.
  EXPECT_EQ(record->BotAttackRecords[0].AttackTime, Now().AddMinutes(-20));
  EXPECT_EQ(record->BotAttackRecords[1].BotId, "bot_002");
  // Each applied attack used up one shield: 3 - 2 = 1.
  EXPECT_EQ(Count(E_ItemType::Shield), 1);
  // The raid due later went with the old schedule.
  for (const auto& e : record->ScheduledAttacks) EXPECT_NE(e.NotificationId == 10002 && e.BotId == "bot_003", true);
  EXPECT_TRUE(logs.Contains("[BotHelper] OnGameResume: Processed 2 new attacks, generated "));
  EXPECT_TRUE(logs.Has(LogLevel::Info, "[BotHelper] Processed 2 scheduled attacks"));
}

// One due raid applied on resume against the player's state.
struct RaidCase {
  const char* name;
  E_BotAttackType type;
  int shields;
  int coins;
  // Blocks already broken; with 12 of them an unshielded attack lands on an index from 13 to 17.
  int breakCount;
  // Block indices already attacked before the raid.
  std::vector<int> attacked;
  // Gets the state after the resume; the record is empty if the raid left none. A failed ASSERT
  // inside a check returns from that lambda only, so the remaining cases still run.
  std::function<void(const UserData&, const std::optional<BotAttackRecord>&, double shields, double coins)> check;
};

// The cases run one after another on the same record and log, so the loop resets every value a
// case depends on.
TEST_F(OfflineRaids, OneRaidAgainstThePlayersState) {
  CompleteOnboarding();
  const std::vector<RaidCase> cases = {
      {"attack with 2 shields",
       E_BotAttackType::Attack,
       2,
       0,
       12,
       {},
       [](const UserData& ud, const auto& r, double shields, double) {
         ASSERT_TRUE(r);
         // An index of -1 means that no block was hit. The shield took the attack, which is still
         // recorded but leaves the attacked blocks unchanged.
         EXPECT_EQ(r->BlockIndex, -1);
         EXPECT_EQ(shields, 1);
         EXPECT_TRUE(ud.StageRecord.AttackedBlockIndices.empty());
       }},
      {"attack without shields",
       E_BotAttackType::Attack,
       0,
       0,
       12,
       {},
       [](const UserData& ud, const auto& r, double, double) {
         ASSERT_TRUE(r);
         EXPECT_GE(r->BlockIndex, 13);
         EXPECT_LE(r->BlockIndex, 17);
         // The block that was hit is also added to the stage's list, and the record and the list
         // must agree on it.
         EXPECT_EQ(ud.StageRecord.AttackedBlockIndices, std::vector<int>{r->BlockIndex});
       }},
      {"attack on an attacked block",
       E_BotAttackType::Attack,
       0,
       0,
       12,
       {13, 14, 15, 16, 17},
       [](const UserData& ud, const auto& r, double, double) {
         ASSERT_TRUE(r);
         EXPECT_GE(r->BlockIndex, 13);
         EXPECT_LE(r->BlockIndex, 17);
         // All five candidates are already listed, so any hit is a repeat. The list must stay at
         // five entries instead of gaining a duplicate.
         EXPECT_EQ(ud.StageRecord.AttackedBlockIndices.size(), 5u);
       }},
      {"steal from 10 coins",
       E_BotAttackType::Steal,
       0,
       10,
       0,
       {},
       [](const UserData&, const auto& r, double, double coins) {
         ASSERT_TRUE(r);
         // The 1000-coin case below loses 20 to 50 coins, which is 2 to 5 percent. The same share
         // of 10 coins is at most 0.5, so this case shows that a steal takes at least one coin.
         EXPECT_EQ(coins, 9);
         EXPECT_EQ(r->StolenCoinAmount.ToDouble(), 1);
         EXPECT_EQ(r->BlockIndex, -1);
       }},
      {"steal from 1000 coins",
       E_BotAttackType::Steal,
       0,
       1000,
       0,
       {},
       [](const UserData&, const auto& r, double, double coins) {
         ASSERT_TRUE(r);
         EXPECT_EQ(r->StolenCoinAmount.ToDouble(), 1000 - coins);  // the record is what was lost
         EXPECT_GE(r->StolenCoinAmount.ToDouble(), 20);
         EXPECT_LE(r->StolenCoinAmount.ToDouble(), 50);
       }},
      {"steal from no coins",
       E_BotAttackType::Steal,
       0,
       0,
       0,
       {},
       [](const UserData&, const auto& r, double, double coins) {
         // With nothing to steal the raid leaves no record at all, and the count must not go below
         // zero.
         EXPECT_FALSE(r);
         EXPECT_EQ(coins, 0);
       }},
  };
  for (const RaidCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the lookup below could take the previous case's record for a raid that added
    // none.
    record->BotAttackRecords.clear();
    Set(E_ItemType::Shield, c.shields);
    Set(E_ItemType::Coin_A, c.coins);
    record->StageRecord.BreakCount = c.breakCount;
    record->StageRecord.AttackedBlockIndices = c.attacked;
    // Also discards the schedule planned by the previous case's resume, leaving a single due raid.
    Schedule({ScheduledAttack(Now().AddMinutes(-10), c.type, "bot_005", 10000)});
    const int added = Await(BotHelper::OnGameResume());
    std::optional<BotAttackRecord> r;
    if (!record->BotAttackRecords.empty()) r = record->BotAttackRecords.back();
    // The returned count has to match the history, so a raid that found no coins counts as 0.
    EXPECT_EQ(added, r ? 1 : 0);
    if (r) {
      EXPECT_EQ(r->BotId, "bot_005");
      EXPECT_EQ(r->BotNickname, "Bot5");
      EXPECT_EQ(r->AttackType, c.type);
    }
    c.check(*record, r, Count(E_ItemType::Shield), Count(E_ItemType::Coin_A));
  }
  // These lines come from different cases: the empty purse, the shielded attack, the block hit and
  // the 10-coin steal.
  EXPECT_TRUE(logs.Contains("[BotHelper] No coins to steal at "));
  EXPECT_TRUE(logs.Contains("[BotHelper] Bot attack blocked by shield at "));
  EXPECT_TRUE(logs.Contains("(target block index: "));
  EXPECT_TRUE(logs.Contains(" stole 1 coins"));
}

// Covers a raid that falls due while the game is running. No resume happens in between, so the
// pause itself has to apply it before it plans afresh.
TEST_F(OfflineRaids, RaidDueDuringPlayIsAppliedAtThePause) {
  CompleteOnboarding();
  Set(E_ItemType::Shield, 100);
  Await(BotHelper::OnGameResume());
  // A copy, because the pause replaces the schedule in the record.
  const auto planned = record->ScheduledAttacks;
  ASSERT_FALSE(planned.empty());
  // One minute past the first planned raid makes that raid due while the later ones are still
  // ahead.
  SetClock(planned.front().ScheduledTime.AddMinutes(1));
  Await(BotHelper::OnGamePause());
  ASSERT_EQ(record->BotAttackRecords.size(), 1u);
  EXPECT_EQ(record->BotAttackRecords[0].AttackTime, planned.front().ScheduledTime);
  EXPECT_EQ(record->BotAttackRecords[0].BotId, planned.front().BotId);
  // The new schedule starts from the pause.
  EXPECT_GT(record->ScheduledAttacks.front().ScheduledTime, Now());
}

// A scheduled raid whose bot is no longer in the roster adds no record, uses no shield and is not
// counted in the result.
TEST_F(OfflineRaids, VanishedBotIsDroppedWithItsWarning) {
  CompleteOnboarding();
  Set(E_ItemType::Shield, 5);
  Schedule({ScheduledAttack(Now().AddMinutes(-10), E_BotAttackType::Attack, "bot_gone", 10000)});
  EXPECT_EQ(Await(BotHelper::OnGameResume()), 0);
  EXPECT_TRUE(record->BotAttackRecords.empty());
  EXPECT_EQ(Count(E_ItemType::Shield), 5);
  EXPECT_TRUE(logs.HasWarning("[BotHelper] Bot not found for scheduled attack: bot_gone"));
}

// The notification service fails on the cancel and on every send. Both failures are logged and
// swallowed, so the plan is still stored and the raids can be applied later.
TEST_F(OfflineRaids, FailingPackageIsLoggedAndTheScheduleStillStands) {
  CompleteOnboarding();
  notifications->failWith = "service down";
  Await(BotHelper::OnGamePause());
  EXPECT_FALSE(record->ScheduledAttacks.empty());
  EXPECT_TRUE(logs.HasError("[BotHelper] Failed to cancel notifications: service down"));
  // One error for each planned raid shows that the first failure does not stop the remaining
  // sends.
  EXPECT_EQ(logs.Count("[BotHelper] Failed to schedule notification: service down", LogLevel::Error),
            static_cast<int>(record->ScheduledAttacks.size()));
  EXPECT_EQ(logs.Count("[BotHelper] Scheduled notification: "), 0);
}

// Only the steal title is available, so attack raids lack their title and steal raids their
// message. Both warnings appear because the plan holds both kinds of raid, and neither kind is
// sent.
TEST_F(OfflineRaids, MissingTermsSkipOnlyTheNotification) {
  CompleteOnboarding();
  Engine().Service<eng::Localization>().LoadJson(R"({"English": {"Push/Title_Bot_Steal": "Stolen"}})");
  Await(BotHelper::OnGamePause());
  EXPECT_TRUE(notifications->sent.empty());
  EXPECT_TRUE(logs.HasWarning("[BotHelper] 다국어 타이틀을 찾을 수 없습니다: Push/Title_Bot_Attack"));
  EXPECT_TRUE(logs.HasWarning("[BotHelper] 다국어 메시지를 찾을 수 없습니다: Push/Desc_Bot_Steal"));
}

// The history holds at most 100 records. Three new raids make 103, so the three oldest are
// removed.
TEST_F(OfflineRaids, FullHistoryDropsTheOldestAndKeepsTheNewOnesUnseen) {
  CompleteOnboarding();
  Set(E_ItemType::Shield, 10);
  for (int i = 0; i < 100; ++i)
    record->BotAttackRecords.emplace_back("bot_000", "Bot0", 1, E_BotAttackType::Attack, Now().AddDays(-5));
  // All 100 old records count as seen.
  record->CountRecordMap[E_RecordCountKeys::BotHistoryCheckedCount] = 100;
  Schedule({ScheduledAttack(Now().AddMinutes(-30), E_BotAttackType::Attack, "bot_001", 10000),
            ScheduledAttack(Now().AddMinutes(-20), E_BotAttackType::Attack, "bot_002", 10001),
            ScheduledAttack(Now().AddMinutes(-10), E_BotAttackType::Attack, "bot_003", 10002)});
  EXPECT_EQ(Await(BotHelper::OnGameResume()), 3);
  EXPECT_EQ(record->BotAttackRecords.size(), 100u);
  // The seen count drops with the removed records, 100 - 3 = 97. If it stayed at 100, the three
  // new raids would look as if the player had already seen them.
  EXPECT_EQ(record->CountRecordMap[E_RecordCountKeys::BotHistoryCheckedCount], 97);
  EXPECT_EQ(record->BotAttackRecords.back().BotId, "bot_003");
}

// Records "b" and "c" share a time, which tests the tie, and "a" appears twice, which tests the
// lookup by bot.
TEST_F(OfflineRaids, RecordQueriesOrderNewestFirst) {
  const eng::DateTime t = Now();
  record->BotAttackRecords = {
      BotAttackRecord("a", "A", 1, E_BotAttackType::Attack, t.AddHours(-3)),
      BotAttackRecord("b", "B", 1, E_BotAttackType::Steal, LargeNumber(5), t.AddHours(-1)),
      BotAttackRecord("a", "A", 1, E_BotAttackType::Steal, LargeNumber(7), t.AddHours(-2)),
      BotAttackRecord("c", "C", 1, E_BotAttackType::Attack, t.AddHours(-1)),
  };
  // Joins the bot ids into one string so that an order can be compared at a glance.
  auto botIds = [](const std::vector<BotAttackRecord>& rs) {
    std::string s;
    for (const auto& r : rs) s += r.BotId;
    return s;
  };
  EXPECT_EQ(botIds(BotHelper::GetRecentAttackRecords(20)), "bcaa");  // equal times keep their order
  EXPECT_EQ(botIds(BotHelper::GetRecentAttackRecords(2)), "bc");
  // The unfiltered list keeps the stored order; only the recent list above is sorted by time.
  EXPECT_EQ(botIds(BotHelper::GetAttackRecords()), "abac");
  EXPECT_EQ(botIds(BotHelper::GetAttackRecordsByType(E_BotAttackType::Steal)), "ba");
  EXPECT_EQ(BotHelper::GetAttackRecordsByBot("a").size(), 2u);
  EXPECT_TRUE(BotHelper::GetAttackRecordsByBot("").empty());
}

// WaitForGameResume has to stay pending for as long as a resume is running.
TEST_F(OfflineRaids, WaitForGameResumeEndsWhenTheResumeEnds) {
  CompleteOnboarding();
  BotHelperTestAccess::Restart();  // the resume must first load the roster
  // With no stored bots the resume has to build a roster first, which keeps it from finishing
  // within the call itself.
  record->BotDatabase.clear();
  eng::Task<int> resume = BotHelper::OnGameResume();
  // Taken after the resume has started; with no resume running the wait is complete at once, as
  // the last check shows.
  eng::Task<void> wait = BotHelper::WaitForGameResume();
  EXPECT_FALSE(resume.IsCompleted());
  EXPECT_FALSE(wait.IsCompleted());
  ASSERT_TRUE(RunUntil([&] { return wait.IsCompleted(); }, 10));
  EXPECT_TRUE(resume.IsCompleted());
  EXPECT_TRUE(BotHelper::WaitForGameResume().IsCompleted());
}

}  // namespace
