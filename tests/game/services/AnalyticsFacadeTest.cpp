/*
 * Sends events through the analytics facade and checks what two fake services receive. The cloud
 * analytics gets an event at once; the attribution service gets it only after its first answer,
 * and events from before that are held and then sent in order. Tests give that answer through the
 * ad manager's AppsFlyerOnRequestResponse. Purchases do not wait for it. The log lines are
 * captured too, since they show which path an event took.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/boot/GameRoot.h"
#include "game/core/OvParameter.h"
#include "game/services/AdManager.h"
#include "game/services/OvAnalyticsProp.h"
#include "game/services/OvAppsflyerProp.h"
#include "sdk/analytics/CloudAnalytics.h"
#include "sdk/analytics/FakeCloudAnalytics.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/attribution/FakeAttribution.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TextMap = std::map<std::string, std::string>;
using Value = decltype(sdk::AnalyticsParameter::value);

// One parameter is converted twice, to a typed value for the cloud and to text for the attribution
// service. Zero counts as a number in both. The integer -3 and the real -1.0 come out as empty
// text, while -0.5 stays a number.
TEST(OvParameter, TypingOfBothConversions) {
  struct Case {
    OvParameter parameter;
    Value cloud;
    std::string text;
  } cases[] = {
      {OvParameter("n", 5), std::int64_t{5}, "5"},
      {OvParameter("n", 0), std::int64_t{0}, "0"},
      {OvParameter("n", -3), std::string(), ""},
      {OvParameter("n", std::int64_t{9'000'000'000}), std::int64_t{9'000'000'000}, "9000000000"},
      {OvParameter("r", 0.0), 0.0, "0"},
      {OvParameter("r", 2.25), 2.25, "2.25"},
      {OvParameter("r", -0.5), -0.5, "-0.5"},
      {OvParameter("r", -1.0), std::string(), ""},
      {OvParameter("t", "Refill_Dice"), std::string("Refill_Dice"), "Refill_Dice"},
      {OvParameter("t", std::string()), std::string(), ""},
  };
  for (const Case& c : cases) {
    sdk::AnalyticsParameter p = c.parameter.ConvertToFirebaseParameter();
    EXPECT_EQ(p.name, c.parameter._key);
    // The values are variants, so this compares the held type as well: the integer 0 and the real
    // 0.0 are not equal here.
    EXPECT_EQ(p.value, c.cloud) << c.text;
    EXPECT_EQ(c.parameter.ConvertToKeyValuePair(), std::make_pair(c.parameter._key, c.text));
  }
  OvParameter text("k", "v");
  // A text parameter holds -1 in both number fields, which fits the -1.0 case above coming out as
  // empty text.
  EXPECT_EQ(text._value, -1);
  EXPECT_EQ(text._dvalue, -1);
}

class AnalyticsFacadeTest : public testing_support::EngineTest {
 protected:
  // The fakes are made by their member initializers, which run before this body, so they can be
  // handed to the engine here.
  AnalyticsFacadeTest() {
    Engine().Service<sdk::CloudAnalytics>().Use(cloud);
    Engine().Service<sdk::Attribution>().Use(attribution);
    // The info lines checked here are written only while the log is on (by default in debug builds).
    eng::Log::SetEnabled(true);
    previousSink_ = eng::Log::SetSink([this](eng::LogLevel, std::string_view line) { logs.emplace_back(line); });
  }
  // The sink holds a pointer to this fixture, so the former one must be back before the fixture is
  // gone; a later log line would otherwise write into a destroyed object.
  ~AnalyticsFacadeTest() override {
    eng::Log::SetSink(previousSink_);
    eng::Log::SetEnabled(wasLogEnabled_);
  }

  // Wraps a whole parameter list as one argument, the form in which the facade expects it.
  static AnalyticsArgs With(std::vector<OvParameter> parameters) { return {AnalyticsArg(std::move(parameters))}; }
  std::vector<std::string> AttributionEventNames() const {
    std::vector<std::string> names;
    for (const auto& e : attribution->events) names.push_back(e.name);
    return names;
  }

  std::shared_ptr<sdk::FakeCloudAnalytics> cloud = std::make_shared<sdk::FakeCloudAnalytics>();
  std::shared_ptr<sdk::FakeAttribution> attribution = std::make_shared<sdk::FakeAttribution>();
  std::vector<std::string> logs;
  eng::Log::Sink previousSink_;
  // Read before the constructor body turns the log on. Read after that, it would be true in every
  // case and the destructor could not restore an earlier off state.
  bool wasLogEnabled_ = eng::Log::Enabled();
};

TEST_F(AnalyticsFacadeTest, AttributionEventsWaitForTheFirstAnswerAndGoInOrder) {
  OvAnalyticsProp& tap = GameRoot::TAP();
  tap.AllEvent(IngameEventType::None, "install", {});
  tap.AllEvent(IngameEventType::None, "launch", With({OvParameter("stage", 0)}));
  // The cloud analytics has both at once; the attribution service nothing yet.
  ASSERT_EQ(cloud->events.size(), 2u);
  EXPECT_TRUE(attribution->events.empty());
  // Three texts mark three paths: "sendEvent ready" for an event put on hold,
  // "sendEvnet(list_LogReady)" for one sent from the held list, "sendEvent" for one sent directly.
  // They are compared letter by letter, so a change to the logged text must be made here too.
  EXPECT_EQ(logs.back(), "sendEvent ready = launch");

  AdManager::Instance()->AppsFlyerOnRequestResponse(200);
  EXPECT_EQ(AttributionEventNames(), (std::vector<std::string>{"install", "launch"}));
  EXPECT_EQ(attribution->events[0].values, std::nullopt);  // no arguments: no map
  EXPECT_EQ(attribution->events[1].values, (TextMap{{"stage", "0"}}));
  EXPECT_EQ(attribution->logs.back(),
            std::make_pair(std::string("AppsFlyerOnRequestResponse"), std::string(" status code 200")));
  EXPECT_EQ(logs.back(), "sendEvnet(list_LogReady) = launch");

  // A second answer sends nothing again; later events go straight through.
  AdManager::Instance()->AppsFlyerOnRequestResponse(500);
  // The held list was emptied by the first answer, so the count stays at two.
  EXPECT_EQ(attribution->events.size(), 2u);
  tap.AllEvent(IngameEventType::None, "m_level", With({OvParameter("level", 11)}));
  EXPECT_EQ(AttributionEventNames().back(), "m_level");
  EXPECT_EQ(logs.back(), "sendEvent = m_level");
}

TEST_F(AnalyticsFacadeTest, ArgumentsThatAreNoParameterListGiveEmptyParameters) {
  AdManager::Instance()->AppsFlyerOnRequestResponse(200);
  GameRoot::TAP().AllEvent(IngameEventType::None, "odd", {AnalyticsArg(std::string("not a list"))});
  ASSERT_EQ(cloud->events.size(), 1u);
  EXPECT_TRUE(cloud->events[0].parameters.empty());
  ASSERT_EQ(attribution->events.size(), 1u);
  // The map is present but empty, unlike the missing map of an event sent with no arguments.
  EXPECT_EQ(attribution->events[0].values, TextMap{});
}

TEST_F(AnalyticsFacadeTest, AFailingBackendIsLoggedAndTheLaterOnesStillGetTheEvent) {
  AdManager::Instance()->AppsFlyerOnRequestResponse(200);
  // From here the cloud fake fails with this text, which must turn up in the log and not reach the
  // caller.
  cloud->failWith = "offline";
  EXPECT_NO_THROW(GameRoot::TAP().AllEvent(IngameEventType::None, "launch", {}));
  EXPECT_EQ(AttributionEventNames(), std::vector<std::string>{"launch"});
  EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                          [](const std::string& line) { return line.find("offline") != std::string::npos; }));

  // A repeated key fails in the attribution backend after the cloud analytics logged it.
  cloud->failWith.reset();
  EXPECT_NO_THROW(GameRoot::TAP().AllEvent(IngameEventType::None, "twice",
                                           With({OvParameter("stage", 1), OvParameter("stage", 2)})));
  // The one cloud event is "twice", as the failed "launch" was not recorded.
  EXPECT_EQ(cloud->events.size(), 1u);
  // The one attribution event is still "launch": "stage" appears twice in the second event, and
  // the attribution backend refuses it whole and does not keep one of the two values.
  EXPECT_EQ(AttributionEventNames().size(), 1u);
}

TEST_F(AnalyticsFacadeTest, HeldEventsTheAttributionServiceRefusesStayHeld) {
  GameRoot::TAP().AllEvent(IngameEventType::None, "a", {});
  GameRoot::TAP().AllEvent(IngameEventType::None, "b", {});
  attribution->failWith = "refused";
  // Unlike AllEvent, the answer lets the failure through to its caller.
  EXPECT_THROW(AdManager::Instance()->AppsFlyerOnRequestResponse(200), std::runtime_error);
  attribution->failWith.reset();
  // Sends the held list again. Both events arrive once and in order, so the failed attempt neither
  // dropped nor repeated one.
  GameRoot::TAP().AppsflyerSendReadyLog();
  EXPECT_EQ(AttributionEventNames(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(AnalyticsFacadeTest, PurchasesGoToTheAttributionServiceAtOnce) {
  // The four texts are told apart by position alone: currency, content id, revenue, order id.
  // Swapping two would not be noticed by type. No answer has been given before this call, yet the
  // event goes out.
  GameRoot::TAP().InAppPurchaseEvent({AnalyticsArg(std::string("KRW")), AnalyticsArg(std::string("quillfen_s_no_ads")),
                                      AnalyticsArg(std::string("5500")), AnalyticsArg(std::string("GPA.1234"))});
  EXPECT_TRUE(cloud->events.empty());
  ASSERT_EQ(attribution->events.size(), 1u);
  const auto& e = attribution->events[0];
  EXPECT_EQ(e.name, "af_purchase");
  EXPECT_EQ(e.currencyCode, "KRW");
  EXPECT_EQ(e.values, (TextMap{{"af_content_id", "quillfen_s_no_ads"},
                               {"af_content_type", "InApp"},
                               {"af_currency", "KRW"},
                               {"af_quantity", "1"},
                               {"af_order_id", "GPA.1234"},
                               {"af_revenue", "5500"}}));
  // With fewer arguments than the positions need, the call throws and does not send a partial
  // purchase.
  EXPECT_THROW(GameRoot::TAP().InAppPurchaseEvent({AnalyticsArg(std::string("KRW"))}), std::invalid_argument);
}

TEST_F(AnalyticsFacadeTest, TargetEventReachesOneBackend) {
  GameRoot::TAP().TargetEvent(OvAnalyticsProp::Analytics::Firebase, IngameEventType::None, "only_cloud", {});
  EXPECT_EQ(cloud->events.size(), 1u);
  // The answer comes first so that the next event is sent and not held. It would also release
  // "only_cloud" if that had been held for the attribution service, which the last check rules
  // out.
  AdManager::Instance()->AppsFlyerOnRequestResponse(200);
  GameRoot::TAP().TargetEvent(OvAnalyticsProp::Analytics::Appsflyer, IngameEventType::None, "only_attribution", {});
  EXPECT_EQ(cloud->events.size(), 1u);
  EXPECT_EQ(AttributionEventNames(), std::vector<std::string>{"only_attribution"});
}

}  // namespace
