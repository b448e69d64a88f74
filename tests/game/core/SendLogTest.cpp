/*
 * Follows an analytics event from Const::SendLog to the two backends, with fakes in place of the
 * cloud analytics and attribution services. An event that takes the default parameters is held
 * until the game services are initialised, gets the stage and star count of the loaded record, and
 * goes out on a later frame. One sent without them goes out within the call. Errors written to the
 * log are collected, so a test can tell a reported failure from silence.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/boot/GameLinks.h"
#include "game/boot/GameRoot.h"
#include "game/core/Const.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/services/OvAnalyticsProp.h"
#include "game/services/OvAppsflyerProp.h"
#include "sdk/analytics/CloudAnalytics.h"
#include "sdk/analytics/FakeCloudAnalytics.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/attribution/FakeAttribution.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using Params = std::vector<sdk::AnalyticsParameter>;

class SendLogTest : public testing_support::EngineTest {
 protected:
  SendLogTest() {
    Engine().Service<sdk::CloudAnalytics>().Use(cloud);
    Engine().Service<sdk::Attribution>().Use(attribution);
    GameLinks::Connect();  // the game's services run and are wired, as in the game from its first frame
    // The sink captures this fixture, so the destructor has to put the previous one back before
    // the fixture is gone.
    previousSink_ = eng::Log::SetSink([this](eng::LogLevel level, std::string_view line) {
      if (level == eng::LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~SendLogTest() override { eng::Log::SetSink(previousSink_); }

  // Supplies what a waiting event needs. The record goes in before the initialised flag, because
  // an event released without a record fails, as the last test shows.
  void InitRoot(int stage, int stars) {
    auto record = std::make_unique<UserData>();
    record->StageRecord.Stage = stage;
    record->StarCount = stars;
    GameRoot::UDS().userData = std::move(record);
    GameServices::Get().SetInitialized(true);
  }
  // The cast is unchecked: it holds only while the attribution backend is second in the list.
  const OvAppsflyerProp& AttributionBackend() {
    return static_cast<const OvAppsflyerProp&>(*GameRoot::TAP().AnalyticsList()[1]);
  }

  std::shared_ptr<sdk::FakeCloudAnalytics> cloud = std::make_shared<sdk::FakeCloudAnalytics>();
  std::shared_ptr<sdk::FakeAttribution> attribution = std::make_shared<sdk::FakeAttribution>();
  std::vector<std::string> errors;
  eng::Log::Sink previousSink_;
};

TEST_F(SendLogTest, DefaultParametersWaitForTheGameRootThenGoOnce) {
  Const::SendLog("m_dice", {OvParameter("diceMultiplier", 2), OvParameter("cnt", 17)});
  Frames(5);
  // Five frames pass and neither backend has the event, as the services are not initialised yet.
  EXPECT_TRUE(cloud->events.empty());
  EXPECT_TRUE(AttributionBackend().LogReady().empty());

  InitRoot(4, 9);
  Frames(1);
  ASSERT_EQ(cloud->events.size(), 1u);
  EXPECT_EQ(cloud->events[0].name, "m_dice");
  // The defaults follow the caller's own parameters: stage is the record's Stage (4) and level is
  // its StarCount (9).
  EXPECT_EQ(cloud->events[0].parameters, (Params{{"diceMultiplier", std::int64_t{2}},
                                                 {"cnt", std::int64_t{17}},
                                                 {"stage", std::int64_t{4}},
                                                 {"level", std::int64_t{9}}}));
  // The attribution service has not answered yet: the event waits there, in the same form.
  ASSERT_EQ(AttributionBackend().LogReady().size(), 1u);
  // This backend keeps values as text, so the integer 2 becomes "2".
  EXPECT_EQ(AttributionBackend().LogReady()[0].parameters,
            (OvAppsflyerProp::TextMap{{"diceMultiplier", "2"}, {"cnt", "17"}, {"stage", "4"}, {"level", "9"}}));
  // More frames must not send the event a second time.
  Frames(5);
  EXPECT_EQ(cloud->events.size(), 1u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SendLogTest, WithoutDefaultParametersTheEventGoesAtOnce) {
  // The false turns the default parameters off. No frame runs before the checks, so both events
  // must have left inside the calls.
  Const::SendLog("install", {}, false);
  Const::SendLog("launch", {OvParameter("stage", 0)}, false);
  ASSERT_EQ(cloud->events.size(), 2u);
  EXPECT_TRUE(cloud->events[0].parameters.empty());
  EXPECT_EQ(cloud->events[1].parameters, (Params{{"stage", std::int64_t{0}}}));
  EXPECT_FALSE(GameRoot::Instance()->IsInit());
}

TEST_F(SendLogTest, AFailingBackendIsLoggedAndTheLaterBackendsStillGetTheEvent) {
  // The cloud backend comes before the attribution one, so its failure would cost the second
  // backend the event if it ended the loop.
  cloud->failWith = "cloud analytics is down";
  InitRoot(1, 1);
  Const::SendLog("m_level", {});
  Frames(1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("m_level failed in backend Firebase: cloud analytics is down"), std::string::npos)
      << errors[0];
  ASSERT_EQ(AttributionBackend().LogReady().size(), 1u);
  EXPECT_EQ(AttributionBackend().LogReady()[0].eventName, "m_level");
}

TEST_F(SendLogTest, WithoutALoadedRecordTheFailureIsLogged) {
  // Initialised but without a record: the wait ends, reading the defaults fails, and the event is
  // dropped with one logged error.
  GameServices::Get().SetInitialized(true);
  Const::SendLog("launch");
  Frames(1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("not been loaded"), std::string::npos) << errors[0];
  EXPECT_TRUE(cloud->events.empty());
}

}  // namespace
