/*
 * Checks on the manual clock that initialisation waits for its delay and that two Init calls end
 * in one callback.
 */
#include "sdk/social/LocalSocialSdk.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

class LocalSocialSdkTest : public testing_support::EngineTest {};

TEST_F(LocalSocialSdkTest, TheSocialSdkInitialisesAfterItsDelayOnce) {
  sdk::LocalSocialSdk social(0.2);
  int done = 0;
  social.Init([&] { ++done; }, {});
  social.Init([&] { ++done; }, {});
  Advance(0.1);
  EXPECT_FALSE(social.IsInitialized());
  // 0.1 + 0.15 gives 0.25 seconds, past the 0.2 delay.
  Advance(0.15);
  EXPECT_TRUE(social.IsInitialized());
  EXPECT_EQ(done, 1);
  EXPECT_THROW(sdk::LocalSocialSdk(-1), std::invalid_argument);
}

}  // namespace
