/*
 * Checks that the local rewarded ad reports its configured outcome through the callback one frame
 * after Show, and that an unknown outcome in the settings is refused. The outcome texts go through
 * ParseOutcome and come back through RewardedAdResultName, so both directions of the naming are
 * covered.
 */
#include "engine/config/Settings.h"
#include "sdk/ads/LocalRewardedAd.h"
#include "sdk/ads/RewardedAds.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

class RewardedAdStandInTest : public testing_support::EngineTest {};

TEST_F(RewardedAdStandInTest, EachOutcomeEndsTheShowInTheNextFrame) {
  for (const char* text : {"rewarded", "skipped", "failed"}) {
    SCOPED_TRACE(text);
    sdk::LocalRewardedAd local(sdk::LocalRewardedAd::ParseOutcome(text));
    std::optional<sdk::RewardedAdResult> result;
    local.Show([&](sdk::RewardedAdResult r) { result = r; });
    // The callback must not run inside Show itself; callers can rely on Show returning first.
    EXPECT_FALSE(result.has_value());
    Frames(1);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(sdk::RewardedAdResultName(*result), text);
  }
}

TEST(RewardedAdSettings, AnUnknownOutcomeIsASettingsErrorNamingTheKey) {
  const char* defaults = "[ads]\nreward_result = \"rewarded\"\n";
  EXPECT_NO_THROW(sdk::RewardedAds::CheckSettings(eng::Settings::FromString(defaults)));
  try {
    // The second text overrides the first, so the valid default does not hide the bad value.
    sdk::RewardedAds::CheckSettings(eng::Settings::FromString(defaults, "[ads]\nreward_result = \"maybe\"\n"));
    FAIL() << "accepted";
  } catch (const eng::SettingsError& e) {
    EXPECT_NE(std::string(e.what()).find("ads.reward_result"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("maybe"), std::string::npos) << e.what();
  }
}

}  // namespace
