#include "sdk/ads/LocalAdMediation.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LocalAdMediationTest : public testing_support::EngineTest {};

TEST_F(LocalAdMediationTest, TheAdSdkReportsItsCountryOnceInitialised) {
  sdk::LocalAdMediation ads(0.3, "KR");
  ads.SetSdkKey("secret");
  std::string country;
  ads.InitializeSdk([&](const sdk::AdSdkConfiguration& c) { country = c.countryCode; });
  EXPECT_FALSE(ads.IsInitialized());
  Advance(0.35);
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_EQ(country, "KR");
}

}  // namespace
