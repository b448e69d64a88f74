#include "game/services/AdManager.h"

#include "engine/config/Device.h"
#include "engine/core/Log.h"
#include "game/core/Const.h"
#include "game/core/E_AdType.h"
#include "game/core/E_RecordCountKeys.h"
#include "game/core/PopupHooks.h"
#include "game/core/ScriptLocalization.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/services/OvAnalyticsProp.h"
#include "sdk/ads/RewardedAds.h"
#include "sdk/attribution/Attribution.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>
#include <utility>

void AdManager::AppsFlyerOnRequestResponse(int statusCode) {
  sdk::Attribution::Current().Log("AppsFlyerOnRequestResponse", " status code " + std::to_string(statusCode));
  isInitAppsflyer = true;
  GameServices::TAP().AppsflyerSendReadyLog();
}

void AdManager::ShowRewardAd(E_AdReward adReward, E_ResetType reset, RewardCallback onResult) {
  if (eng::Device::InternetReachability() == eng::NetworkReachability::NotReachable) {
    PopupHooks::ShowAlert(ScriptLocalization::AlertMsg::Msg_Check_Internet());
    return;
  }
  PopupHooks::ShowLoading();
  OnRewardResult = std::move(onResult);
  adType = adReward;
  resetType = reset;
  eng::Ref<AdManager> self(this);
  sdk::RewardedAds::Current().Show([self](sdk::RewardedAdResult result) {
    if (AdManager* manager = self.TryGet()) manager->OnRewardedAdEnded(result);
  });
}

void AdManager::OnRewardedAdEnded(sdk::RewardedAdResult result) {
  eng::Log::Info("[AdManager] Reward ad ended: {}", sdk::RewardedAdResultName(result));
  AfterWatchRewardAd(result == sdk::RewardedAdResult::Rewarded, result == sdk::RewardedAdResult::Skipped);
}

void AdManager::AfterWatchRewardAd(bool rewarded, bool skipped) {
  PopupHooks::HideLoading();
  if (!OnRewardResult) return;  // answered before, or replaced: nothing to record
  const E_AdReward reward = std::exchange(adType, E_AdReward::None);
  if (rewarded) {
    UserDataSystem& uds = GameServices::UDS();
    uds.AddAdWatchCount(E_AdType::Reward);
    uds.AddRecordCount(E_RecordCountKeys::AdWatchCount, 1);
    uds.AddAdRewardRecord(reward, resetType);
    uds.Save(true);
  } else if (!skipped) {
    PopupHooks::ShowAlert(ScriptLocalization::AlertMsg::Msg_No_Ads());
  }
  RewardCallback callback = std::exchange(OnRewardResult, nullptr);
  callback(rewarded);
  if (rewarded && reward != E_AdReward::None) {
    try {
      std::string idx = EnumToString(reward);
      std::transform(idx.begin(), idx.end(), idx.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      Const::SendLog("m_ads_reward", {OvParameter("idx", idx)}, true);
    } catch (const std::exception& e) {
      eng::Log::Error("[AdManager] m_ads_reward could not be sent: {}", e.what());
    }
  }
}
