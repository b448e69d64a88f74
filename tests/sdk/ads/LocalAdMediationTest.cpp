/*
 * Runs the local ad mediation through initialisation, loading and showing, and compares the events
 * it raises with the outcome chosen in its settings. Delays pass only as the tests advance the
 * engine's clock, so each test can look at the state before and after an answer. A separate test
 * needs no engine and checks that bad ad settings are refused with an error that names the key.
 */
#include "engine/config/Settings.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/LocalAdMediation.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class LocalAdMediationTest : public testing_support::EngineTest {
 protected:
  // Every event the SDK raises, as "Kind:unit".
  void Listen(sdk::LocalAdMediation& ads) {
    // The listener writes into the fixture, which outlives the mediation objects that the tests
    // create as locals.
    ads.AddListener([this](const sdk::AdEvent& e) {
      events.push_back(std::string(sdk::AdEventKindName(e.kind)) + ":" + e.adUnitId);
    });
  }
  std::vector<std::string> events;
};

TEST_F(LocalAdMediationTest, TheAdSdkReportsItsCountryOnceInitialised) {
  sdk::LocalAdMediation ads({.initDelaySeconds = 0.3, .countryCode = "KR"});
  ads.SetSdkKey("secret");
  std::string country;
  ads.InitializeSdk([&](const sdk::AdSdkConfiguration& c) { country = c.countryCode; });
  EXPECT_FALSE(ads.IsInitialized());
  EXPECT_EQ(ads.CountryCode(), "");
  // Just past the initialisation delay of 0.3 s; before it, the country code is still empty.
  Advance(0.35);
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_EQ(country, "KR");
  EXPECT_EQ(ads.CountryCode(), "KR");
}

TEST_F(LocalAdMediationTest, LoadsAndShowsFollowTheirSettings) {
  struct Case {
    sdk::LocalAdSettings::Load load;
    sdk::LocalAdSettings::Show show;
    std::vector<std::string> expected;
  };
  using L = sdk::LocalAdSettings::Load;
  using S = sdk::LocalAdSettings::Show;
  // Expected events are in order of arrival. A show can only reach Displayed after a successful
  // load, so the last two cases end in DisplayFailed even though their show setting is Rewarded.
  const std::vector<Case> cases{
      {L::Loaded, S::Rewarded, {"Loaded:u", "Displayed:u", "RevenuePaid:u", "RewardReceived:u", "Hidden:u"}},
      {L::Loaded, S::Skipped, {"Loaded:u", "Displayed:u", "RevenuePaid:u", "Hidden:u"}},
      {L::Loaded, S::Failed, {"Loaded:u", "DisplayFailed:u"}},
      {L::Failed, S::Rewarded, {"LoadFailed:u", "DisplayFailed:u"}},  // nothing ready to show
      {L::Silent, S::Rewarded, {"DisplayFailed:u"}},
  };
  for (const Case& c : cases) {
    // The event list belongs to the fixture and would otherwise carry over from the previous case.
    events.clear();
    sdk::LocalAdMediation ads({.load = c.load, .loadSeconds = 0.2, .show = c.show});
    Listen(ads);
    ads.LoadRewardedAd("u");
    // Long enough for the 0.2 s load to have answered, or, for Silent, to show that no answer
    // came.
    Advance(0.3);
    EXPECT_EQ(ads.IsRewardedAdReady("u"), c.load == L::Loaded);
    ads.ShowRewardedAd("u");
    Advance(0.5);
    EXPECT_EQ(events, c.expected);
    // A loaded ad serves one show: neither a finished nor a failed one leaves it ready.
    EXPECT_FALSE(ads.IsRewardedAdReady("u"));
  }
}

TEST(AdMediationSettings, ABadValueIsOneLineNamingTheKey) {
  std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/content/Settings/defaults.toml");
  std::stringstream defaults;
  defaults << in.rdbuf();
  EXPECT_NO_THROW(sdk::AdMediation::CheckSettings(eng::Settings::FromString(defaults.str())));
  const std::vector<std::pair<std::string, std::string>> bad{
      {"ads.reward_result", "[ads]\nreward_result = \"maybe\"\n"},
      {"ads.load_result", "[ads]\nload_result = \"sometimes\"\n"},
      {"ads.load_seconds", "[ads]\nload_seconds = -1\n"},
      {"ads.revenue_usd", "[ads]\nrevenue_usd = -0.5\n"},
      {"ads.reward_unit_main", "[ads]\nreward_unit_main = \"ABCDEF0123456789\"\n"},
      {"ads.reward_unit_steps", "[ads]\nreward_unit_steps = [\"0123456789abcdef\", \"\"]\n"},
      {"ads.banner_unit", "[ads]\nbanner_unit = \"123\"\n"},
  };
  // Each bad text is laid over the valid defaults, so the overridden key is the only possible
  // cause of the error.
  for (const auto& [key, toml] : bad) {
    try {
      sdk::AdMediation::CheckSettings(eng::Settings::FromString(defaults.str(), toml));
      // Records the failure without leaving the loop, so the remaining keys are still tried.
      ADD_FAILURE() << key << " accepted";
    } catch (const eng::SettingsError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.find('\n'), std::string::npos);
      // The quotes are part of the search, so a longer key that merely contains this one would not
      // match.
      EXPECT_NE(what.find("'" + key + "'"), std::string::npos) << what;
    }
  }
}

}  // namespace
