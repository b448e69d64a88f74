/*
 * Checks the local review flow and the settings behind it. A request must leave its callback
 * uncalled until the next engine frame, then report either review information or an error, and the
 * settings check must accept the defaults and throw on unusable values.
 */
#include "engine/config/Settings.h"
#include "sdk/review/InAppReview.h"
#include "sdk/review/LocalInAppReview.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class InAppReviewStandInTest : public testing_support::EngineTest {};

TEST_F(InAppReviewStandInTest, TheRequestGivesReviewInformationOrAnErrorInTheNextFrame) {
  for (auto outcome : {sdk::LocalInAppReview::Outcome::Success, sdk::LocalInAppReview::Outcome::Error}) {
    sdk::LocalInAppReview local(outcome);
    std::optional<sdk::ReviewRequestResult> result;
    local.RequestReviewFlow([&](const sdk::ReviewRequestResult& r) { result = r; });
    EXPECT_FALSE(result.has_value());
    Frames(1);
    ASSERT_TRUE(result.has_value());
    // With Success, ok is true, so reviewInfo must be filled and error empty; with Error both
    // expectations flip.
    const bool ok = outcome == sdk::LocalInAppReview::Outcome::Success;
    EXPECT_EQ(result->ok, ok);
    EXPECT_EQ(result->reviewInfo.empty(), !ok);
    EXPECT_EQ(result->error.empty(), ok);
  }
}

TEST(InAppReviewSettings, TheOutcomeAndAnHttpsStorePageAreCheckedAtLoad) {
  const char* defaults = "[review]\nrequest_result = \"success\"\nstore_url = \"https://store.example/app?id=1\"\n";
  EXPECT_NO_THROW(sdk::InAppReview::CheckSettings(eng::Settings::FromString(defaults)));
  // Each text spoils one value over the accepted defaults: an unknown outcome, plain http, a
  // missing host, a space in the host and an empty address.
  for (const char* user :
       {"[review]\nrequest_result = \"later\"\n", "[review]\nstore_url = \"http://store.example/app\"\n",
        "[review]\nstore_url = \"https:///app\"\n", "[review]\nstore_url = \"https://a b\"\n",
        "[review]\nstore_url = \"\"\n"}) {
    SCOPED_TRACE(user);
    EXPECT_THROW(sdk::InAppReview::CheckSettings(eng::Settings::FromString(defaults, user)), eng::SettingsError);
  }
}

}  // namespace
