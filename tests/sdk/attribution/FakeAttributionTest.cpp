/*
 * Checks that the fakes for attribution and cloud analytics record calls, pass raised answers to
 * the handler and throw on demand through failWith.
 */
#include "sdk/analytics/FakeCloudAnalytics.h"
#include "sdk/attribution/FakeAttribution.h"

#include <gtest/gtest.h>

namespace {

TEST(FakeAttribution, RecordsCallsRaisesAnswersAndInjectsFailures) {
  sdk::FakeAttribution fake;
  std::vector<int> answers;
  fake.RaiseRequestResponse(200);  // no handler yet: nothing happens
  fake.SetRequestResponseHandler([&](int status) { answers.push_back(status); });
  fake.Init("key", "app");
  fake.Start();
  // Set before the event, because each recorded event carries the currency in force when it was
  // sent.
  fake.SetCurrencyCode("USD");
  fake.SendEvent("af_purchase", sdk::IAttribution::TextMap{{"af_quantity", "1"}});
  fake.RaiseRequestResponse(403);
  EXPECT_TRUE(fake.initialised);
  EXPECT_EQ(fake.startCount, 1);
  ASSERT_EQ(fake.events.size(), 1u);
  EXPECT_EQ(fake.events[0].currencyCode, "USD");
  EXPECT_EQ(answers, std::vector<int>{403});

  // Once this text is set, sending throws and records nothing, so the count stays at one.
  fake.failWith = "no network";
  EXPECT_THROW(fake.SendEvent("launch", std::nullopt), std::runtime_error);
  EXPECT_EQ(fake.events.size(), 1u);

  sdk::FakeCloudAnalytics cloud;
  cloud.failWith = "down";
  EXPECT_THROW(cloud.LogEvent("launch", {}), std::runtime_error);
  EXPECT_TRUE(cloud.events.empty());
}

}  // namespace
