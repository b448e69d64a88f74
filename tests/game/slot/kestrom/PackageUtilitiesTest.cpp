/*
 * Checks the preference helpers, list wrappers, countdown timer, animated counter and date format
 * provider. The preference tests work from both sides: a helper writes and the raw store is read,
 * then text is planted in the raw store and read back through the helper. The countdown gets its
 * time from a lambda over a local variable, so it moves only when the test changes that variable
 * and calls Update. The counter runs on engine frames instead, with a step chosen so that its end
 * falls on a known frame.
 */
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/core/GameObject.h"
#include "engine/time/DateTime.h"
#include "game/core/LocalPreferences.h"
#include "game/slot/kestrom/CollectionExtension.h"
#include "game/slot/kestrom/CustomProvider.h"
#include "game/slot/kestrom/GlobalTimer.h"
#include "game/slot/kestrom/ListWrapper.h"
#include "game/slot/kestrom/PlayerPrefsExtension.h"
#include "game/slot/kestrom/TweenLongValue.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Kestrom::GlobalTimer;
using Kestrom::PlayerPrefsExtension;

struct Reward {
  int coins = 0;
  std::string name;
};
// The JSON library finds this pair by argument-dependent lookup, so both functions must stay in
// the same namespace as Reward.
void to_json(nlohmann::json& j, const Reward& r) { j = {{"coins", r.coins}, {"name", r.name}}; }
// A missing key falls back to 0 or an empty name, but value() throws when the JSON is not an
// object.
void from_json(const nlohmann::json& j, Reward& r) {
  r.coins = j.value("coins", 0);
  r.name = j.value("name", std::string());
}

class PackageUtilitiesTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    eng::DataFolderOptions options;
    options.dataDir = DataFolder();
    eng::Environment::Get().SetFolders(eng::DataFolders::Resolve(options));
  }
  eng::Preferences& Prefs() { return LocalPreferences::Get(); }
};

TEST_F(PackageUtilitiesTest, PreferenceForms) {
  testing_support::LogCapture log;
  PlayerPrefsExtension::SetLong("kx_long", -5);
  EXPECT_EQ(Prefs().GetString("kx_long"), "-5");
  // Too large for 32 bits and just under the int64 limit of about 9.22e18, so any narrowing on the
  // way would show.
  PlayerPrefsExtension::SetLong("kx_big", 9'000'000'000'000'000'000);
  EXPECT_EQ(PlayerPrefsExtension::GetLong("kx_big", 0), 9'000'000'000'000'000'000);
  PlayerPrefsExtension::SetLong("", 3);  // no name: nothing
  struct Case {
    const char* text;
    int64_t expected;
  };
  // The whole text has to be one integer. Blanks around it and a plus sign are accepted, "1.5" is
  // not cut to 1, and the twenty nines overflow int64, so these last two give the default 77.
  for (const Case& c :
       {Case{"abc", 77}, Case{"", 77}, Case{" +12 ", 12}, Case{"1.5", 77}, Case{"99999999999999999999", 77}}) {
    Prefs().SetString("kx_text", c.text);
    EXPECT_EQ(PlayerPrefsExtension::GetLong("kx_text", 77), c.expected) << c.text;
  }
  EXPECT_EQ(PlayerPrefsExtension::GetLong("kx_missing", 4), 4);
  EXPECT_EQ(Prefs().GetString("kx_text"), "99999999999999999999");  // nothing written back

  PlayerPrefsExtension::SetDouble("kx_double", 2.5);
  // Compares parsed JSON rather than text, so spacing and number formatting do not matter.
  EXPECT_EQ(nlohmann::json::parse(Prefs().GetString("kx_double")), nlohmann::json({{"doubleValue", 2.5}}));
  EXPECT_DOUBLE_EQ(PlayerPrefsExtension::GetDouble("kx_double", 0), 2.5);
  Prefs().SetString("kx_double", "{broken");
  EXPECT_DOUBLE_EQ(PlayerPrefsExtension::GetDouble("kx_double", 1.25), 1.25);
  // Starts as true so that the EXPECT_FALSE below proves the call wrote the flag.
  bool parsed = true;
  EXPECT_EQ(PlayerPrefsExtension::StringToDouble("x1", parsed), 0);
  EXPECT_FALSE(parsed);
  EXPECT_TRUE(log.Contains("double parsed false: x1"));
  EXPECT_DOUBLE_EQ(PlayerPrefsExtension::StringToDouble("-0.25", parsed), -0.25);
  EXPECT_TRUE(parsed);

  PlayerPrefsExtension::SetBool("kx_on", true);
  EXPECT_EQ(Prefs().GetInt("kx_on"), 1);
  EXPECT_TRUE(PlayerPrefsExtension::GetBool("kx_on", false));
  EXPECT_TRUE(PlayerPrefsExtension::GetBool("kx_none", true));

  const Reward r{40, "gift"};
  PlayerPrefsExtension::SetObject("kx_reward", &r);
  // Reward must be spelled out, as nullptr gives the compiler nothing to deduce the type from.
  PlayerPrefsExtension::SetObject<Reward>("kx_absent", nullptr);
  EXPECT_FALSE(Prefs().HasKey("kx_absent"));
  EXPECT_EQ(PlayerPrefsExtension::GetObject<Reward>("kx_reward").coins, 40);
  // Truncated JSON gives the caller's default, 7, and not the 40 stored earlier.
  Prefs().SetString("kx_reward", "[1");
  EXPECT_EQ(PlayerPrefsExtension::GetObject<Reward>("kx_reward", Reward{7, "d"}).coins, 7);
}

TEST_F(PackageUtilitiesTest, ListWrappersAndRandomElements) {
  EXPECT_EQ(Kestrom::ListWrapper<std::string>({"a", "b"}).ToJson(), R"({"list":["a","b"]})");
  auto back = Kestrom::ListWrapperStruct<int>::FromJson(R"({"list":[3,4]})");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->list, (std::vector<int>{3, 4}));
  // A bare array has no "list" member, and "x" in the next case cannot become an int. Both come
  // back as an empty result, not as an exception.
  EXPECT_FALSE(Kestrom::ListWrapperStruct<int>::FromJson("[3,4]"));
  EXPECT_FALSE(Kestrom::ListWrapperStruct<int>::FromJson(R"({"list":["x"]})"));

  testing_support::LogCapture log;
  EXPECT_EQ(Kestrom::CollectionExtension::GetRandomPos(std::vector<int>{}), 0);
  EXPECT_TRUE(log.HasError("GetRandomPos"));
  const std::vector<int> list{5, 6, 7};
  std::vector<int> seen(3, 0);
  // Subtracting 5 maps the elements 5, 6 and 7 to the slots 0, 1 and 2. With even odds the chance
  // that 200 draws miss a slot is negligible.
  for (int i = 0; i < 200; ++i) ++seen[static_cast<size_t>(Kestrom::CollectionExtension::GetRandomPos(list) - 5)];
  for (int s : seen) EXPECT_GT(s, 0);
}

TEST_F(PackageUtilitiesTest, CountdownOnAnInjectedClock) {
  eng::DateTime now(2026, 3, 1, 10, 0, 0, eng::DateTimeKind::Local);
  // Captures the variable by reference, so a timer sees each later change of it. The variable must
  // outlive the timers that hold this clock.
  const GlobalTimer::Clock clock = [&now] { return now; };
  std::vector<double> restTicks;
  int passed = 0;
  {
    GlobalTimer timer("gift", 0, 0, 90, 0, clock);  // 90 minutes clamp to 60
    EXPECT_DOUBLE_EQ(timer.InitTime(), 3600.0);
    EXPECT_TRUE(GlobalTimer::Exist("gift"));
    // The end is saved as text under the timer's name plus "_endTick": 10:00:00 plus the clamped
    // 3600 s is 11:00:00.
    EXPECT_EQ(Prefs().GetString("gift_endTick"), "03/01/2026 11:00:00");
    timer.TickRestSecondsEvent.Add([&](double s) { restTicks.push_back(s); });
    timer.TimePassedEvent.Add([&](double, double) { ++passed; });
    for (int f = 0; f < 30; ++f) {  // half a second of frames: no tick yet
      now = now.AddSeconds(1.0 / 60);
      timer.Update();
    }
    EXPECT_TRUE(restTicks.empty());
    // 0.5 s and 0.6 s make 1.1 s, which passes the one second mark. The second Update sees the
    // same time and must add no tick.
    now = now.AddSeconds(0.6);
    timer.Update();
    timer.Update();
    ASSERT_EQ(restTicks.size(), 1u);  // at most one tick per second
    EXPECT_NEAR(restTicks[0], 3600 - 1.1, 1e-3);
    int d, h, m;
    float s;
    // 3598.9 s remain, which is 59 minutes and 58.9 seconds. The seconds come out as 59, so they
    // are not cut down to 58.
    timer.RestTime(d, h, m, s);
    EXPECT_EQ(m, 59);
    EXPECT_EQ(s, 59.f);
    now = now.AddSeconds(3600);
    timer.Update();
    EXPECT_TRUE(timer.IsTimePassed());
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(GlobalTimer::Exist("gift"));
  }

  // A saved countdown whose end is already past ends on its first update, once.
  GlobalTimer("old", 0, 0, 1, 0, clock);
  // The temporary timer is gone after its own statement, but its saved dates remain, which is why
  // Exist still finds it 600 s later.
  now = now.AddSeconds(600);
  ASSERT_TRUE(GlobalTimer::Exist("old"));
  // This constructor takes no length and continues from the saved dates. The event therefore
  // reports the original 60 s, not the 600 s that went by.
  GlobalTimer continued("old", clock);
  int ended = 0;
  continued.TimePassedEvent.Add([&](double length, double) {
    ++ended;
    EXPECT_DOUBLE_EQ(length, 60.0);
  });
  continued.Update();
  continued.Update();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(GlobalTimer::Exist("old"));

  // Unreadable saved dates read as now.
  Prefs().SetString("bad_startTick", "yesterday");
  EXPECT_EQ(GlobalTimer::GetStartTick("bad", clock), now);
}

TEST_F(PackageUtilitiesTest, AnimatedCounter) {
  eng::GameObject& g = eng::GameObject::Create("Counter");
  std::vector<int64_t> shown;
  Kestrom::TweenLongValue counter(&g, 100, 0.5f, 1.5f, true, [&](int64_t v) { shown.push_back(v); });
  counter.Tween(90, 500);  // not positive with onlyPositive: at once
  EXPECT_EQ(shown, std::vector<int64_t>{90});
  // Puts the start value back so the next change is 1000, which at 500 per second would take 2 s.
  counter.tValue = 100;
  shown.clear();
  counter.Tween(1100, 500);  // 2 s clamped to 1.5 s
  // 11 steps of 0.125 s make 1.375 s, still short of 1.5 s, and the twelfth lands exactly on it.
  // 0.125 is exact in binary, so no rounding shifts the last frame.
  Frames(11, 0.125);
  EXPECT_LT(shown.back(), 1100);
  Frames(1, 0.125);
  EXPECT_EQ(shown.back(), 1100);
  EXPECT_EQ(counter.tValue, 1100);
  EXPECT_EQ(shown.size(), 13u);  // 12 steps and the completion
}

}  // namespace

TEST(CustomProviderTest, AnswersOnlyDateTimeRequestsWithItsCulturesFormats) {
  const Kestrom::CustomProvider korean("ko-KR");
  ASSERT_NE(korean.GetFormat(Kestrom::FormatKind::DateTime), nullptr);
  EXPECT_EQ(korean.GetFormat(Kestrom::FormatKind::DateTime)->shortDatePattern, "yyyy-MM-dd");
  EXPECT_EQ(korean.GetFormat(Kestrom::FormatKind::DateTime)->amDesignator, "오전");
  EXPECT_EQ(korean.GetFormat(Kestrom::FormatKind::Number), nullptr);
  EXPECT_EQ(korean.GetFormat(Kestrom::FormatKind::Other), nullptr);
  EXPECT_EQ(Kestrom::CustomProvider("").GetFormat(Kestrom::FormatKind::DateTime)->shortDatePattern, "MM/dd/yyyy");

  // Opened before the provider is built, so an error is caught whether the constructor or
  // GetFormat logs it.
  testing_support::LogCapture log;
  const Kestrom::CustomProvider unknown("xx-YY");
  EXPECT_EQ(unknown.GetFormat(Kestrom::FormatKind::DateTime), nullptr);
  EXPECT_TRUE(log.HasError("xx-YY"));
}
