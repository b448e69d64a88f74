/*
 * Follows a rewarded ad from the request to its single answer, through the real manager and
 * scheduler with a fake SDK, fake popups and a player record. Start brings the SDK up, Ask makes a
 * request, and the raised events or the passing time decide how it ends. A request is shown at
 * once if a unit is ready; otherwise the main unit is loaded first. Whatever happens, the callback
 * has to run once, the spinner has to go, and only a paid ad may change the player's counters.
 */
#include "engine/config/Device.h"
#include "engine/core/Engine.h"
#include "game/core/E_AdType.h"
#include "game/core/E_RecordCountKeys.h"
#include "game/core/PopupHooks.h"
#include "game/core/ScriptLocalization.h"
#include "game/services/AdLoadScheduler.h"
#include "game/services/AdManager.h"
#include "game/services/InAppPurchaseManager.h"
#include "tests/game/core/PlayerDataTestSupport.h"
#include "tests/game/services/FakeAdsSupport.h"

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using ads_test::Outcome;
using K = sdk::AdEventKind;
constexpr auto R = sdk::AdFormat::Rewarded;
// These three names must match the units in the config text that the fixture's constructor adds.
const std::string kMain = "aaaaaaaaaaaaaaaa";
const std::string kStep1 = "bbbbbbbbbbbbbbbb";
const std::string kStep2 = "cccccccccccccccc";

class AdManagerTest : public player_test::PlayerDataTest {
 public:
  AdManagerTest()
      : PlayerDataTest(std::string(player_test::kPlainSaves) +
                       "[ads]\nreward_unit_main = \"aaaaaaaaaaaaaaaa\"\n"
                       "reward_unit_steps = [\"bbbbbbbbbbbbbbbb\", \"cccccccccccccccc\"]\n") {}
  void SetUp() override {
    PlayerDataTest::SetUp();
    UseRecord();
    PopupHooks::Connect(popups);
    // Set so that the result does not depend on the network of the machine running the tests.
    eng::Device::SetReachabilityOverride(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    Engine().Service<sdk::AdMediation>().Use(ads);
  }
  void TearDown() override {
    // The hooks and the override are static and outlive the fixture, so they are taken back for
    // the tests that follow.
    PopupHooks::Connect(nullptr);
    eng::Device::SetReachabilityOverride(std::nullopt);
  }
  AdManager& Manager() { return *AdManager::Instance(); }
  // Splits into two steps because the SDK reports its start later; the start-up test calls InitMax
  // alone to look at the time between them.
  void Start() {
    Manager().InitMax({});
    ads->CompleteInit({"US"});
  }
  // Asks for a refill ad; the answers land in `results`.
  void Ask() {
    Manager().ShowRewardAd(E_AdReward::Refill_Dice, E_ResetType::Daily, [this](bool paid) { results.push_back(paid); });
  }
  int Refills() { return UDS().GetAdRewardCount(E_AdReward::Refill_Dice, E_ResetType::Daily); }
  void Loaded(const std::string& unit, double revenue) {
    ads->RaiseLoaded(R, unit, revenue);
    // SDK events are handled on the main thread's next pass, so the load counts only after this
    // frame.
    Frames(1);
  }

  std::shared_ptr<sdk::FakeAdMediation> ads = std::make_shared<sdk::FakeAdMediation>();
  std::shared_ptr<player_test::FakePopups> popups = std::make_shared<player_test::FakePopups>();
  std::vector<bool> results;
};

TEST_F(AdManagerTest, AWatchedAdIsRecordedSavedWithTheFileAndReportedOnce) {
  Start();
  ads->SetReady(R, kMain, true);
  Ask();
  // No frame has run since Ask, so a ready unit is shown within the call itself.
  ASSERT_EQ(ads->Shows(), (std::vector<sdk::FakeAdMediation::Call>{{R, kMain}}));
  EXPECT_EQ(popups->spinners, 1);
  ASSERT_TRUE(ads_test::PlayShownAd(*this, *ads, Outcome::Rewarded));
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(popups->spinners, 0);
  EXPECT_TRUE(popups->alerts.empty());
  EXPECT_EQ(Refills(), 1);
  EXPECT_EQ(UDS().GetTodayAdWatchCount(E_AdType::Reward), 1);
  EXPECT_EQ(UDS().GetRecordCount(E_RecordCountKeys::AdWatchCount), 1);
  // The record is written in the background, so the test waits up to a second for it to reach the
  // store.
  ASSERT_TRUE(RunUntil([&] { 
    return StoredRecord().is_object() && StoredRecord().contains("AdRewardRecordMap") &&
           !StoredRecord()["AdRewardRecordMap"].empty();
  }, 1));
  ASSERT_TRUE(RunUntil(
      [&] {
        // Looks for the reward event and then for its "idx" parameter; other events pass by until
        // the right one has arrived.
        for (const auto& e : cloud->events)
          if (e.name == "m_ads_reward")
            for (const auto& p : e.parameters)
              if (p.name == "idx") return std::get<std::string>(p.value) == "refill_dice";
        return false;
      },
      1));
  // The hidden unit and the first step that is not ready reload in the background.
  Frames(2);
  // The dismissal asks for the first step unit and then for the main unit. One load runs at a
  // time, so the first is with the SDK and the second is the one request still queued.
  EXPECT_EQ(ads->Loads(), (std::vector<sdk::FakeAdMediation::Call>{{R, kStep1}}));
  EXPECT_EQ(Manager().Scheduler().QueuedRequests().size(), 1u);
}

// Every rewarded request is answered exactly once, whatever happens to it.
TEST_F(AdManagerTest, EveryRequestIsAnsweredOnce) {
  const std::string noAds = ScriptLocalization::AlertMsg::Msg_No_Ads();
  struct Case {
    const char* name;
    std::function<void(AdManagerTest&)> play;
    std::vector<bool> answers;
    std::vector<std::string> alerts;
    int refills;
  };
  const std::vector<Case> cases{
      {"no network",
       [](AdManagerTest& t) {
         eng::Device::SetReachabilityOverride(eng::NetworkReachability::NotReachable);
         t.Ask();
       },
       {false},
       {ScriptLocalization::AlertMsg::Msg_Check_Internet()},
       0},
      {"closed before the reward",
       [](AdManagerTest& t) { t.Ask(), ads_test::PlayShownAd(t, *t.ads, Outcome::Skipped); },
       {false},
       {},
       0},
      {"display failure: one alert",
       [](AdManagerTest& t) { t.Ask(), ads_test::PlayShownAd(t, *t.ads, Outcome::Failed); },
       {false},
       {noAds},
       0},
      {"reward then hide",
       [](AdManagerTest& t) {
         t.Ask();
         t.ads->RaiseSimple(R, K::RewardReceived, kMain);
         // The reward has already answered the request; hiding the ad must not answer it again.
         t.ads->RaiseSimple(R, K::Hidden, kMain);
         t.Advance(2);
       },
       {true},
       {},
       1},
      {"replaced by a newer request",
       [](AdManagerTest& t) {
         t.Ask();
         t.Ask();
         // The second request answers the first with false at once, so no callback is left hanging
         // when it is replaced.
         EXPECT_EQ(t.results, std::vector<bool>{false});
         ads_test::PlayShownAd(t, *t.ads, Outcome::Rewarded);
       },
       {false, true},
       {},
       1},
      {"watchdog at 20 s of real time while the time scale is 0",
       [](AdManagerTest& t) {
         // With the scale at 0 the game time stands still, so a watchdog that counted it would
         // never fire.
         eng::Engine::Get().SetTimeScale(0);
         t.Ask();
         t.Advance(19.5);
         EXPECT_TRUE(t.results.empty());
         // 19.5 + 1 = 20.5 s, just past the limit of 20 s.
         t.Advance(1);
         // Back to 1 before the case ends, because the scale is shared with whatever runs next.
         eng::Engine::Get().SetTimeScale(1);
         // A late reward after the watchdog records nothing.
         t.ads->RaiseSimple(R, K::RewardReceived, kMain);
         t.Frames(2);
       },
       {false},
       {noAds},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    results.clear();
    popups->alerts.clear();
    // The cases share one manager, so the network, the answers and the alerts are reset before
    // each; the first case, for one, leaves the network off.
    eng::Device::SetReachabilityOverride(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    if (!ads->initialized) Start();
    ads->SetReady(R, kMain, true);
    // The refill count grows over the cases, so only the difference is compared.
    const int before = Refills();
    c.play(*this);
    // Two more seconds give a second answer or alert the time to show up.
    Advance(2);
    EXPECT_EQ(results, c.answers);
    EXPECT_EQ(popups->alerts, c.alerts);
    EXPECT_EQ(popups->spinners, 0);
    EXPECT_EQ(Refills() - before, c.refills);
  }
}

TEST_F(AdManagerTest, TheLoadPathShowsAfterTheLoadOrFailsWithTheErrorCode) {
  Start();
  Ask();  // nothing ready: the main unit loads first
  Frames(2);
  ASSERT_EQ(ads->Loads(), (std::vector<sdk::FakeAdMediation::Call>{{R, kMain}}));
  // The load alone leads to the show; the player does not have to ask again.
  Loaded(kMain, 0.02);
  ASSERT_EQ(ads->Shows(), (std::vector<sdk::FakeAdMediation::Call>{{R, kMain}}));
  ASSERT_TRUE(ads_test::PlayShownAd(*this, *ads, Outcome::Rewarded));
  EXPECT_EQ(results, std::vector<bool>{true});

  // The dismissal queued the first step unit, then the main unit: the step load ends first.
  ads->RaiseLoadFailed(R, kStep1, 1);
  Frames(2);
  ads->SetReady(R, kMain, false);
  // The main unit's load is already running, so this request waits for that one and does not start
  // another.
  Ask();
  Frames(2);
  ads->RaiseLoadFailed(R, kMain, 204);
  Frames(2);
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  std::string alert = ScriptLocalization::AlertMsg::Msg_Fail_Load_Ad();
  // The text carries a placeholder of 7 characters, which the manager fills with the SDK's error
  // code. A text without one is compared as it stands.
  if (const auto at = alert.find("{error}"); at != std::string::npos) alert.replace(at, 7, "204");
  EXPECT_EQ(popups->alerts, std::vector<std::string>{alert});
  EXPECT_EQ(popups->spinners, 0);
}

TEST_F(AdManagerTest, SilentLoadsAnswerFalseWithinTheBoundAndTheNextRequestIsServed) {
  Start();
  Ask();
  Ask();  // the first hears false at once; both wait on the same load
  EXPECT_EQ(results, std::vector<bool>{false});
  Advance(AdLoadScheduler::kLoadTimeoutSeconds + 0.5);
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
  // Only the request that was still waiting gives an alert; the replaced one ended quietly.
  EXPECT_EQ(popups->alerts.size(), 1u);
  EXPECT_EQ(popups->spinners, 0);
  Ask();
  Frames(2);
  // The second load proves that the timed-out one no longer blocks the unit.
  EXPECT_EQ(ads->Loads().size(), 2u);
}

// The choice compares the revenue reported by each unit's last load, and a step unit has to beat
// the main unit, not just equal it.
TEST_F(AdManagerTest, TheUnitWithTheHighestRevenueIsChosenTiesKeepTheMainUnit) {
  Start();
  Loaded(kMain, 0.02);
  Loaded(kStep1, 0.02);  // equal: the main unit stays
  EXPECT_EQ(Manager().GetCheckRewardAdUnitId(), kMain);
  Loaded(kStep2, 0.03);
  EXPECT_EQ(Manager().GetCheckRewardAdUnitId(), kStep2);
  ads->SetReady(R, kStep2, false);
  // The 0.03 of the second step no longer counts once it is not ready, which leaves the tie at
  // 0.02 and so the main unit.
  EXPECT_EQ(Manager().GetCheckRewardAdUnitId(), kMain);
  // Shown from the ready path, the main unit counts 0 until it reloads.
  Ask();
  EXPECT_EQ(ads->Shows().back().adUnitId, kMain);
  // The main unit now counts 0, so the first step wins with its 0.02.
  EXPECT_EQ(Manager().GetCheckRewardAdUnitId(), kStep1);
  // Steps are numbered from 0 in the order of the config, and -1 means that the unit is not a
  // step.
  EXPECT_EQ(Manager().GetAdUnitIdToStep(kStep2), 1);
  EXPECT_EQ(Manager().GetAdUnitIdToStep(kMain), -1);
}

TEST_F(AdManagerTest, TheSdkStartKeepsItsActionsAndARequestWaitsAtMost20Seconds) {
  std::vector<int> ran;
  Manager().InitMax([&] { ran.push_back(1); });
  Manager().InitMax([&] { ran.push_back(2); });
  // Two calls before the SDK is up start it once, and both actions are kept until it is done.
  EXPECT_EQ(ads->initCalls, 1);
  EXPECT_FALSE(ads->creativeDebugger);
  EXPECT_TRUE(ran.empty());
  Ask();
  // The SDK has not come up by now, so the request is answered without it.
  Advance(20.5);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(popups->spinners, 0);
  ads->CompleteInit({"KR"});
  // The kept actions run in the order they were handed in, within the completion itself.
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_TRUE(ads->Shows().empty());  // the answered request shows nothing
  Manager().InitMax([&] { ran.push_back(3); });
  // With the SDK up, an action runs at once and is not kept.
  EXPECT_EQ(ran.back(), 3);
  // The attribution service started with the player's number.
  EXPECT_EQ(attribution->startCount, 1);
  EXPECT_EQ(attribution->customerUserId, std::to_string(UDS().GetUD().UUID));
}

TEST_F(AdManagerTest, EventsFromAWorkerThreadAreHandledOnTheMainThread) {
  Start();
  ads->SetReady(R, kMain, true);
  Ask();
  std::thread worker([&] {
    // Both events are raised off the main thread and in this order, as a real show would send
    // them.
    ads->RaiseSimple(R, K::Displayed, kMain);
    ads->RaiseSimple(R, K::RewardReceived, kMain);
  });
  worker.join();
  EXPECT_TRUE(results.empty());  // not before the main thread's next pass
  Frames(1);
  // One frame is enough to handle both events, and together they give one answer.
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdManagerTest, RestoringPurchasesFailsAtOnceOnThisPlatform) {
  std::optional<InAppPurchaseManager::Result> result;
  InAppPurchaseManager::Instance()->RestorePurchase([&](InAppPurchaseManager::Result r) { result = r; });
  // No frame has run, so the callback was called before RestorePurchase returned.
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, InAppPurchaseManager::Result::Failed);
}

}  // namespace
