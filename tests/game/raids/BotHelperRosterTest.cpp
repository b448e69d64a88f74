/*
 * Checks how BotHelper builds, loads and hands out its bots. Initialization generates 150 bots
 * when the record has none and otherwise keeps the stored ones, in both cases bringing the
 * archenemies up to 10. After that the tests cover the walk through the roster, the random
 * archenemy pick, the lookups, the ids and avatars derived from nicknames, and the clean-up.
 * BotHelper keeps state outside the record, so a test that needs a fresh start calls Restart, and
 * also clears or replaces the stored bots when it wants a different roster.
 */
#include "engine/assets/Assets.h"
#include "game/core/StableStringHash.h"
#include "game/core/UserData.h"
#include "game/raids/BotHelper.h"
#include "tests/game/raids/RaidsTestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <set>

namespace {

using eng::LogLevel;
using raids_test::RaidsTest;

// Adds nothing to the base on purpose: each test chooses its own roster, or none, before
// initialization.
class BotRoster : public RaidsTest {};

// The record starts without bots, so initialization has to generate the whole roster.
TEST_F(BotRoster, FirstStartMakes150NamedBotsWith10Archenemies) {
  InitRoster();
  ASSERT_EQ(record->BotDatabase.size(), 150u);
  EXPECT_EQ(Archenemies(), 10);
  EXPECT_TRUE(BotHelper::IsInitialized());
  EXPECT_TRUE(logs.Has(LogLevel::Info, "[BotHelper] Initializing bot database with 150 bots..."));
  EXPECT_TRUE(logs.Has(LogLevel::Info, "[BotHelper] Bot database initialized with 150 bots (10 archenemies)"));
  EXPECT_EQ(logs.Count("[BotHelper] Assigned archenemy: "), 10);
  std::set<std::string> nicknames;
  int tags = 0;
  for (const auto& [id, bot] : record->BotDatabase) {
    // The map key and the bot's own id must agree, since lookups go by the key.
    EXPECT_EQ(id, bot.Id);
    nicknames.insert(bot.Nickname);
    tags += bot.Nickname.starts_with("#") ? 1 : 0;
    // Taken as unsigned so that a negative hash prints as eight hex digits without a minus sign.
    // The doubled braces in the pattern come out of fmt as {4}.
    const auto hash = static_cast<std::uint32_t>(StableStringHash(bot.Nickname));
    EXPECT_TRUE(std::regex_match(id, std::regex(fmt::format("bot_{:08X}_[0-9]{{4}}", hash)))) << id;
    EXPECT_EQ(bot.AvatarIdx, BotHelper::CalculateAvatar(bot.Nickname));
  }
  EXPECT_EQ(nicknames.size(), 150u);
  EXPECT_GT(tags, 20);  // about 30 % player tags
  // 30 percent of 150 is 45, so the limits leave a wide margin for random variation.
  EXPECT_LT(tags, 75);
  // A second call does nothing.
  InitRoster();
  EXPECT_EQ(logs.Count("[BotHelper] Initializing bot database"), 1);
}

// Whether the name list is missing or has the wrong content, the roster still reaches its full
// size, with every nickname a "#" tag.
TEST_F(BotRoster, MissingOrUnreadableNameListGivesPlayerTags) {
  for (bool unreadable : {false, true}) {
    SCOPED_TRACE(unreadable ? "unreadable" : "missing");
    // Both resets are needed: the restart makes initialization run again, and the empty database
    // makes it generate bots instead of loading them.
    record->BotDatabase.clear();
    BotHelperTestAccess::Restart();
    auto& assets = Engine().Service<eng::Assets>();
    if (unreadable)
      assets.RegisterText("Texts/NameList", "{\"names\": [1, 2]}");
    else
      assets.FailKey("Texts/NameList", "no such file");
    InitRoster();
    ASSERT_EQ(record->BotDatabase.size(), 150u);
    EXPECT_EQ(Archenemies(), 10);
    for (const auto& [id, bot] : record->BotDatabase) EXPECT_TRUE(bot.Nickname.starts_with("#")) << bot.Nickname;
    // The log runs on through both rounds, so the count is 1 after the first and 2 after the
    // second.
    EXPECT_EQ(logs.Count("[BotHelper] Failed to load NameList: ", LogLevel::Error), unreadable ? 2 : 1);
  }
}

// One of the three pool names is already taken, so at most two of the 12 nicknames can come from
// the pool and at least ten must be tags.
TEST_F(BotRoster, SmallPoolIsUsedUpAndTheRestAreTags) {
  Engine().Service<eng::Assets>().RegisterText("Texts/NameList", R"({"names": ["Alpha", "Beta", "Gamma"]})");
  UseRoster(3, 3);
  record->BotDatabase["bot_x"] = BotUserData("bot_x", "Beta", 1, false);  // "Beta" is taken
  InitRoster();
  const std::vector<std::string> names = Await(BotHelperTestAccess::GenerateManyNicknames(12));
  ASSERT_EQ(names.size(), 12u);
  // Comparing the size of the set with the list shows that no nickname was given out twice.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 12u);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Beta"), 0);
  for (const std::string& name : names)
    EXPECT_TRUE(name == "Alpha" || name == "Gamma" || name.starts_with("#")) << name;
  EXPECT_TRUE(logs.Has(LogLevel::Info, "[BotHelper] Loaded 3 names"));
}

// Loading must not rename stored bots or change their avatars. Archenemies are only ever added: 7
// are raised to 10, while 12 stay 12.
TEST_F(BotRoster, SavedRosterIsTakenAsItStandsAndArchenemiesTopUp) {
  struct Case {
    int archenemies;
    int after;
    const char* log;
  };
  for (const Case c : {Case{7, 10, "[BotHelper] Assigning 3 new archenemies (current: 7)"}, Case{12, 12, nullptr}}) {
    SCOPED_TRACE(c.archenemies);
    record->BotDatabase.clear();
    BotHelperTestAccess::Restart();
    // The roster as the first builds made it: tag ids, drawn avatars.
    UseRoster(150, c.archenemies);
    // A copy, because initialization changes the bots in the record.
    const auto before = record->BotDatabase;
    InitRoster();
    EXPECT_EQ(Archenemies(), c.after);
    EXPECT_TRUE(logs.Has(LogLevel::Info, "[BotHelper] Loaded 150 bots from database"));
    if (c.log) {
      EXPECT_TRUE(logs.Has(LogLevel::Info, c.log));
    }
    ASSERT_EQ(record->BotDatabase.size(), before.size());
    for (const auto& [id, bot] : before) {
      const BotUserData& now = record->BotDatabase.at(id);
      EXPECT_EQ(now.Nickname, bot.Nickname);
      EXPECT_EQ(now.AvatarIdx, bot.AvatarIdx);
      // Checked in one direction only, because a bot that was not an archenemy may have been
      // promoted.
      if (bot.IsArchenemy) {
        EXPECT_TRUE(now.IsArchenemy);
      }
    }
  }
}

// Each call continues where the previous one stopped.
TEST_F(BotRoster, GetBotsWalksTheRosterRoundRobinFromZeroInEveryProcess) {
  UseRoster(150, 10);
  auto ids = [](const std::vector<BotUserData>& bots) {
    std::vector<std::string> out;
    for (const auto& b : bots) out.push_back(b.Id);
    return out;
  };
  auto range = [](int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i < to; ++i) out.push_back(fmt::format("bot_{:03}", i));
    return out;
  };
  EXPECT_EQ(ids(Await(BotHelper::GetBots(5))), range(0, 5));
  EXPECT_EQ(ids(Await(BotHelper::GetBots(5))), range(5, 10));
  // Asking for none does not move the position, so the next call still starts at bot_010.
  EXPECT_TRUE(Await(BotHelper::GetBots(0)).empty());
  EXPECT_EQ(ids(Await(BotHelper::GetBots(1))), range(10, 11));
  std::vector<std::string> all = ids(Await(BotHelper::GetBots(200)));
  // A request for 200 is cut to the roster size. The walk starts at bot_011, wraps past the end
  // and returns each bot once.
  ASSERT_EQ(all.size(), 150u);
  EXPECT_EQ(all.front(), "bot_011");
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 150u);

  // A reload of the stored record walks the same order from the first bot again.
  const nlohmann::json stored = *record;
  *record = stored.get<UserData>();
  // The walk had moved on to bot_011 before this; after the restart it begins at bot_000 again.
  BotHelperTestAccess::Restart();
  InitRoster();
  EXPECT_EQ(ids(Await(BotHelper::GetBots(3))), range(0, 3));
}

// Setting the flag by hand keeps the calls from generating a roster, so they meet a database that
// really is empty. Each of the two calls logs its own error.
TEST_F(BotRoster, EmptyRosterGivesNoBotsWithItsError) {
  UseRoster(0, 0);
  BotHelperTestAccess::State().isInitialized = true;  // a roster that lost every bot
  EXPECT_TRUE(Await(BotHelper::GetBots(5)).empty());
  EXPECT_FALSE(Await(BotHelper::GetRandomBot()).has_value());
  EXPECT_EQ(logs.Count("[BotHelper] Bot database is empty!", LogLevel::Error), 2);
}

// Ids and avatars are derived from a stable hash of the nickname, which is why fixed values can be
// expected here.
TEST_F(BotRoster, IdsAndAvatarsFollowTheNicknameHash) {
  EXPECT_TRUE(std::regex_match(BotHelperTestAccess::GenerateId("abc"), std::regex("bot_418632AA_[0-9]{4}")));
  // An empty nickname gives 32 lowercase hex digits instead of a hash and a number.
  EXPECT_TRUE(std::regex_match(BotHelperTestAccess::GenerateId(""), std::regex("bot_[0-9a-f]{32}")));
  EXPECT_EQ(BotHelper::GetAvatarChangeCycleDays("abc"), 9);
  // An empty nickname has a fixed cycle of 7 days and the fixed avatar 1.
  EXPECT_EQ(BotHelper::GetAvatarChangeCycleDays(""), 7);
  EXPECT_EQ(BotHelper::CalculateAvatar(""), 1);
  struct Case {
    int day;
    int avatar;
  };
  // Days before the base date truncate toward zero: period 0 spans days -8..8.
  for (const Case c : {Case{0, 18}, Case{8, 18}, Case{9, 17}, Case{17, 17}, Case{-8, 18}, Case{-9, 19}}) {
    // The extra hour, taken away from the base date, keeps the clock off the exact day boundary.
    // For "abc" with its 9-day cycle, day 9 gives 9 / 9 = 1 and day -9 gives -1, while day -8
    // still gives 0.
    SetClock(BotHelper::BaseDate().AddDays(c.day).AddHours(c.day < 0 ? -1 : 1));
    EXPECT_EQ(BotHelper::CalculateAvatar("abc"), c.avatar) << "day " << c.day;
  }
  for (int i = 0; i < 200; ++i) {
    const std::string name = "n" + std::to_string(i);
    const int cycle = BotHelper::GetAvatarChangeCycleDays(name);
    EXPECT_GE(cycle, BotHelper::MIN_AVATAR_CHANGE_DAYS);
    EXPECT_LE(cycle, BotHelper::MAX_AVATAR_CHANGE_DAYS);
    const int avatar = BotHelper::CalculateAvatar(name);
    EXPECT_GE(avatar, 1);
    EXPECT_LE(avatar, 20);
  }
}

// The stored avatar 3 is out of date on purpose: on day 2 the nickname "abc" gives 18, so the
// value returned shows whether a refresh took place.
TEST_F(BotRoster, LookupsRefreshTheAvatarAndTheArchenemyPickDoesNot) {
  UseRoster(20, 0);
  record->BotDatabase.at("bot_000").IsArchenemy = true;
  record->BotDatabase.at("bot_000").Nickname = "abc";
  record->BotDatabase.at("bot_000").AvatarIdx = 3;
  SetClock(BotHelper::BaseDate().AddDays(2));
  InitRoster();
  // The archenemy pick hands out the stored index (only its random-bot branch refreshes it).
  bool sawStored = false;
  for (int i = 0; i < 50; ++i) {
    // Set again before every draw, because a draw through the random branch may have refreshed it.
    record->BotDatabase.at("bot_000").AvatarIdx = 3;
    auto bot = Await(BotHelper::GetArchenemyBot());
    ASSERT_TRUE(bot);
    if (bot->Nickname == "abc" && bot->AvatarIdx == 3) sawStored = true;
  }
  EXPECT_TRUE(sawStored);
  record->BotDatabase.at("bot_000").AvatarIdx = 3;
  auto byId = BotHelper::GetBotById("bot_000");
  ASSERT_TRUE(byId);
  EXPECT_EQ(byId->AvatarIdx, 18);
  // The refresh is written back to the record and not just to the returned copy.
  EXPECT_EQ(record->BotDatabase.at("bot_000").AvatarIdx, 18);
  EXPECT_FALSE(BotHelper::GetBotById("bot_gone"));
  EXPECT_TRUE(logs.HasWarning("[BotHelper] Bot not found: bot_gone"));
  EXPECT_FALSE(BotHelper::GetBotById(""));
  // Unknown ids are skipped, so three ids give two bots.
  EXPECT_EQ(BotHelper::GetBotsByIds({"bot_001", "bot_gone", "bot_002"}).size(), 2u);
  EXPECT_EQ(BotHelper::FindBotByNickname("abc")->Id, "bot_000");
  // The nickname search is case-sensitive.
  EXPECT_FALSE(BotHelper::FindBotByNickname("ABC"));
}

// Draws many times, because the pick is random and only its share can be checked.
TEST_F(BotRoster, ArchenemyPickShareAndFallbacks) {
  UseRoster(150, 10);
  InitRoster();
  int archenemies = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) archenemies += Await(BotHelper::GetArchenemyBot())->IsArchenemy ? 1 : 0;
  const double share = static_cast<double>(archenemies) / n;
  // The window fits an archenemy pick of 80 percent with a random bot otherwise: 0.8 + 0.2 * 10 /
  // 150 is about 0.813.
  EXPECT_GT(share, 0.79);
  EXPECT_LT(share, 0.84);

  // Cleared after initialization, which would otherwise top the archenemies up again.
  for (auto& [id, bot] : record->BotDatabase) bot.IsArchenemy = false;
  EXPECT_TRUE(Await(BotHelper::GetArchenemyBot()).has_value());
  EXPECT_TRUE(logs.HasWarning("[BotHelper] No archenemies found, returning random bot"));
}

TEST_F(BotRoster, CurrentTargetsAndUncalledMembers) {
  UseRoster(5, 5);
  InitRoster();
  EXPECT_FALSE(BotHelper::GetAttackBot());
  BotHelper::SetAttackBot("bot_001");
  BotHelper::SetStealBot("bot_002");
  BotHelper::SetTransitionBot("bot_003");
  EXPECT_EQ(BotHelper::GetAttackBot()->Id, "bot_001");
  EXPECT_EQ(BotHelper::GetStealBot()->Id, "bot_002");
  EXPECT_EQ(BotHelper::GetTransitionBot()->Id, "bot_003");
  // The attack, steal and transition bots are kept apart from the current target, so setting them
  // leaves it unset.
  EXPECT_FALSE(BotHelper::HasCurrentTargetBot());
  BotHelper::SetCurrentTargetBot("bot_004");
  EXPECT_EQ(BotHelper::GetCurrentTargetBotId(), "bot_004");
  EXPECT_EQ(BotHelper::GetCurrentTargetBot()->Id, "bot_004");

  const BotUserData created = Await(BotHelper::CreateBot("Newcomer"));
  EXPECT_EQ(BotHelper::GetDatabaseSize(), 6);
  // An existing nickname returns the bot that already has it, with a warning, and the roster does
  // not grow.
  EXPECT_EQ(Await(BotHelper::CreateBot("Newcomer")).Id, created.Id);
  EXPECT_TRUE(logs.HasWarning("[BotHelper] Bot with nickname 'Newcomer' already exists"));
  EXPECT_EQ(Await(BotHelper::CreateBots(4)).size(), 4u);
  EXPECT_EQ(BotHelper::GetDatabaseSize(), 10);
  // The walk has to include bots created after initialization: 5 + 1 + 4 = 10.
  EXPECT_EQ(Await(BotHelper::GetBots(100)).size(), 10u);

  // Ages are set from the system clock and not from the game clock that the tests move. At 40 days
  // all bots are past the 30-day limit, and the next line makes bot_000 recent again.
  for (auto& [id, bot] : record->BotDatabase) bot.LastUsedAt = eng::DateTime::UtcNowFromSystem().AddDays(-40);
  record->BotDatabase.at("bot_000").LastUsedAt = eng::DateTime::UtcNowFromSystem();
  BotHelper::CleanupDatabase(30);
  EXPECT_EQ(BotHelper::GetDatabaseSize(), 1);
  EXPECT_TRUE(logs.Has(LogLevel::Info, "[BotHelper] Cleaned up 9 old bots"));
  // The walk must no longer hand out removed bots, so asking for three gives the one that is left.
  EXPECT_EQ(Await(BotHelper::GetBots(3)).size(), 1u);
}

}  // namespace
