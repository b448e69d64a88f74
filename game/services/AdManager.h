#pragma once
// The ad service (persistent manager) over the ad-mediation SDK: its start (and the attribution
// service's start), rewarded ads chosen by revenue and loaded through the one load queue
// (AdLoadScheduler), interstitials with their spacing and country rules, the banner, and the
// revenue reports of every impression.
//
// A rewarded request is answered exactly once: true after the reward was recorded (today's
// rewarded count, the ad-watch counter and the ad-reward record of its purpose and period, saved
// with the file); false without a network (after the no-internet alert), when replaced by a newer
// request, when its load fails (the load-failure alert with the error code), when the display
// fails or the ad has not started 20 s of real time after its show (the no-ads alert), when the
// SDK has not started 20 s after the request (the no-ads alert), or when the ad was closed before
// its reward (no alert, once 1 s of real time has passed without a late reward). A reward that
// comes after the answer records nothing. The loading overlay is up from the request to its end.
//
// Unit ids are settings ("ads.reward_unit_main", "ads.reward_unit_steps",
// "ads.interstitial_unit_main", "ads.interstitial_unit_steps", "ads.banner_unit"); an empty id is
// an unconfigured unit that is never loaded or chosen. SDK events are handled on the main thread.
#include "engine/reactive/CompositeDisposable.h"
#include "game/core/E_AdReward.h"
#include "game/core/E_ResetType.h"
#include "game/core/Singleton.h"
#include "game/services/OvAdInfoData.h"
#include "sdk/ads/AdEvent.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AdEventListener;
class AdLoadScheduler;

class AdManager : public Singleton<AdManager> {
 public:
  using RewardCallback = std::function<void(bool)>;

  static constexpr double kShowWatchdogSeconds = 20;
  static constexpr double kStartWaitSeconds = 20;
  static constexpr double kLateRewardSeconds = 1;
  static constexpr int kLowMemoryMB = 4096;
  static constexpr int kInterstitialSpacingMinutes = 4;

  AdManager();
  ~AdManager() override;

  // ---- Rewarded
  void ShowRewardAd(E_AdReward aType, E_ResetType rType, RewardCallback OnSuccess);
  // Starts the ad SDK on the first call; the action runs once the SDK has initialised (at once
  // on later calls after that; kept until then before it).
  void InitMax(std::function<void()> InitAction);
  void SetOnWillHide(std::function<void()> action) { onWillHide = std::move(action); }
  std::string GetCheckRewardAdUnitId();
  int GetAdUnitIdToStep(const std::string& id) const;
  // Queues background loads of units loaded more than 5 minutes ago (or never), oldest first.
  void PrepareAds();

  // The attribution service has answered at least once.
  bool IsInitAppsflyer() const { return isInitAppsflyer; }
  // Every answer of the attribution service: logs its status code through the service's own
  // log, marks it as answered and sends the analytics events held back until now.
  void AppsFlyerOnRequestResponse(int statusCode);

  // ---- Interstitial and banner
  void ShowInterstitialAd();
  bool CheckInterstitialAd(const std::string& placement) const;
  bool IsAvailableInterAds() const;
  bool IsLowerTierCountry() const;
  std::string GetCheckInterstitialAdUnitId();
  const std::string& GetInterstitialUnit_MainID() const { return adInterstitialUnit_MainId; }
  int GetInterstitialAdUnitIdToStep(const std::string& id) const;
  // Waits until no popup and no loading overlay is up, then starts and shows the banner.
  void ShowBannerAd();
  void HideBannerAd();
  bool IsBannerAdsAvailable() const { return true; }
  bool IsBannerAdsInit() const { return isBannerAdsInit; }
  void CreateBannerAds() {}

  // ---- Revenue
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo);
  std::string GetAllAdsPrice() const;
  // The integer part of x * 10000, divided by 10000 (towards zero).
  static double cut4(double x);

  AdLoadScheduler& Scheduler();

  // Settings of the component (read from the settings when it wakes up).
  std::string adRewardUnit_MainId;
  std::vector<std::string> adRewardUnit_StepIds;
  std::string adInterstitialUnit_MainId;
  std::vector<std::string> adInterstitialUnit_StepIds;
  std::string adBannerUnitId;

  // Load bookkeeping.
  std::optional<sdk::AdInfo> rewarded_AdInfo_Main;
  double rewarded_AdRevenue_Main = 0;
  std::map<std::string, OvAdInfoData> dic_RewardedAdInfos;
  std::optional<sdk::AdInfo> interstitial_AdInfo_Main;
  double interstitial_AdRevenue_Main = 0;
  std::map<std::string, OvAdInfoData> dic_InterstitialAdInfos;
  std::string requestRewardUnitID;
  std::string requestInterstitialUnitID;

  bool IsRewardAdShowing = false;
  bool IsInterstitialAdShowing = false;

 protected:
  void OnSingletonAwake() override;
  void OnSingletonDestroy() override;

 private:
  // The loading overlay of a rewarded request: shown once, hidden once (so that hiding it never
  // hides an overlay another flow showed).
  void ShowOverlay();
  void HideOverlay();
  void OnSdkEvent(const sdk::AdEvent& event);
  void OnSdkInitialized();
  void CheckRewardAdReady(int request);
  void ShowRewardedUnit(int request, const std::string& unit);
  void CheckRewardAdShown(int request);
  void CancelWatchdog();
  // Ends the pending request: records and saves a reward, alerts a failure (unless closed early:
  // skip), answers the callback and sends "m_ads_reward" for a reward.
  void AfterWatchRewardAd(bool rewarded, bool skip);
  // Ends the pending request `request` (when it still is) as a failed load.
  void FailRewardLoad(int request, int errorCode);
  bool IsPending(int request) const { return request == requestSerial_ && static_cast<bool>(OnRewardResult); }

  void OnRewardedAdLoadedEvent(const std::string& unit, const sdk::AdInfo& info);
  void OnRewardedAdFailedToDisplayEvent(const std::string& unit, const sdk::AdErrorInfo& error);
  void OnRewardedAdDismissedEvent(const std::string& unit);
  void OnInterstitialLoadedEvent(const std::string& unit, const sdk::AdInfo& info);
  void OnInterstitialDismissedEvent(const std::string& unit, const sdk::AdInfo& info);
  void FirstEcpmCheck(double revenue);
  // The first unit of main + steps that is configured, differs from `unit` and is not ready.
  std::optional<std::string> FirstOtherNotReady(const std::string& unit, bool rewarded) const;

  AdLoadScheduler* scheduler = nullptr;
  std::unique_ptr<AdEventListener> listener_;
  eng::CompositeDisposable subscriptions_;
  RewardCallback OnRewardResult;
  std::function<void()> onWillHide;
  std::vector<std::function<void()>> pendingInitActions_;
  E_AdReward adType = E_AdReward::None;
  E_ResetType resetType = E_ResetType::Daily;
  int requestSerial_ = 0;
  int watchdogSerial_ = 0;
  int sceneLoadedId_ = 0;
  bool waitingForStart_ = false;
  bool overlayShown_ = false;
  bool isInit = false;
  bool sdkReady_ = false;
  bool isBannerAdsInit = false;
  bool isInitAppsflyer = false;
};
