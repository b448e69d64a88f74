// The ad service's interstitials and banner.
#include "engine/config/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "game/core/E_AdType.h"
#include "game/core/PopupHooks.h"
#include "game/core/ScriptLocalization.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataSystem.h"
#include "game/services/AdLoadScheduler.h"
#include "game/services/AdManager.h"
#include "game/services/GameServices.h"
#include "sdk/ads/AdMediation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {
// Chooses, loads and shows interstitials and switches the banner on and off, all through the
// mediation SDK this accessor returns. A show request waits for the SDK's start, picks a unit by
// the revenue its last load reported, and then shows it at once or loads it through the scheduler
// first. Load events refill the revenue records that the choice reads, and a dismissal clears the
// showing flag and queues the next loads. The eligibility checks stand apart: showing consults
// neither skip-ads, spacing nor country, so a caller that wants those rules must ask first.
sdk::IAdMediation& Ads() { return sdk::AdMediation::Current(); }

// Entries must be upper case, because IsLowerTierCountry upper-cases the SDK's code before it
// compares. Keep the array size equal to the number of entries: a larger size would pad the list
// with empty strings, and an empty country code would then match.
constexpr std::array<std::string_view, 11> kTopTierCountries{"US", "KR", "JP", "GB", "CA", "AU",
                                                             "TW", "DE", "HK", "SG", "FR"};
}  // namespace

// Starts from the main unit without testing whether it is ready, so the result may still need a
// load; a step unit replaces it only when ready, recorded in the map and strictly dearer. With
// main at 0.004 and two ready steps at 0.006, the first step wins and the second, being equal,
// does not. The result is empty when main is unconfigured and no step qualifies.
std::string AdManager::GetCheckInterstitialAdUnitId() {
  eng::Log::Info("[AdManager] Start selecting the best interstitial ad ID");
  std::string best = adInterstitialUnit_MainId;
  double bestRevenue = interstitial_AdInfo_Main ? interstitial_AdInfo_Main->revenue : 0;
  eng::Log::Info("[AdManager] Main interstitial ad info - ID: {0}, Revenue: {1}", best, bestRevenue);
  for (const std::string& unit : adInterstitialUnit_StepIds) {
    if (unit.empty()) continue;
    try {
      const bool ready = Ads().IsInterstitialReady(unit);
      if (!ready) {
        eng::Log::Info("[AdManager] Interstitial ad not loaded - ID: " + unit);
        continue;
      }
      auto it = dic_InterstitialAdInfos.find(unit);
      if (it == dic_InterstitialAdInfos.end()) {
        eng::Log::Info("[AdManager] Interstitial ad info not found - ID: " + unit);
        continue;
      }
      eng::Log::Info("[AdManager] Check step interstitial ad - ID: {0}, Revenue: {1}, Ready: {2}", unit,
                     it->second.Revenue, ready);
      // The empty test lets the first ready step win even at revenue 0 when no main unit is
      // configured.
      if (bestRevenue < it->second.Revenue || best.empty()) {
        best = unit;
        bestRevenue = it->second.Revenue;
        eng::Log::Info("[AdManager] Found higher revenue interstitial ad - ID: {0}, Revenue: {1}", best, bestRevenue);
      }
    } catch (const std::exception& e) {
      eng::Log::Error("[AdManager] Error occurred while checking interstitial ad ID: " + unit + ", " + e.what());
    }
  }
  eng::Log::Info("[AdManager] Final selected interstitial ad ID: {0}, Revenue: {1}", best, bestRevenue);
  return best;
}

// The index counts from 0, and -1 means the id is not among the step units, as for a main unit
// that is not also listed as a step.
int AdManager::GetInterstitialAdUnitIdToStep(const std::string& id) const {
  auto it = std::find(adInterstitialUnit_StepIds.begin(), adInterstitialUnit_StepIds.end(), id);
  return it == adInterstitialUnit_StepIds.end() ? -1 : static_cast<int>(it - adInterstitialUnit_StepIds.begin());
}

void AdManager::ShowInterstitialAd() {
  eng::Ref<AdManager> self(this);
  // The action may run much later, once the SDK has started, so it holds a reference that it
  // resolves again instead of a bare pointer.
  InitMax([self] {
    AdManager* manager = self.TryGet();
    if (!manager) return;
    manager->requestInterstitialUnitID = manager->GetCheckInterstitialAdUnitId();
    const std::string unit = manager->requestInterstitialUnitID;
    eng::Log::Info("[AdManager] Selected interstitial ad ID: " + unit);
    if (unit.empty()) {
      eng::Log::Warning("[AdManager] No interstitial ad unit is configured");
      return;
    }
    // Still needed after the choice, since the main unit can be chosen without being loaded.
    if (Ads().IsInterstitialReady(unit)) {
      eng::Log::Info("[AdManager] Interstitial ad ready, showing - ID: " + unit);
      if (unit == manager->adInterstitialUnit_MainId) {
        // The loaded ad is about to be used up, so its price must not count in the next choice:
        // main competes at 0 until its next load event. interstitial_AdRevenue_Main is kept,
        // because the revenue report of this impression still reads it.
        manager->interstitial_AdInfo_Main.reset();
        eng::Log::Info("[AdManager] Main interstitial ad info reset");
      } else {
        eng::Log::Info("[AdManager] Step interstitial ad info reset");
      }
      manager->IsInterstitialAdShowing = true;
      Ads().ShowInterstitial(unit);
      return;
    }
    eng::Log::Info("[AdManager] Interstitial ad not ready, loading - ID: " + unit);
    manager->subscriptions_.Add(
        manager->scheduler->ScheduleNow(unit, AdType::Interstitial).Subscribe([self](const AdLoadSchedulerResult& r) {
          AdManager* m = self.TryGet();
          if (!m) return;
          if (r.IsSuccess()) {
            m->IsInterstitialAdShowing = true;
            Ads().ShowInterstitial(m->requestInterstitialUnitID);
          } else {
            std::string text = ScriptLocalization::AlertMsg::Msg_Fail_Load_Ad();
            // A failed result may carry no error info; the alert then shows -1.
            const std::string code = std::to_string(r.ErrorInfo() ? r.ErrorInfo()->code : -1);
            // 7 is the length of "{error}". A translation without that placeholder is shown
            // unchanged.
            if (auto at = text.find("{error}"); at != std::string::npos) text.replace(at, 7, code);
            PopupHooks::ShowAlert(text);
          }
        }));
  });
}

void AdManager::OnInterstitialLoadedEvent(const std::string& unit, const sdk::AdInfo& info) {
  if (unit == adInterstitialUnit_MainId) {
    // Both main fields are set together but live differently: the info is dropped when the ad is
    // shown, the revenue only when its impression is paid. A new load makes both valid again.
    interstitial_AdInfo_Main = info;
    interstitial_AdRevenue_Main = info.revenue;
    eng::Log::Info("[AdManager] Main interstitial ad info updated completed - ID: {0}, Network: {1}, Revenue: {2}",
                   unit, info.networkName, info.revenue);
  }
  // The main unit gets an entry here too, though the choice looks up step units only. Entries are
  // not removed when an ad is shown, which is why the choice tests readiness before it trusts a
  // stored price.
  if (auto it = dic_InterstitialAdInfos.find(unit); it != dic_InterstitialAdInfos.end()) {
    it->second.SetData(info.networkName, unit, info.revenue);
    eng::Log::Info("[AdManager] Existing interstitial ad info updated - ID: {0}, Network: {1}, Revenue: {2}", unit,
                   info.networkName, info.revenue);
  } else {
    dic_InterstitialAdInfos.emplace(unit, OvAdInfoData(info.networkName, unit, info.revenue));
    eng::Log::Info("[AdManager] New interstitial ad info stored - ID: {0}, Network: {1}, Revenue: {2}", unit,
                   info.networkName, info.revenue);
  }
}

void AdManager::OnInterstitialDismissedEvent(const std::string& unit, const sdk::AdInfo& info) {
  eng::Log::Info("[AdManager] Interstitial ad dismissed - ID: " + unit + ", Network: " + info.networkName);
  // Another unit that is not ready is handed to the scheduler before the one just closed, so a
  // different unit gets its turn to load as well.
  if (auto other = FirstOtherNotReady(unit, false)) scheduler->Schedule(*other, AdType::Interstitial);
  if (!unit.empty()) scheduler->Schedule(unit, AdType::Interstitial);
  IsInterstitialAdShowing = false;
  if (UserDataSystem* uds = UserDataSystem::TryCurrent()) uds->AddAdWatchCount(E_AdType::Interstitial);
}

// The placement is ignored. Without user data the skip-ads test is passed over and the network
// alone decides.
bool AdManager::CheckInterstitialAd(const std::string&) const {
  UserDataSystem* uds = UserDataSystem::TryCurrent();
  if (uds && uds->IsSkipAds()) return false;
  return eng::Device::InternetReachability() != eng::NetworkReachability::NotReachable;
}

bool AdManager::IsAvailableInterAds() const {
  // The exact moment of the stored time already counts as available.
  return TimeSystem::GetCurTime() >= GameServices::UDS().GetUD().AdWatchRecord.nextInterstitalAdTime;
}

bool AdManager::IsLowerTierCountry() const {
  std::string code = Ads().CountryCode();
  // The unsigned char parameter matters: toupper is undefined for negative char values.
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // A code that is not in the list, including an unknown one, counts as lower tier.
  return std::find(kTopTierCountries.begin(), kTopTierCountries.end(), code) == kTopTierCountries.end();
}

void AdManager::ShowBannerAd() {
  eng::Ref<AdManager> self(this);
  auto show = [self] {
    AdManager* manager = self.TryGet();
    if (!manager) return;
    try {
      Ads().StartBannerAutoRefresh(manager->adBannerUnitId);
      Ads().ShowBanner(manager->adBannerUnitId);
    } catch (const std::exception& e) {
      eng::Log::Error("[AdManager] The banner could not be shown: {}", e.what());
    }
  };
  if (PopupHooks::IsEmpty()) {
    show();
    return;
  }
  // The poll answers false while a popup is up, to be asked again, and true once the banner call
  // was made, which ends it. Each call made during a popup adds its own poll.
  eng::Scheduler::Current().AddPoll([show] {
    if (!PopupHooks::IsEmpty()) return false;
    show();
    return true;
  });
}

void AdManager::HideBannerAd() { Ads().HideBanner(adBannerUnitId); }
