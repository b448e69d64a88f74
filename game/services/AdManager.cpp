/*
 * Takes a rewarded ad from request to answer, remembers what loaded units are worth and keeps
 * units loaded through the load scheduler. ShowRewardAd stores the callback and goes through
 * InitMax to CheckRewardAdReady, which shows a ready unit or loads one first. SDK events arrive in
 * OnSdkEvent, and AfterWatchRewardAd or FailRewardLoad takes the callback out and answers it.
 * Timers and load results carry the serial of their request and check that it is still pending,
 * while the show watchdog has its own serial. OnSingletonAwake must run before anything that loads
 * ads, because it creates the scheduler.
 */
#include "game/services/AdManager.h"

#include "engine/config/Device.h"
#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "game/core/Const.h"
#include "game/core/E_AdType.h"
#include "game/core/E_RecordCountKeys.h"
#include "game/core/PopupHooks.h"
#include "game/core/ScriptLocalization.h"
#include "game/core/UserDataSystem.h"
#include "game/services/AdEventListener.h"
#include "game/services/AdLoadScheduler.h"
#include "game/services/GameServices.h"
#include "game/services/OvAnalyticsProp.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/attribution/Attribution.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>
#include <utility>

namespace {
sdk::IAdMediation& Ads() { return sdk::AdMediation::Current(); }

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}
}  // namespace

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

// Valid only once OnSingletonAwake has added the component.
AdLoadScheduler& AdManager::Scheduler() { return *scheduler; }

// The flag pairs each ShowLoading with one HideLoading, so the many paths that hide the overlay
// can call HideOverlay without knowing whether it is up.
void AdManager::ShowOverlay() {
  if (!overlayShown_) PopupHooks::ShowLoading();
  overlayShown_ = true;
}

void AdManager::HideOverlay() {
  if (overlayShown_) PopupHooks::HideLoading();
  overlayShown_ = false;
}

// ---- Set-up -------------------------------------------------------------------------------------

void AdManager::OnSingletonAwake() {
  // Without settings the unit ids are left as they are; selection and loading skip ids that are
  // empty.
  if (eng::Environment& environment = eng::Environment::Get(); environment.HasSettings()) {
    const eng::Settings& settings = environment.GetSettings();
    adRewardUnit_MainId = settings.GetString("ads.reward_unit_main");
    adRewardUnit_StepIds = settings.GetStringList("ads.reward_unit_steps");
    adInterstitialUnit_MainId = settings.GetString("ads.interstitial_unit_main");
    adInterstitialUnit_StepIds = settings.GetStringList("ads.interstitial_unit_steps");
    adBannerUnitId = settings.GetString("ads.banner_unit");
  }
  // Added before the listener, since the event handlers queue reloads on it.
  scheduler = &GetGameObject().AddComponent<AdLoadScheduler>();
  eng::Ref<AdManager> self(this);
  listener_ = std::make_unique<AdEventListener>(Ads(), [self](const sdk::AdEvent& event) {
    if (AdManager* manager = self.TryGet()) manager->OnSdkEvent(event);
  });
  // Returning here leaves out only the preloading on entering the lobby; ads are still loaded on
  // request and after an ad closes.
  if (eng::Device::SystemMemoryMB() < kLowMemoryMB) {
    eng::Log::Info("[AdManager] 메모리 용량이 너무 작아서 광고사전로드를 사용하지 않습니다.");
    return;
  }
  sceneLoadedId_ = eng::Engine::Get().AddSceneLoaded([self](eng::Scene& scene, eng::LoadSceneMode) {
    if (AdManager* manager = self.TryGet(); manager && scene.Name() == "LobbyScene") manager->PrepareAds();
  });
}

void AdManager::OnSingletonDestroy() {
  // The id is zero when the low-memory return skipped the registration, and the engine may already
  // be gone at shutdown.
  if (sceneLoadedId_ != 0)
    if (eng::Engine* engine = eng::Engine::TryGet()) engine->RemoveSceneLoaded(sceneLoadedId_);
  subscriptions_.Dispose();
  listener_.reset();
  // A watchdog timer still waiting now holds an outdated serial and returns without acting.
  ++watchdogSerial_;
}

void AdManager::OnSdkEvent(const sdk::AdEvent& e) {
  using K = sdk::AdEventKind;
  const std::string& unit = e.adUnitId;
  // Handled ahead of the format switch because paid revenue takes the same path for every format.
  if (e.kind == K::RevenuePaid) {
    OnAdRevenuePaidEvent(unit, e.info);
    return;
  }
  switch (e.format) {
    case sdk::AdFormat::Rewarded:
      switch (e.kind) {
        case K::Loaded:
          OnRewardedAdLoadedEvent(unit, e.info);
          break;
        case K::LoadFailed:
          eng::Log::Info("[AdManager] Reward ad failed to load - ID: {0}, Error: {1}", unit, e.error.message);
          break;
        case K::DisplayFailed:
          OnRewardedAdFailedToDisplayEvent(unit, e.error);
          break;
        case K::Displayed:
          // The show watchdog reads this flag: once it is set, the timer takes the ad as shown and
          // leaves the request alone.
          IsRewardAdShowing = true;
          eng::Log::Info("[AdManager] Reward ad displayed - ID: " + unit);
          break;
        case K::Clicked:
          eng::Log::Info("[AdManager] Reward ad clicked - ID: " + unit);
          break;
        case K::Hidden:
          OnRewardedAdDismissedEvent(unit);
          break;
        case K::RewardReceived:
          eng::Log::Info("[AdManager] Reward received from ad - ID: " + unit + ", Network: " + e.info.networkName);
          // The request is answered as soon as the reward arrives, even with the ad still open.
          // The later Hidden event then finds no callback from this request to answer.
          AfterWatchRewardAd(true, false);
          break;
        default:
          break;
      }
      break;
    case sdk::AdFormat::Interstitial:
      switch (e.kind) {
        case K::Loaded:
          OnInterstitialLoadedEvent(unit, e.info);
          break;
        case K::LoadFailed:
          eng::Log::Info("[AdManager] Interstitial ad failed to load - ID: {0}, Error: {1}", unit, e.error.message);
          IsInterstitialAdShowing = false;
          break;
        case K::DisplayFailed:
          eng::Log::Info("[AdManager] Interstitial ad failed to display - ID: {0}, Error: {1}", unit, e.error.message);
          IsInterstitialAdShowing = false;
          // Queued at the front, so the replacement loads ahead of units that are merely being
          // topped up.
          if (!unit.empty()) scheduler->ScheduleNow(unit, AdType::Interstitial);
          break;
        case K::Hidden:
          OnInterstitialDismissedEvent(unit, e.info);
          break;
        default:
          break;
      }
      break;
    case sdk::AdFormat::Banner:
      if (e.kind == K::LoadFailed) eng::Log::Info("---------------OnBannerAdLoadFailedEvent : {0}", e.error.message);
      break;
  }
}

// ---- The SDK's start ----------------------------------------------------------------------------

void AdManager::InitMax(std::function<void()> InitAction) {
  // There are three cases: the first call starts the SDK and keeps the action, calls made while it
  // is starting only add their action, and calls after the start run theirs at once.
  if (!isInit) {
    isInit = true;
    // Stored before InitializeSdk is called, so the action is already in the list when the SDK
    // reports back, however soon that is.
    if (InitAction) pendingInitActions_.push_back(std::move(InitAction));
    eng::Ref<AdManager> self(this);
    sdk::IAdMediation& ads = Ads();
    ads.SetSdkKey(Const::MAX_SDK_KEY());
    ads.InitializeSdk([self](const sdk::AdSdkConfiguration&) {
      if (AdManager* manager = self.TryGet()) manager->OnSdkInitialized();
    });
    ads.SetCreativeDebuggerEnabled(false);
    return;
  }
  if (!sdkReady_) {
    if (InitAction) pendingInitActions_.push_back(std::move(InitAction));
    return;
  }
  if (InitAction) InitAction();
}

void AdManager::OnSdkInitialized() {
  if (sdkReady_) return;
  // Set before the actions run, so an action that calls InitMax again goes straight through and is
  // not put in a list nobody will empty.
  sdkReady_ = true;
  sdk::IAttribution& attribution = sdk::Attribution::Current();
  eng::GameObject* root = eng::GameObject::Find("GameRoot");
  // The response handler is installed only when GameRoot has this child, and before Start, so that
  // the first response finds it.
  if (root && root->GetTransform().Find("AppsflyerCallback")) {
    eng::Ref<AdManager> self(this);
    attribution.SetRequestResponseHandler([self](int statusCode) {
      if (AdManager* manager = self.TryGet()) manager->AppsFlyerOnRequestResponse(statusCode);
    });
  }
  // A failure of the attribution service is logged and goes no further, because rewarded requests
  // may be waiting in the actions below.
  try {
    attribution.Init(Const::APPSFLYER_DEV_KEY(), Const::APPSFLYER_APPLE_APP_ID());
    attribution.Start();
    UserDataSystem* uds = UserDataSystem::TryCurrent();
    const bool loaded = uds && GameServices::IsInitialized();
    // The id is sent as "0" when the user data or the game services are not there yet.
    attribution.SetCustomerUserId(std::to_string(loaded ? uds->GetUD().UUID : 0));
  } catch (const std::exception& e) {
    eng::Log::Error("[AdManager] The attribution service could not start: {}", e.what());
  }
  std::vector<std::function<void()>> actions = std::move(pendingInitActions_);
  pendingInitActions_.clear();
  for (auto& action : actions) {
    // Each action has its own try block, so one that throws does not keep the following ones from
    // running.
    try {
      action();
    } catch (const std::exception& e) {
      eng::Log::Error("[AdManager] An action after the SDK start failed: {}", e.what());
    }
  }
}

void AdManager::AppsFlyerOnRequestResponse(int statusCode) {
  sdk::Attribution::Current().Log("AppsFlyerOnRequestResponse", " status code " + std::to_string(statusCode));
  // Set for whatever status code arrives, so it tells that a response came, not that it was a
  // success.
  isInitAppsflyer = true;
  GameServices::TAP().AppsflyerSendReadyLog();
}

// ---- Rewarded ---------------------------------------------------------------------------------

std::string AdManager::GetCheckRewardAdUnitId() {
  // Starts from the main unit with the revenue of its last load, or 0 when there is none, and lets
  // a ready step take over only with a strictly higher revenue. With main at 0.010 and two ready
  // steps at 0.012, the first step wins. The main unit is returned even when it is not ready, and
  // the caller then loads it. The result is empty only when no main unit is set and no step
  // qualifies.
  eng::Log::Info("[AdManager] Start selecting the best reward ad ID");
  std::string best = adRewardUnit_MainId;
  double bestRevenue = rewarded_AdInfo_Main ? rewarded_AdInfo_Main->revenue : 0;
  eng::Log::Info("[AdManager] Main ad info - ID: {0}, Revenue: {1}", best, bestRevenue);
  for (const std::string& unit : adRewardUnit_StepIds) {
    if (unit.empty()) continue;
    try {
      const bool ready = Ads().IsRewardedAdReady(unit);
      if (!ready) {
        eng::Log::Info("[AdManager] Ad not loaded - ID: " + unit);
        continue;
      }
      // A ready step without a recorded load has no revenue to compare, so it is passed over.
      auto it = dic_RewardedAdInfos.find(unit);
      if (it == dic_RewardedAdInfos.end()) {
        eng::Log::Info("[AdManager] Ad info not found - ID: " + unit);
        continue;
      }
      eng::Log::Info("[AdManager] Check step ad - ID: {0}, Revenue: {1}, Ready: {2}", unit, it->second.Revenue, ready);
      // An unconfigured main unit is never chosen: any ready step beats it.
      if (bestRevenue < it->second.Revenue || best.empty()) {
        best = unit;
        bestRevenue = it->second.Revenue;
        eng::Log::Info("[AdManager] Found higher revenue ad - ID: {0}, Revenue: {1}", best, bestRevenue);
      }
    } catch (const std::exception& e) {
      eng::Log::Error("[AdManager] Error occurred while checking ad ID: " + unit + ", " + e.what());
    }
  }
  return best;
}

// Gives the zero-based position in the step list: the second step yields 1, and an id that is not
// a step yields -1.
int AdManager::GetAdUnitIdToStep(const std::string& id) const {
  auto it = std::find(adRewardUnit_StepIds.begin(), adRewardUnit_StepIds.end(), id);
  return it == adRewardUnit_StepIds.end() ? -1 : static_cast<int>(it - adRewardUnit_StepIds.begin());
}

void AdManager::ShowRewardAd(E_AdReward aType, E_ResetType rType, RewardCallback OnSuccess) {
  // An offline request is answered before any state changes, so an earlier request that is still
  // pending stays untouched.
  if (eng::Device::InternetReachability() == eng::NetworkReachability::NotReachable) {
    PopupHooks::ShowAlert(ScriptLocalization::AlertMsg::Msg_Check_Internet());
    if (OnSuccess) OnSuccess(false);
    return;
  }
  ShowOverlay();
  // A newer request replaces the pending one, which hears false now.
  if (RewardCallback replaced = std::exchange(OnRewardResult, nullptr)) {
    eng::Log::Info("[AdManager] A newer rewarded request replaces the pending one");
    replaced(false);
  }
  // A stored callback is what marks a request as pending, so a caller without one gets an empty
  // function in its place.
  OnRewardResult = OnSuccess ? std::move(OnSuccess) : [](bool) {};
  adType = aType;
  resetType = rType;
  // Timers and load results started for request 4 carry the 4, and so can tell that request 5 has
  // taken its place.
  const int request = ++requestSerial_;
  ++watchdogSerial_;  // a watchdog of an earlier request no longer applies
  eng::Ref<AdManager> self(this);
  if (!sdkReady_) {
    // Limits only the wait for the SDK's start; CheckRewardAdReady clears the flag, after which
    // this timer does nothing even if the ad itself is still loading.
    waitingForStart_ = true;
    eng::Scheduler::Current().AddTimer(eng::TimeKind::Realtime, kStartWaitSeconds, [self, request] {
      AdManager* manager = self.TryGet();
      if (!manager || !manager->IsPending(request) || !manager->waitingForStart_) return;
      eng::Log::Info("[AdManager] The ad SDK has not started after 20 seconds, triggering failure callback");
      manager->waitingForStart_ = false;
      // The action passed to InitMax stays in its list, but when the SDK starts later,
      // CheckRewardAdReady finds the request no longer pending and shows no ad.
      manager->AfterWatchRewardAd(false, false);
    });
  }
  InitMax([self, request] {
    if (AdManager* manager = self.TryGet()) manager->CheckRewardAdReady(request);
  });
}

void AdManager::CheckRewardAdReady(int request) {
  if (!IsPending(request)) return;
  waitingForStart_ = false;
  try {
    eng::Log::Info("[AdManager] Start checking ad readiness");
    // Kept in a member because a display failure is matched against it to decide whether the
    // pending request failed.
    requestRewardUnitID = GetCheckRewardAdUnitId();
    eng::Log::Info("[AdManager] Selected ad ID: " + requestRewardUnitID);
    if (requestRewardUnitID.empty()) {
      eng::Log::Warning("[AdManager] No rewarded ad unit is configured");
      AfterWatchRewardAd(false, false);
      return;
    }
    const std::string unit = requestRewardUnitID;
    if (Ads().IsRewardedAdReady(unit)) {
      eng::Log::Info("[AdManager] Ad readiness completed and time valid, starting ad display - ID: " + unit);
      if (unit == adRewardUnit_MainId) {
        // The loaded main ad is used up by showing it, so it counts with revenue 0 in the next
        // selection until a new load is reported. Steps need no such reset, as they are compared
        // only while ready.
        rewarded_AdInfo_Main.reset();
        eng::Log::Info("[AdManager] Main ad info reset");
      } else {
        eng::Log::Info("[AdManager] Step ad info reset");
      }
      ShowRewardedUnit(request, unit);
      return;
    }
    eng::Log::Info("[AdManager] Ad not ready yet, scheduled to load and display after - ID: " + unit);
    eng::Ref<AdManager> self(this);
    // The unit goes to the front of the queue because a player is waiting; a load already in
    // flight still ends first. If that load is for the same unit, its stream is shared.
    subscriptions_.Add(scheduler->ScheduleNow(unit, AdType::Rewarded)
                           .Subscribe(
                               [self, request](const AdLoadSchedulerResult& result) {
                                 AdManager* manager = self.TryGet();
                                 if (!manager || !manager->IsPending(request)) return;
                                 if (result.IsSuccess()) {
                                   eng::Log::Info("[AdManager] Ad loading completed, calling ad display - ID: " +
                                                  manager->requestRewardUnitID);
                                   manager->ShowRewardedUnit(request, manager->requestRewardUnitID);
                                 } else {
                                   manager->FailRewardLoad(request, result.ErrorInfo() ? result.ErrorInfo()->code : -1);
                                 }
                               },
                               [self, request](std::exception_ptr) {
                                 // FailRewardLoad checks for itself that the request is still
                                 // pending, so this path needs no check of its own.
                                 if (AdManager* manager = self.TryGet()) manager->FailRewardLoad(request, -1);
                               }));
  } catch (const std::exception& e) {
    eng::Log::Error("[AdManager] Error occurred while checking ad readiness: {0}", e.what());
    // The request may already have been answered when the exception arrives, and must not be
    // answered twice.
    if (IsPending(request)) AfterWatchRewardAd(false, false);
  }
}

void AdManager::ShowRewardedUnit(int request, const std::string& unit) {
  Ads().ShowRewardedAd(unit);
  CheckRewardAdShown(request);
}

// Guards against an ad that was asked for but never reports itself as displayed. Raising the
// serial makes earlier watchdogs void: one armed with 7 returns at once when the serial has moved
// on to 8.
void AdManager::CheckRewardAdShown(int request) {
  const int watchdog = ++watchdogSerial_;
  eng::Ref<AdManager> self(this);
  eng::Scheduler::Current().AddTimer(eng::TimeKind::Realtime, kShowWatchdogSeconds, [self, request, watchdog] {
    AdManager* manager = self.TryGet();
    if (!manager || manager->watchdogSerial_ != watchdog) return;  // cancelled
    if (manager->IsRewardAdShowing) return;
    eng::Log::Info("[AdManager] Ad not shown after 20 seconds, triggering failure callback");
    // Even if the request was answered in the meantime, the overlay must not stay over the game.
    if (manager->IsPending(request))
      manager->AfterWatchRewardAd(false, false);
    else
      manager->HideOverlay();
  });
}

// The timer itself is not removed; it fires later, sees a different serial and returns.
void AdManager::CancelWatchdog() {
  ++watchdogSerial_;
  HideOverlay();
}

// The answer for a failed load. It shows an alert with the error code in place of the no-ads alert
// of AfterWatchRewardAd, and records nothing.
void AdManager::FailRewardLoad(int request, int errorCode) {
  if (!IsPending(request)) return;
  HideOverlay();
  std::string text = ScriptLocalization::AlertMsg::Msg_Fail_Load_Ad();
  ReplaceAll(text, "{error}", std::to_string(errorCode));
  PopupHooks::ShowAlert(text);
  // The callback is taken out and the type reset before the call, so a new request made inside the
  // callback keeps its own values.
  RewardCallback callback = std::exchange(OnRewardResult, nullptr);
  adType = E_AdReward::None;
  callback(false);
}

// Answers the pending request. A reward is recorded and reported as true; otherwise the answer is
// false, with the no-ads alert unless skip is set. Skip serves an ad closed early, where an alert
// about missing ads would be misleading.
void AdManager::AfterWatchRewardAd(bool rewarded, bool skip) {
  HideOverlay();
  if (!OnRewardResult) return;  // answered before: a late reward records nothing
  waitingForStart_ = false;
  ++watchdogSerial_;
  // Taken into a local because the callback may start a new request that sets adType, while the
  // log entry below still needs the old value.
  const E_AdReward reward = std::exchange(adType, E_AdReward::None);
  if (rewarded) {
    // The watch is counted and the save requested before the callback runs, so code that hands out
    // the reward already sees the new counts.
    UserDataSystem& uds = GameServices::UDS();
    uds.AddAdWatchCount(E_AdType::Reward);
    uds.AddRecordCount(E_RecordCountKeys::AdWatchCount, 1);
    uds.AddAdRewardRecord(reward, resetType);
    uds.Save(true);
  } else if (!skip) {
    PopupHooks::ShowAlert(ScriptLocalization::AlertMsg::Msg_No_Ads());
  }
  RewardCallback callback = std::exchange(OnRewardResult, nullptr);
  callback(rewarded);
  if (rewarded && reward != E_AdReward::None && !skip) {
    try {
      std::string idx = EnumToString(reward);
      // The cast to unsigned char is needed because std::tolower has undefined behavior for
      // negative char values.
      std::transform(idx.begin(), idx.end(), idx.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      Const::SendLog("m_ads_reward", {OvParameter("idx", idx)}, true);
    } catch (const std::exception& e) {
      // The reward has been given by now, so a failure to log it is not passed on.
      eng::Log::Error("[AdManager] m_ads_reward could not be sent: {}", e.what());
    }
  }
}

// The main unit is recorded twice: its own info, cleared on showing, feeds the selection, while
// the map entry, kept for every rewarded unit, gives PrepareAds the time of its last update.
void AdManager::OnRewardedAdLoadedEvent(const std::string& unit, const sdk::AdInfo& info) {
  if (unit == adRewardUnit_MainId) {
    rewarded_AdInfo_Main = info;
    rewarded_AdRevenue_Main = info.revenue;
    FirstEcpmCheck(info.revenue);
    eng::Log::Info("[AdManager] Main ad info updated completed - ID: {0}, Network: {1}, Revenue: {2}", unit,
                   info.networkName, info.revenue);
  }
  if (auto it = dic_RewardedAdInfos.find(unit); it != dic_RewardedAdInfos.end()) {
    it->second.SetData(info.networkName, unit, info.revenue);
    eng::Log::Info("[AdManager] Existing ad info updated - ID: {0}, Network: {1}, Revenue: {2}", unit, info.networkName,
                   info.revenue);
  } else {
    dic_RewardedAdInfos.emplace(unit, OvAdInfoData(info.networkName, unit, info.revenue));
    eng::Log::Info("[AdManager] New ad info stored - ID: {0}, Network: {1}, Revenue: {2}", unit, info.networkName,
                   info.revenue);
  }
}

void AdManager::OnRewardedAdFailedToDisplayEvent(const std::string& unit, const sdk::AdErrorInfo& error) {
  eng::Log::Info("[AdManager] Reward ad failed to display - ID: {0}, Error: {1}", unit, error.message);
  // Only a failure of the unit picked for the request answers it; a failure of another unit leads
  // just to the reload below.
  if (unit == requestRewardUnitID) {
    // One no-ads alert with the false answer (the answer's own), not a second one after it.
    AfterWatchRewardAd(false, false);
    HideOverlay();
  }
  if (!unit.empty()) scheduler->ScheduleNow(unit, AdType::Rewarded);
}

// Looks at the main unit first, then at the steps in list order, and stops at the first that is
// not ready. With main ready and steps 0 and 1 not ready, it returns step 0. No value means that
// every other configured unit is ready.
std::optional<std::string> AdManager::FirstOtherNotReady(const std::string& unit, bool rewarded) const {
  std::vector<std::string> candidates{rewarded ? adRewardUnit_MainId : adInterstitialUnit_MainId};
  const auto& steps = rewarded ? adRewardUnit_StepIds : adInterstitialUnit_StepIds;
  candidates.insert(candidates.end(), steps.begin(), steps.end());
  for (const std::string& candidate : candidates) {
    if (candidate.empty() || candidate == unit) continue;
    const bool ready = rewarded ? Ads().IsRewardedAdReady(candidate) : Ads().IsInterstitialReady(candidate);
    if (!ready) return candidate;
  }
  return std::nullopt;
}

void AdManager::OnRewardedAdDismissedEvent(const std::string& unit) {
  // Queued ahead of the unit just closed, so a gap among the other units is filled first. Only one
  // such unit is added per closed ad, which keeps the queue short.
  if (auto other = FirstOtherNotReady(unit, true)) scheduler->Schedule(*other, AdType::Rewarded);
  if (!unit.empty()) scheduler->Schedule(unit, AdType::Rewarded);
  if (IsRewardAdShowing) CancelWatchdog();
  IsRewardAdShowing = false;
  HideOverlay();
  // Taken out before it runs, so the action fires once and may set a new one for the next ad.
  if (std::function<void()> action = std::exchange(onWillHide, nullptr)) action();
  // Closed before the reward: false, unless the reward still comes within a second.
  if (OnRewardResult) {
    // If the reward arrives before the timer fires, the request is no longer pending and the timer
    // changes nothing. Otherwise the answer is false, without an alert.
    const int request = requestSerial_;
    eng::Ref<AdManager> self(this);
    eng::Scheduler::Current().AddTimer(eng::TimeKind::Realtime, kLateRewardSeconds, [self, request] {
      AdManager* manager = self.TryGet();
      if (!manager || !manager->IsPending(request)) return;
      eng::Log::Info("[AdManager] Reward ad closed before the reward");
      manager->AfterWatchRewardAd(false, true);
    });
  }
}

// Queues the units whose last recorded load is more than five minutes old, oldest first. At 12:00
// a unit updated at 11:54 is queued, one updated at 11:56 is not. Repeated lobby visits do not
// pile up requests, since Schedule reuses one already queued or in flight.
void AdManager::PrepareAds() {
  struct Pair {
    std::string unit;
    AdType type;
  };
  std::vector<Pair> pairs{{adRewardUnit_MainId, AdType::Rewarded}, {adInterstitialUnit_MainId, AdType::Interstitial}};
  for (const auto& u : adRewardUnit_StepIds) pairs.push_back({u, AdType::Rewarded});
  for (const auto& u : adInterstitialUnit_StepIds) pairs.push_back({u, AdType::Interstitial});
  std::map<std::string, eng::DateTime> times;
  for (const Pair& p : pairs) {
    const auto& map = p.type == AdType::Rewarded ? dic_RewardedAdInfos : dic_InterstitialAdInfos;
    auto it = map.find(p.unit);
    // A unit with no recorded load gets the smallest date, which makes it stale and sorts it to
    // the front.
    times[p.unit] = it == map.end() ? eng::DateTime::MinValue : it->second.UpdateTime;
  }
  const eng::DateTime staleBefore = eng::DateTime::NowFromSystem().AddMinutes(-5);
  std::vector<Pair> stale;
  for (const Pair& p : pairs)
    if (!p.unit.empty() && times[p.unit] < staleBefore) stale.push_back(p);
  // The stable sort keeps units with equal times in the order built above: the main units, then
  // the rewarded steps, then the interstitial steps.
  std::stable_sort(stale.begin(), stale.end(),
                   [&](const Pair& a, const Pair& b) { return times[a.unit] < times[b.unit]; });
  // Added at the back, so preloading does not overtake requests placed at the front for a waiting
  // player.
  for (const Pair& p : stale) scheduler->Schedule(p.unit, p.type);
}
