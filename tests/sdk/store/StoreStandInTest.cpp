#include "sdk/store/FakeStore.h"
#include "sdk/store/LocalStore.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

class StoreStandInTest : public testing_support::EngineTest {};

TEST_F(StoreStandInTest, TheLocalStoreAnswersInTheNextFrameWithItsOutcome) {
  std::vector<sdk::StorePurchaseResult> results;
  sdk::LocalStore success(sdk::LocalStore::ParseOutcome("success"));
  sdk::LocalStore cancelled(sdk::LocalStore::ParseOutcome("cancelled"));
  success.Purchase("dice_01", [&](const sdk::StorePurchaseResult& r) { results.push_back(r); });
  success.Purchase("dice_01", [&](const sdk::StorePurchaseResult& r) { results.push_back(r); });
  cancelled.Purchase("dice_02", [&](const sdk::StorePurchaseResult& r) { results.push_back(r); });
  EXPECT_TRUE(results.empty());
  Frames(1);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[0].success);
  EXPECT_NE(results[0].transactionId, results[1].transactionId);
  EXPECT_FALSE(results[2].success);
  EXPECT_EQ(results[2].productId, "dice_02");
  EXPECT_EQ(results[2].failureReason, "UserCancelled");
  try {
    sdk::LocalStore::ParseOutcome("maybe");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"maybe\""), std::string::npos);
  }
}

TEST(FakeStore, RecordsRequestsAndAnswersEachOnce) {
  sdk::FakeStore store;
  std::vector<bool> results;
  store.Purchase("a", [&](const sdk::StorePurchaseResult& r) { results.push_back(r.success); });
  store.Purchase("b", [&](const sdk::StorePurchaseResult& r) { results.push_back(r.success); });
  store.Fail(1);
  store.Succeed(0);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  EXPECT_THROW(store.Succeed(0), std::logic_error);
  EXPECT_THROW(store.Fail(5), std::out_of_range);
  store.failAtOnce = "PurchasingUnavailable";
  store.Purchase("c", [&](const sdk::StorePurchaseResult& r) { results.push_back(r.success); });
  EXPECT_EQ(results.size(), 3u);
}

}  // namespace
