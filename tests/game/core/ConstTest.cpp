/*
 * Tests the game's shared helpers: reset times, the done-already check, the internet check, random
 * strings and ids, colours, chance tables, settings keys and nicknames. Reset times are checked as
 * a table of dates, first without the clock; the clock tests then set the game clock's base and
 * ask the same helpers again. Random output is checked by drawing often enough that a missing
 * character or country would show. The nickname tests replace the name resource and capture the
 * log, because failures there give an empty list and a log line, not an exception.
 */
#include "engine/assets/Assets.h"
#include "engine/config/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/Const.h"
#include "game/core/TimeSystem.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

using eng::DateTime;
using eng::DateTimeKind;

// Local kind throughout; the one UTC case below builds its dates itself.
DateTime At(int y, int mo, int d, int h, int mi = 0, int s = 0) {
  return DateTime(y, mo, d, h, mi, s, DateTimeKind::Local);
}

// One row of the reset table: the next reset expected after a date. The name becomes part of the
// test's name, so it must be unique and free of spaces.
struct ResetCase {
  const char* name;
  E_ResetType type;
  DateTime date;
  DateTime next;
};

class ResetTimes : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ResetTimes, NextResetAfterDate) {
  const ResetCase& c = GetParam();
  DateTime next = Const::GetNextResetTime(c.type, c.date);
  // Seven fraction digits show single ticks, so a miss by one tick can be read from the failure
  // message.
  EXPECT_EQ(next, c.next) << next.ToString("yyyy-MM-dd HH:mm:ss.fffffff");
  // The kind is checked on its own: a UTC date must give a UTC reset.
  EXPECT_EQ(next.Kind(), c.date.Kind());
}

// Exactly a daily and a weekly reset moment. A date that falls on a reset gets the following one,
// so this gives March 11 for daily and March 17 for weekly.
const DateTime k0900 = At(2025, 3, 10, 9);  // a Monday

// Resets fall at 09:00: every day, on Mondays, and on the first of the month. The rows sit on both
// sides of each limit and cross month and year ends; Saturday, May 31 leads to Monday, June 2.
// January 31 checks that a step into a shorter month still lands on February 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ResetTimes,
    ::testing::Values(ResetCase{"DailyBefore0900", E_ResetType::Daily, At(2025, 3, 10, 8, 59, 59), At(2025, 3, 10, 9)},
                      ResetCase{"DailyAt0900", E_ResetType::Daily, k0900, At(2025, 3, 11, 9)},
                      ResetCase{"DailyJustAfter0900", E_ResetType::Daily, k0900.AddTicks(1), At(2025, 3, 11, 9)},
                      ResetCase{"DailyMidnight", E_ResetType::Daily, At(2025, 3, 10, 0), At(2025, 3, 10, 9)},
                      ResetCase{"DailyYearEnd", E_ResetType::Daily, At(2025, 12, 31, 23, 59, 59), At(2026, 1, 1, 9)},
                      ResetCase{"MondayBefore0900", E_ResetType::Weekly, At(2025, 3, 10, 8), At(2025, 3, 10, 9)},
                      ResetCase{"MondayAt0859", E_ResetType::Weekly, At(2025, 3, 10, 8, 59, 59), At(2025, 3, 10, 9)},
                      ResetCase{"MondayAt0900", E_ResetType::Weekly, k0900, At(2025, 3, 17, 9)},
                      ResetCase{"MondayAt0930", E_ResetType::Weekly, At(2025, 3, 10, 9, 30), At(2025, 3, 17, 9)},
                      ResetCase{"SundayNight", E_ResetType::Weekly, At(2025, 3, 9, 23), At(2025, 3, 10, 9)},
                      ResetCase{"Tuesday", E_ResetType::Weekly, At(2025, 3, 11, 7), At(2025, 3, 17, 9)},
                      ResetCase{"SaturdayMonthEnd", E_ResetType::Weekly, At(2025, 5, 31, 12), At(2025, 6, 2, 9)},
                      ResetCase{"FirstBefore0900", E_ResetType::Monthly, At(2025, 3, 1, 8), At(2025, 3, 1, 9)},
                      ResetCase{"FirstAt0900", E_ResetType::Monthly, At(2025, 3, 1, 9), At(2025, 4, 1, 9)},
                      ResetCase{"MidMonth", E_ResetType::Monthly, At(2025, 3, 15, 12), At(2025, 4, 1, 9)},
                      ResetCase{"DecemberLast", E_ResetType::Monthly, At(2025, 12, 31, 0), At(2026, 1, 1, 9)},
                      ResetCase{"January31", E_ResetType::Monthly, At(2024, 1, 31, 10), At(2024, 2, 1, 9)},
                      ResetCase{"UtcKindKept", E_ResetType::Daily, DateTime(2025, 3, 10, 10, 0, 0, DateTimeKind::Utc),
                                DateTime(2025, 3, 11, 9, 0, 0, DateTimeKind::Utc)}),
    [](const auto& test) { return std::string(test.param.name); });

// Runs the helpers that read the game clock or the network state, with both set by the test.
class ConstClockTest : public testing_support::EngineTest {
 protected:
  // The override would otherwise outlive the test and decide reachability for later ones.
  ~ConstClockTest() override { eng::Device::SetReachabilityOverride(std::nullopt); }
  // The game clock reads `now` (no real time has passed since the engine started).
  void ClockAt(DateTime now, bool isLocalTime = false) { TimeSystemTestAccess::SetBase(now, isLocalTime); }
};

TEST_F(ConstClockTest, AlreadyDoneCountsUpToAndIncludingTheReset) {
  // On this Monday at 08:00 the daily and the weekly reset are both one hour away, and the monthly
  // one is on April 1.
  const DateTime doneAt = At(2025, 3, 10, 8);  // Monday before 09:00
  struct Case {
    E_ResetType type;
    DateTime reset;
  } cases[] = {{E_ResetType::Daily, At(2025, 3, 10, 9)},
               {E_ResetType::Weekly, At(2025, 3, 10, 9)},
               {E_ResetType::Monthly, At(2025, 4, 1, 9)}};
  for (const Case& c : cases) {
    ClockAt(doneAt);
    EXPECT_TRUE(Const::IsAlreadyDo(c.type, doneAt));
    ClockAt(c.reset);
    EXPECT_TRUE(Const::IsAlreadyDo(c.type, doneAt)) << EnumName(c.type);
    // The reset moment itself still counts as done; a single tick later the action is open again.
    ClockAt(c.reset.AddTicks(1));
    EXPECT_FALSE(Const::IsAlreadyDo(c.type, doneAt)) << EnumName(c.type);
    // An action dated at the smallest date has its reset long past, so it reads as not done.
    EXPECT_FALSE(Const::IsAlreadyDo(c.type, DateTime::MinValue));
  }
  EXPECT_FALSE(Const::IsAlreadyDo(E_ResetType::Never, doneAt));
  // A value outside the enum is accepted and gives false, just as Never does.
  EXPECT_FALSE(Const::IsAlreadyDo(static_cast<E_ResetType>(9), doneAt));
}

TEST_F(ConstClockTest, ResetsWithoutADateUseTheGameClock) {
  ClockAt(At(2025, 3, 10, 10));
  EXPECT_EQ(Const::GetNextResetTime(), At(2025, 3, 11, 9));
  EXPECT_EQ(Const::GetNextResetTime(E_ResetType::Weekly), At(2025, 3, 17, 9));
  Frames(1);
  // Never ignores the date it is given: the answer is the current game time and not something in
  // 2020.
  EXPECT_EQ(Const::GetNextResetTime(E_ResetType::Never, At(2020, 1, 1, 0)), TimeSystem::GetCurTime());
}

TEST_F(ConstClockTest, InternetNeedsNetworkTimeAndAReachableNetwork) {
  eng::Device::SetReachabilityOverride(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
  ClockAt(At(2025, 3, 10, 10), false);
  EXPECT_TRUE(Const::CheckInternetConnection());
  // The network is still reachable here, so the local-time flag alone makes the check fail.
  ClockAt(At(2025, 3, 10, 10), true);
  EXPECT_FALSE(Const::CheckInternetConnection());
  ClockAt(At(2025, 3, 10, 10), false);
  eng::Device::SetReachabilityOverride(eng::NetworkReachability::NotReachable);
  EXPECT_FALSE(Const::CheckInternetConnection());
}

TEST(Const, RandomStringsUseTheAlphabetWithoutBias) {
  // These 61 characters include no capital W, so a generated W would fail the search below.
  const std::string plain = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz";
  std::set<char> seen;
  // 400 strings of 6 give 2,400 characters, about 39 for each of the 61, so a character that never
  // turns up points to the generator and not to chance.
  for (int i = 0; i < 400; ++i) {
    std::string s = Const::GenerateRandomString(6, false);
    ASSERT_EQ(s.size(), 6u);
    for (char c : s) {
      ASSERT_NE(plain.find(c), std::string::npos) << s;
      seen.insert(c);
    }
  }
  EXPECT_EQ(seen.size(), plain.size());  // every character turns up, so none is cut off
  std::set<char> special;
  for (int i = 0; i < 100; ++i)
    for (char c : Const::GenerateRandomString(40, true))
      if (plain.find(c) == std::string::npos) special.insert(c);
  // The special alphabet adds exactly these three characters; 4,000 draws are enough to see them
  // all.
  EXPECT_EQ(special, (std::set<char>{'-', '.', '_'}));

  // Zero and negative lengths must both throw with the same message.
  for (int bad : {0, -1}) {
    try {
      Const::GenerateRandomString(bad, false);
      FAIL();
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Expected nonce to have positive length");
    }
  }
}

TEST(Const, PlayerNumbersArePositiveAndDistinct) {
  std::set<std::int64_t> numbers;
  for (int i = 0; i < 200; ++i) {
    std::int64_t n = Const::GetUUID();
    EXPECT_GT(n, 0);
    numbers.insert(n);
  }
  EXPECT_EQ(numbers.size(), 200u);
}

TEST(Const, Colours) {
  eng::Color c = Const::ParseColor("#775439");
  // Each pair of hex digits is one channel over 255: 0x77 is 119, so red is about 0.467. Without a
  // fourth pair, alpha is 1.
  EXPECT_FLOAT_EQ(c.r, 0x77 / 255.f);
  EXPECT_FLOAT_EQ(c.g, 0x54 / 255.f);
  EXPECT_FLOAT_EQ(c.b, 0x39 / 255.f);
  EXPECT_FLOAT_EQ(c.a, 1);
  EXPECT_FLOAT_EQ(Const::ParseColor("#C51F3780").a, 0x80 / 255.f);
  EXPECT_EQ(Const::ParseColor("white"), eng::Color::White());
  // Text that cannot be read gives black and no error, even when just the leading # is absent.
  for (const char* bad : {"", "#12", "775439", "not a colour"})
    EXPECT_EQ(Const::ParseColor(bad), eng::Color::Black()) << bad;
  // Without a configuration table a colour key has no value.
  testing_support::EngineHarness engine;
  EXPECT_EQ(Const::GetColor(GameData::ConfigKey::Txt_Red), eng::Color::Black());
}

TEST(Const, ChanceTables) {
  ASSERT_EQ(Const::DICE_CHANCES.size(), 2u);
  EXPECT_EQ(Const::DICE_CHANCES[1].eventType, E_DiceEvent::Lucky);
  EXPECT_EQ(Const::DICE_CHANCES[1].chance, 1000);
  ASSERT_EQ(Const::SLOT_CHANCES.size(), 3u);
  EXPECT_EQ(Const::SLOT_CHANCES[0].eventType, E_SlotEvent::One);
  EXPECT_EQ(Const::SLOT_CHANCES[2].chance, 6500);
}

class ConstSettingsTest : public testing_support::EngineTest {};

TEST_F(ConstSettingsTest, UserTagsAndBuildKeys) {
  // The configured code is lower case, while the tag must carry it as KR.
  core_test::UseSettings("[ads]\ncountry_code = \"kr\"\n");
  EXPECT_TRUE(std::regex_match(Const::GenerateUserTag(false), std::regex("#KR_[0-9A-Za-z]{6}")));
  std::set<std::string> countries;
  // With seven countries, 300 tags give about 43 each, so all seven are expected to turn up.
  for (int i = 0; i < 300; ++i) {
    std::string tag = Const::GenerateUserTag(true);
    ASSERT_TRUE(std::regex_match(tag, std::regex("#(KR|JP|US|UK|VN|TW|CN)_[0-9A-VX-Za-z]{6}"))) << tag;
    countries.insert(tag.substr(1, 2));
  }
  EXPECT_EQ(countries.size(), 7u);

  // Comparing sizes means that a failure prints a number and not the key itself.
  EXPECT_EQ(Const::APPSFLYER_DEV_KEY().size(), 22u);
  EXPECT_EQ(Const::APPSFLYER_APPLE_APP_ID().size(), 10u);
  EXPECT_EQ(Const::MAX_SDK_KEY().size(), 86u);
  EXPECT_TRUE(eng::Settings::IsSecretKey("attribution.dev_key"));
  EXPECT_TRUE(eng::Settings::IsSecretKey("ads.sdk_key"));
}

// Gives the nickname tests a fixed random seed and a log sink that stores each line in logs.
class NicknameTest : public testing_support::EngineTest {
 protected:
  NicknameTest() {
    eng::Random::InitState(7);
    previousSink_ = eng::Log::SetSink([this](eng::LogLevel, std::string_view line) { logs.emplace_back(line); });
  }
  // The sink writes into this object's logs, so the previous one has to be back before the members
  // are destroyed.
  ~NicknameTest() override { eng::Log::SetSink(previousSink_); }
  eng::Assets& Assets() { return Engine().Service<eng::Assets>(); }
  // Runs the engine until the nickname task has completed, and reads its result after that.
  std::vector<std::string> Draw(int n) {
    auto task = Const::GetRandomNicknames(n);
    EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    return task.Result();
  }
  std::vector<std::string> logs;
  eng::Log::Sink previousSink_;
};

TEST_F(NicknameTest, NamesFromTheResourceMixedWithTagsAndNoRepeats) {
  std::vector<std::string> names = Draw(60);
  ASSERT_EQ(names.size(), 60u);
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size());
  int tags = 0;
  // Adds 1 for each name that starts with #, which marks a generated tag.
  for (const std::string& n : names) tags += n.rfind("#", 0) == 0;
  // The share of tags is random, so the bounds are wide: 6 to 34 of the 60 names pass.
  EXPECT_GT(tags, 5);
  EXPECT_LT(tags, 35);
}

TEST_F(NicknameTest, AMissingResourceOrAnExhaustedPoolGivesAnEmptyList) {
  // An empty content folder takes the real name list out of reach, so the first draw finds no
  // resource.
  testing_support::TempFolder emptyContent;
  Assets().SetContentPath(emptyContent.Path());
  EXPECT_TRUE(Draw(3).empty());

  Assets().RegisterText("Texts/NameList", R"({"names": ["Ann", "Bo"]})");
  std::vector<std::string> two = Draw(2);
  EXPECT_EQ(two.size(), 2u);
  // Drops earlier lines, so the last line must come from the next draw.
  logs.clear();
  // Two names cannot serve twelve requests. The whole call then gives an empty list and not the
  // part it managed to draw.
  EXPECT_TRUE(Draw(12).empty());
  ASSERT_FALSE(logs.empty());
  EXPECT_NE(logs.back().find("[Const] GetRandomNicknames failed: the nickname pool ran out"), std::string::npos)
      << logs.back();
}

TEST_F(NicknameTest, ABrokenResourceIsLoggedAndGivesAnEmptyList) {
  testing_support::TempFolder emptyContent;
  Assets().SetContentPath(emptyContent.Path());
  // Valid JSON of the wrong shape: names is a string where a list is needed. The log line must
  // name the field.
  Assets().RegisterText("Texts/NameList", R"({"names": "Ann"})");
  EXPECT_TRUE(Draw(1).empty());
  ASSERT_FALSE(logs.empty());
  EXPECT_NE(logs.back().find("names: expected an array"), std::string::npos) << logs.back();
}

}  // namespace
