#include "engine/config/Device.h"
#include "game/core/E_AdType.h"
#include "game/core/E_RecordCountKeys.h"
#include "game/core/PopupHooks.h"
#include "game/core/ScriptLocalization.h"
#include "game/services/AdManager.h"
#include "game/services/InAppPurchaseManager.h"
#include "sdk/ads/FakeRewardedAd.h"
#include "sdk/ads/RewardedAds.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <optional>
#include <string>
#include <vector>

namespace {

class AdManagerTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    UseRecord();
    Engine().Service<sdk::RewardedAds>().Use(ad);
    PopupHooks::Connect(popups);
    eng::Device::SetReachabilityOverride(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  void TearDown() override {
    PopupHooks::Connect(nullptr);
    eng::Device::SetReachabilityOverride(std::nullopt);
  }
  // Asks for a refill ad through the player data's seam; the result lands in `results`.
  void Ask() {
    UDS().ShowRewardAd(E_AdReward::Refill_Dice, E_ResetType::Daily, [this](bool paid) { results.push_back(paid); });
  }
  int Refills() { return UDS().GetAdRewardCount(E_AdReward::Refill_Dice, E_ResetType::Daily); }

  std::shared_ptr<sdk::FakeRewardedAd> ad = std::make_shared<sdk::FakeRewardedAd>();
  std::shared_ptr<player_test::FakePopups> popups = std::make_shared<player_test::FakePopups>();
  std::vector<bool> results;
};

TEST_F(AdManagerTest, AWatchedAdIsRecordedSavedWithTheFileAndReported) {
  Ask();
  EXPECT_EQ(ad->shows, 1);
  EXPECT_EQ(popups->spinners, 1);
  EXPECT_TRUE(results.empty());
  ASSERT_TRUE(ad->Finish(sdk::RewardedAdResult::Rewarded));
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(popups->spinners, 0);
  EXPECT_TRUE(popups->alerts.empty());
  EXPECT_EQ(Refills(), 1);
  EXPECT_EQ(UDS().GetTodayAdWatchCount(E_AdType::Reward), 1);
  EXPECT_EQ(UDS().GetRecordCount(E_RecordCountKeys::AdWatchCount), 1);
  ASSERT_TRUE(RunUntil(
      [&] {
        return StoredRecord().is_object() && StoredRecord().contains("AdRewardRecordMap") &&
               !StoredRecord()["AdRewardRecordMap"].empty();
      },
      1));
  ASSERT_TRUE(RunUntil([&] { return CloudEventNames().size() > 0; }, 1));
  bool sent = false;
  for (const auto& e : cloud->events)
    if (e.name == "m_ads_reward")
      for (const auto& p : e.parameters)
        if (p.name == "idx") sent = std::get<std::string>(p.value) == "refill_dice";
  EXPECT_TRUE(sent);
}

TEST_F(AdManagerTest, AFailedAdAlertsASkippedOneDoesNotAndNeitherRecords) {
  Ask();
  ad->Finish(sdk::RewardedAdResult::Failed);
  EXPECT_EQ(popups->alerts, std::vector<std::string>{ScriptLocalization::AlertMsg::Msg_No_Ads()});
  Ask();
  ad->Finish(sdk::RewardedAdResult::Skipped);
  EXPECT_EQ(popups->alerts.size(), 1u);
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
  EXPECT_EQ(popups->spinners, 0);
  EXPECT_EQ(Refills(), 0);
  EXPECT_EQ(UDS().GetTodayAdWatchCount(E_AdType::Reward), 0);
}

TEST_F(AdManagerTest, WithoutANetworkOnlyTheAlertAndNoAnswer) {
  eng::Device::SetReachabilityOverride(eng::NetworkReachability::NotReachable);
  Ask();
  EXPECT_EQ(popups->alerts, std::vector<std::string>{ScriptLocalization::AlertMsg::Msg_Check_Internet()});
  EXPECT_EQ(ad->shows, 0);
  EXPECT_EQ(popups->spinners, 0);
  Frames(3);
  EXPECT_TRUE(results.empty());
}

TEST_F(AdManagerTest, ANewRequestReplacesThePendingCallback) {
  std::vector<int> heard;
  AdManager::Instance()->ShowRewardAd(E_AdReward::Refill_Dice, E_ResetType::Daily, [&](bool) { heard.push_back(1); });
  AdManager::Instance()->ShowRewardAd(E_AdReward::Refill_Dice, E_ResetType::Daily, [&](bool) { heard.push_back(2); });
  ad->Finish(sdk::RewardedAdResult::Rewarded);
  EXPECT_EQ(heard, std::vector<int>{2});
  EXPECT_EQ(Refills(), 1);
}

TEST_F(AdManagerTest, RestoringPurchasesFailsAtOnceOnThisPlatform) {
  std::optional<InAppPurchaseManager::Result> result;
  InAppPurchaseManager::Instance()->RestorePurchase([&](InAppPurchaseManager::Result r) { result = r; });
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, InAppPurchaseManager::Result::Failed);
}

}  // namespace
