/*
 * Checks that the local dependency check stays pending until its 0.1 s delay has passed on the
 * engine's clock, and then answers Available.
 */
#include "sdk/cloud/LocalCloudDependencies.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LocalCloudDependenciesTest : public testing_support::EngineTest {};

TEST_F(LocalCloudDependenciesTest, TheDependencyCheckAnswersAvailableAfterItsDelay) {
  sdk::LocalCloudDependencies check(0.1);
  auto answer = check.CheckAndFixDependenciesAsync();
  EXPECT_FALSE(answer.IsCompleted());
  Advance(0.15);
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_EQ(answer.Result(), sdk::DependencyStatus::Available);
}

}  // namespace
