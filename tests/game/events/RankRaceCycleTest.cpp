/*
 * Follows a rank race through its cycles: the first start, bot arrivals, offline catch-up, the
 * reset with its stored result, and the list's saved form. The tests set the clock relative to a
 * fixed start, call CheckAndInitialize or CheckAndAddBotUsers, and Await runs frames until the
 * task ends. The results are then read back from the event record that these calls share. Most
 * cases begin with one awaited check to open cycle 1, since the later steps need its reset date
 * and bot list. CheckAndInitialize returns true when that call started a cycle and false when the
 * current one goes on.
 */
#include "engine/core/Random.h"
#include "game/boot/GameLinks.h"
#include "game/core/UserData.h"
#include "game/events/Event_RankUtils.h"
#include "game/raids/BotHelper.h"
#include "tests/game/events/EventsTestSupport.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Utils = Event_RankUtils;

class RankRaceCycleTest : public events_test::EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    // Fixes the engine's random sequence so that group sizes and bot choices repeat from run to
    // run.
    eng::Random::InitState(4321);
    events_test::FillEvents({{"Event_PrestigeClub", 1, "Event_Rank", 14, 2}});
    SetClock(start);
    ASSERT_TRUE(EventHelper::StartEvent("Event_PrestigeClub"));
    // 150 bots are far more than the 34 a race can hold, so arrivals can be filled without reusing
    // an id.
    for (int i = 0; i < 150; ++i) {
      const std::string id = "bot_" + std::to_string(100 + i);
      record->BotDatabase[id] = BotUserData(id, "Bot" + std::to_string(i), 1 + i % 20, i < 10);
    }
    record->userName = "Ada";
  }

  EventRecord& Rank() { return RecordOf("Event_PrestigeClub"); }
  // A missing key reads as an empty string here and as 0 in GetInt, so a test can ask for a value
  // before any cycle has written it.
  std::string Get(E_RankDataKey key) { return Rank().Get(Utils::Key(key), ""); }
  int GetInt(E_RankDataKey key) { return Rank().Get<int>(Utils::Key(key), 0); }

  template <class T>
  T Await(eng::Task<T> task) {
    // EXPECT and not ASSERT: GoogleTest's fatal assertions need a function returning void, and
    // this one returns the task's value.
    EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }, 20));
    if constexpr (std::is_void_v<T>)
      task.Result();
    else
      return task.Result();
  }

  // The stored list mixes the player with the bots; dropping the player makes the size comparable
  // with TotalBotCount, which counts bots alone.
  std::vector<RankUser> Bots() {
    std::vector<RankUser> list = Utils::GetRankList(false);
    std::erase_if(list, [](const RankUser& u) { return u.IsMe; });
    return list;
  }

  // Member initialisers run before SetUp, so SetUp can already set the clock from this value.
  const eng::DateTime start = eng::DateTime(2025, 3, 10, 8, 0, 0);
};

TEST_F(RankRaceCycleTest, TheFirstCheckStartsCycleOneAndTwoChecksInOneFrameResetOnce) {
  record->userName = "  ";
  eng::Task<bool> first = Utils::CheckAndInitialize();
  // Started before any frame has run for the first, so the two checks overlap. Without a guard,
  // both could see no cycle and each start one.
  eng::Task<bool> second = Utils::CheckAndInitialize();
  EXPECT_TRUE(Await(std::move(first)));
  EXPECT_FALSE(Await(std::move(second))) << "the second check finds the new cycle";
  EXPECT_EQ(GetInt(E_RankDataKey::CurrentCycle), 1);
  EXPECT_EQ(GetInt(E_RankDataKey::CurrentItemIndex), 1);
  EXPECT_EQ(Utils::GetCurrentItemType(), E_ItemType::Event_PrestigeClub_1);
  EXPECT_EQ(eng::DateTime::Parse(Get(E_RankDataKey::NextResetDate)), eng::DateTime(2025, 3, 12, 9, 0, 0))
      << "09:00 on the second day: 49 hours from 08:00";
  EXPECT_EQ(Get(E_RankDataKey::LastUpdateTime), Get(E_RankDataKey::LastResetDate)) << "the score clock starts too";

  const std::vector<RankUser> bots = Bots();
  ASSERT_GE(bots.size(), 4u);
  ASSERT_LE(bots.size(), 10u);
  // The stored count and the list are separate values in the record and must agree after the
  // reset.
  EXPECT_EQ(GetInt(E_RankDataKey::TotalBotCount), static_cast<int>(bots.size()));
  const auto zero = std::count_if(bots.begin(), bots.end(), [](const RankUser& u) { return u.Score == 0; });
  EXPECT_GE(zero, 1);
  for (const RankUser& u : bots) EXPECT_LE(u.Score, 500);
  const std::optional<RankUser> me = Utils::GetMe();
  ASSERT_TRUE(me);
  EXPECT_EQ(me->Score, 0);
  EXPECT_FALSE(record->userName.empty());
  EXPECT_NE(record->userName, "  ") << "a blank name gets a user tag";
  EXPECT_EQ(me->Nickname, record->userName);
  // The return values alone would not show a second fill of the list; the single log entry does.
  EXPECT_EQ(logs.Count("[Event_RankUtils] Ranking initialized with"), 1);
}

// The game quits while a catch-up holds its record's lock and the bots' arrival waits for it: the
// engine goes at the end of the test with both flows still waiting, and neither is resumed on or
// uses the locks, which go with the engine's services (the sanitizer build sees any use of their
// freed memory; tests/engine/core/EngineTeardownTest.cpp checks the order in any build).
TEST_F(RankRaceCycleTest, AQuitDuringTheCatchUpLeavesNoFlowWaitingOnTheFreedLocks) {
  ASSERT_TRUE(Await(Utils::CheckAndInitialize()));
  // The record map is keyed by event name plus version; the check below confirms that this race's
  // record is stored under that key.
  const std::string fullId = "Event_PrestigeClub_v1";
  ASSERT_EQ(UDS().userData->EventRecordMap.count(fullId), 1u);
  // Twenty minutes is past the five-minute threshold, so the next check has a catch-up to run, and
  // the cycle's reset is still far off.
  SetClock(start + eng::TimeSpan::FromMinutes(20));  // last played 20 minutes ago
  eng::Task<bool> catchUp = Utils::CheckAndInitialize();
  // The order matters: the catch-up starts first and takes the lock, so the arrivals are the ones
  // left waiting.
  eng::Task<void> arrivals = Utils::CheckAndAddBotUsers();
  Frames(1);
  ASSERT_FALSE(catchUp.IsCompleted()) << "the catch-up runs over several frames";
  ASSERT_FALSE(arrivals.IsCompleted()) << "the arrivals wait for the catch-up's lock";
  EXPECT_TRUE(Engine().Quit());  // the engine goes with the fixture
}

TEST_F(RankRaceCycleTest, TheItemIndexReadsOneWhenMissingAndAnUnknownItemIsNone) {
  // No cycle has been started here, so the index is absent from the record and the default of 1
  // selects the first item.
  EXPECT_EQ(Utils::GetCurrentItemType(), E_ItemType::Event_PrestigeClub_1);
  // The item type is found by joining the event name and the index; Event_PrestigeClub_7 is not a
  // known item, so the result is None and an error is logged.
  Rank().Set(Utils::Key(E_RankDataKey::CurrentItemIndex), 7);
  EXPECT_EQ(Utils::GetCurrentItemType(), E_ItemType::None);
  EXPECT_TRUE(logs.HasError("[Event_RankUtils] Failed to parse item type: Event_PrestigeClub_7"));
}

TEST_F(RankRaceCycleTest, AResetExactlyAtTheResetMomentStoresTheResultAndStartsTheNextCycleClean) {
  ASSERT_TRUE(Await(Utils::CheckAndInitialize()));
  UDS().AddItem(E_ItemType::Event_PrestigeClub_1, 120);
  Rank().EventInventory[E_ItemType::Event_PrestigeClub_2] = LargeNumber(40);  // left from an earlier round
  // Exactly the stored NextResetDate, not a moment later, so the comparison has to include
  // equality.
  SetClock(eng::DateTime(2025, 3, 12, 9, 0, 0));
  EXPECT_TRUE(Await(Utils::CheckAndInitialize()));
  EXPECT_EQ(GetInt(E_RankDataKey::CurrentCycle), 2);
  EXPECT_EQ(Utils::GetCurrentItemType(), E_ItemType::Event_PrestigeClub_2);
  // The 40 planted above must be cleared, or the player would begin cycle 2 with points from an
  // older round.
  EXPECT_EQ(Utils::GetMyScore(), 0) << "the new cycle's item counts from 0";
  EXPECT_TRUE(Utils::CanClaimPreviousCycleReward());
  const Utils::PreviousCycleData previous = Utils::GetPreviousCycleData();
  const std::vector<RankUser> ended = Utils::GetPreviousCycleRankList();
  ASSERT_FALSE(ended.empty());
  // 34 bots and the player. Arrivals that were due during the 49 hours are added before the result
  // is stored, so the rank is measured against a full list.
  EXPECT_EQ(ended.size(), 35u) << "the ended cycle got every arrival owed";
  const auto me = std::find_if(ended.begin(), ended.end(), [](const RankUser& u) { return u.IsMe; });
  ASSERT_NE(me, ended.end());
  EXPECT_EQ(me->Score, 120);
  // Ranks count from 1, so the player's position in the stored list plus one must equal the saved
  // rank.
  EXPECT_EQ(previous.rank, static_cast<int>(me - ended.begin()) + 1);
  EXPECT_EQ(previous.score, 120);
  EXPECT_EQ(previous.endDate, eng::DateTime(2025, 3, 12, 9, 0, 0));
  EXPECT_TRUE(logs.Contains("[Event_RankUtils] Previous cycle saved: Rank #"));

  // Five cycles later the first item comes round again; a cycle without points leaves no result.
  Utils::MarkPreviousCycleRewardClaimed();
  EXPECT_FALSE(Utils::CanClaimPreviousCycleReward());
  // Two days after the last reset at the same hour, so cycle 2 ends here. The player never earned
  // its item.
  SetClock(eng::DateTime(2025, 3, 14, 9, 0, 0));
  EXPECT_TRUE(Await(Utils::CheckAndInitialize()));
  EXPECT_FALSE(Utils::CanClaimPreviousCycleReward());
  // The claim flag was already false after the reward was marked as claimed, so this log entry is
  // what shows that the zero score was the reason.
  EXPECT_TRUE(logs.Contains("[Event_RankUtils] Previous cycle: User did not participate (score = 0)"));
}

TEST_F(RankRaceCycleTest, ArrivalsComeOnceTwoMinutesHavePassedAndStopAtThirtyFourBots) {
  ASSERT_TRUE(Await(Utils::CheckAndInitialize()));
  const int before = GetInt(E_RankDataKey::TotalBotCount);
  // One second short of the two-minute interval, to pin the boundary from below; the next step
  // pins it from above.
  SetClock(start.AddSeconds(119));
  Await(Utils::CheckAndAddBotUsers());
  EXPECT_EQ(GetInt(E_RankDataKey::TotalBotCount), before) << "1:59 adds nobody";
  SetClock(start.AddMinutes(2));
  Await(Utils::CheckAndAddBotUsers());
  const int after = GetInt(E_RankDataKey::TotalBotCount);
  EXPECT_GE(after - before, 5);
  EXPECT_LE(after - before, 10);
  // Two minutes bring one group of 5 to 10 bots, and the count in the record must grow together
  // with the list.
  EXPECT_EQ(static_cast<int>(Bots().size()), after);
  EXPECT_EQ(eng::DateTime::Parse(Get(E_RankDataKey::LastUserAddTime)), start.AddMinutes(2));
  std::set<std::string> ids;
  for (const RankUser& u : Bots()) ids.insert(u.BotId);
  EXPECT_EQ(static_cast<int>(ids.size()), after) << "no bot joins twice";

  // Overwrites the stored count alone, leaving room for 34 - 30 = 4. A group is at least 5, so it
  // has to be cut, and the list grows by exactly 4, which shows that the limit follows this count
  // and not the list's length.
  Rank().Set(Utils::Key(E_RankDataKey::TotalBotCount), 30);
  SetClock(start.AddMinutes(4));
  Await(Utils::CheckAndAddBotUsers());
  EXPECT_EQ(GetInt(E_RankDataKey::TotalBotCount), 34);
  EXPECT_EQ(static_cast<int>(Bots().size()), after + 4);
  // Another group is due by the clock, but the count stands at 34, so nobody joins.
  SetClock(start.AddMinutes(6));
  Await(Utils::CheckAndAddBotUsers());
  EXPECT_EQ(static_cast<int>(Bots().size()), after + 4);
}

TEST_F(RankRaceCycleTest, TheCatchUpAddsAtMostFiveGroupsAndNothingBeforeFiveMinutes) {
  ASSERT_TRUE(Await(Utils::CheckAndInitialize()));
  const int before = GetInt(E_RankDataKey::TotalBotCount);
  // Two arrival groups would be due by now, yet below five minutes the check leaves them alone.
  SetClock(start.AddMinutes(4));
  EXPECT_FALSE(Await(Utils::CheckAndInitialize()));
  EXPECT_EQ(GetInt(E_RankDataKey::TotalBotCount), before);
  EXPECT_FALSE(logs.Contains("Processing offline catchup"));

  SetClock(start.AddMinutes(60));
  EXPECT_FALSE(Await(Utils::CheckAndInitialize()));
  EXPECT_TRUE(logs.Contains("[Event_RankUtils] Processing offline catchup: 1.00 hours"));
  EXPECT_GT(GetInt(E_RankDataKey::TotalBotCount), before);
  EXPECT_TRUE(logs.Contains("[Event_RankUtils] Offline: Added "));
  // An hour holds 30 two-minute groups but 5 are added, so the arrival clock moves 5 x 2 = 10
  // minutes. The score clock below moves the whole hour: the two are kept separately.
  EXPECT_EQ(eng::DateTime::Parse(Get(E_RankDataKey::LastUserAddTime)), start.AddMinutes(10))
      << "the arrival clock moves by the five groups only";
  EXPECT_EQ(eng::DateTime::Parse(Get(E_RankDataKey::LastUpdateTime)), start.AddMinutes(60));
}

TEST_F(RankRaceCycleTest, ThreeDaysAwayCloseTheOldCycleAndStartTheNewOneOnReturn) {
  ASSERT_TRUE(Await(Utils::CheckAndInitialize()));
  UDS().AddItem(E_ItemType::Event_PrestigeClub_1, 50);
  // March 13, 08:00, which is 23 hours after the reset that was due on March 12 at 09:00.
  const eng::DateTime back = start.AddDays(3);
  SetClock(back);
  EXPECT_TRUE(Await(Utils::CheckAndInitialize()));
  EXPECT_EQ(Utils::GetPreviousCycleRankList().size(), 35u);
  // The ended cycle keeps its planned end, not the moment the player came back.
  EXPECT_EQ(Utils::GetPreviousCycleData().endDate, eng::DateTime(2025, 3, 12, 9, 0, 0));
  EXPECT_EQ(GetInt(E_RankDataKey::CurrentCycle), 2) << "missed cycles are not replayed";
  EXPECT_LT((eng::DateTime::Parse(Get(E_RankDataKey::LastResetDate)) - back).TotalSeconds(), 1.0);
  // The new cycle is counted from the return, so its reset falls at 09:00 on the second day after
  // March 13.
  EXPECT_EQ(eng::DateTime::Parse(Get(E_RankDataKey::NextResetDate)), eng::DateTime(2025, 3, 15, 9, 0, 0));
  // The new cycle's bots start from their join scores: the absence is not theirs.
  SetClock(back.AddMinutes(10));
  EXPECT_FALSE(Await(Utils::CheckAndInitialize()));
  EXPECT_FALSE(logs.Contains("Simulated 5760 score updates"));
  // Join scores go up to 500; the extra 200 is room for ten minutes of play. Three days of steps
  // would carry bots to their ceilings.
  for (const RankUser& u : Bots()) EXPECT_LE(u.Score, 500 + 200);
}

TEST_F(RankRaceCycleTest, AStoredListKeepsOnePlayerEntryAndThirtyFiveEntries) {
  ASSERT_TRUE(Await(Utils::CheckAndInitialize()));
  std::vector<RankUser> list;
  // Scores fall from 1000 to 961, so the list is already in rank order. Entries 5 and 6 both claim
  // to be the player.
  for (int i = 0; i < 40; ++i) {
    RankUser u;
    u.Nickname = "X" + std::to_string(i);
    u.Score = 1000 - i;
    u.IsMe = i == 5 || i == 6;
    list.push_back(u);
  }
  list[3].Nickname = "Twin";
  list[8].Nickname = "Twin";
  Utils::SaveRankList(Rank(), list);
  const std::vector<RankUser> read = Utils::LoadRankList(Rank());
  EXPECT_EQ(read.size(), 35u);
  EXPECT_EQ(std::count_if(read.begin(), read.end(), [](const RankUser& u) { return u.IsMe; }), 1);
  // Duplicates go first: 40 entries less one extra player is 39, and 39 less the limit of 35
  // leaves 4 to cut from the end.
  EXPECT_TRUE(logs.HasWarning("[Event_RankUtils] Rank list had 1 extra player entries and 4 entries over 35"));
  // The two twins sit at positions 3 and 8; the first match wins, and position 3 is rank 4.
  EXPECT_EQ(Utils::GetRankByNickname("Twin", false), 4) << "a shared name has the first one's rank";
  EXPECT_EQ(Utils::GetRankByNickname("", false), -1);
  EXPECT_EQ(Utils::GetRankByNickname("Nobody", false), -1);

  // JSON cut off in mid-entry. Reading it must give an empty list and an error rather than an
  // exception, and the player then has no rank.
  Rank().Set(Utils::Key(E_RankDataKey::RankList), std::string("{\"users\":[{\"BotId\":"));
  EXPECT_TRUE(Utils::GetRankList(false).empty());
  EXPECT_TRUE(logs.HasError("[Event_RankUtils] Failed to load rank list: "));
  EXPECT_EQ(Utils::GetMyRank(), -1);
}

TEST(RankUserTest, TheListTextRoundTripsAndReadsMissingMembersAsEmpty) {
  RankUser bot;
  bot.BotId = "bot_1";
  // The quotes inside the name check that the writer escapes them; unescaped, they would end the
  // string early.
  bot.Nickname = "Mossy \"M\"";
  // Above 2,147,483,647, the largest signed 32-bit value, so a narrower score type anywhere on the
  // way would change it.
  bot.Score = 3000000000LL;
  bot.AvatarIdx = 4;
  RankUser me;
  me.Nickname = "Ada";
  me.IsMe = true;
  const std::string text = RankUser::ToJson({bot, me});
  // A search from the end limited to position 0 succeeds only for a prefix, so this pins the
  // member order and the spacing of the stored text.
  EXPECT_EQ(text.rfind("{\"users\":[{\"BotId\":\"bot_1\",\"Nickname\":", 0), 0u);
  const std::vector<RankUser> back = RankUser::FromJson(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Nickname, bot.Nickname);
  EXPECT_EQ(back[0].Score, 3000000000LL);
  EXPECT_TRUE(back[1].IsMe);
  EXPECT_TRUE(RankUser::FromJson("{}").empty());
  EXPECT_TRUE(RankUser::FromJson("{\"users\":null}").empty());
  EXPECT_TRUE(RankUser::FromJson("{\"users\":[{\"BotId\":null,\"Score\":5}]}")[0].BotId.empty());
  // The parser itself throws on broken text; turning that into an empty list and a logged error is
  // left to the loading of the record's list.
  EXPECT_ANY_THROW(RankUser::FromJson("{\"users\":["));
}

}  // namespace
