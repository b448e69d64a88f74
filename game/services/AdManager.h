#pragma once
// The ad service (persistent manager): rewarded ads over the ad-mediation SDK's rewarded format,
// and whether the attribution service has answered.
//
// A rewarded request: without a network the no-internet alert and nothing else (no result);
// otherwise the loading overlay, then the ad. A watched ad is recorded (today's rewarded count,
// the ad-watch counter and the ad-reward record of the request's purpose and period), saved with
// the file and reported true; an ad that could not be shown shows the no-ads alert and reports
// false; an ad closed before its reward reports false. The result reaches the pending callback on
// the main thread; a new request replaces a pending callback, which then hears nothing.
#include "game/core/E_AdReward.h"
#include "game/core/E_ResetType.h"
#include "game/core/Singleton.h"

#include <functional>

namespace sdk {
enum class RewardedAdResult;
}

class AdManager : public Singleton<AdManager> {
 public:
  using RewardCallback = std::function<void(bool)>;

  void ShowRewardAd(E_AdReward adReward, E_ResetType resetType, RewardCallback onResult);

  // The attribution service has answered at least once.
  bool IsInitAppsflyer() const { return isInitAppsflyer; }
  // Every answer of the attribution service: logs its status code through the service's own
  // log, marks it as answered and sends the analytics events held back until now.
  void AppsFlyerOnRequestResponse(int statusCode);

 private:
  void OnRewardedAdEnded(sdk::RewardedAdResult result);
  // The end of a request: records and saves a reward, alerts a failure (unless skipped), then
  // answers the pending callback.
  void AfterWatchRewardAd(bool rewarded, bool skipped);

  bool isInitAppsflyer = false;
  RewardCallback OnRewardResult;
  E_AdReward adType = E_AdReward::None;
  E_ResetType resetType = E_ResetType::Daily;
};
