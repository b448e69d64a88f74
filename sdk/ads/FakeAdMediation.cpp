/*
 * Records calls and plays back what the test scripts, with no timers or answers of its own. Loads
 * and shows are just noted; the test then moves things on through CompleteInit, SetReady and the
 * Raise functions. The mutex covers loads_, shows_ and ready_, while the public fields and the
 * stored callback are outside it.
 */
#include "sdk/ads/FakeAdMediation.h"

namespace sdk {

void FakeAdMediation::InitializeSdk(InitializedCallback onInitialized) {
  ++initCalls;
  onInitialized_ = std::move(onInitialized);
}

void FakeAdMediation::CompleteInit(const AdSdkConfiguration& configuration) {
  // The state is set before the callback, so a callback that asks IsInitialized or CountryCode
  // sees the finished start. The callback is kept, so a second CompleteInit calls it again.
  initialized = true;
  countryCode = configuration.countryCode;
  if (onInitialized_) onInitialized_(configuration);
}

void FakeAdMediation::LoadRewardedAd(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  // Loading leaves readiness alone: the unit becomes ready through SetReady or RaiseLoaded.
  loads_.push_back({AdFormat::Rewarded, adUnitId});
}

bool FakeAdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
  std::lock_guard lock(mutex_);
  return ready_.count({AdFormat::Rewarded, adUnitId}) > 0;
}

void FakeAdMediation::ShowRewardedAd(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  // The show is recorded whether or not the unit was ready, and no event follows by itself.
  shows_.push_back({AdFormat::Rewarded, adUnitId});
  ready_.erase({AdFormat::Rewarded, adUnitId});
}

void FakeAdMediation::LoadInterstitial(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  loads_.push_back({AdFormat::Interstitial, adUnitId});
}

bool FakeAdMediation::IsInterstitialReady(const std::string& adUnitId) const {
  std::lock_guard lock(mutex_);
  return ready_.count({AdFormat::Interstitial, adUnitId}) > 0;
}

void FakeAdMediation::ShowInterstitial(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  shows_.push_back({AdFormat::Interstitial, adUnitId});
  ready_.erase({AdFormat::Interstitial, adUnitId});
}

void FakeAdMediation::StartBannerAutoRefresh(const std::string& adUnitId) {
  bannerCalls.emplace_back("refresh", adUnitId);
}
void FakeAdMediation::ShowBanner(const std::string& adUnitId) { bannerCalls.emplace_back("show", adUnitId); }
void FakeAdMediation::HideBanner(const std::string& adUnitId) { bannerCalls.emplace_back("hide", adUnitId); }

void FakeAdMediation::SetReady(AdFormat format, const std::string& adUnitId, bool ready) {
  std::lock_guard lock(mutex_);
  if (ready)
    ready_.insert({format, adUnitId});
  else
    ready_.erase({format, adUnitId});
}

void FakeAdMediation::RaiseLoaded(AdFormat format, const std::string& adUnitId, double revenue,
                                  const std::string& network) {
  // Readiness comes first, so a listener that hears Loaded can show the unit at once. SetReady has
  // released the mutex by then, so that listener can call back into the fake.
  SetReady(format, adUnitId, true);
  RaiseSimple(format, AdEventKind::Loaded, adUnitId, revenue, network);
}

void FakeAdMediation::RaiseLoadFailed(AdFormat format, const std::string& adUnitId, int code,
                                      const std::string& message) {
  // The info stays empty and readiness is untouched, so a unit set ready earlier remains ready.
  AdEvent event{.format = format, .kind = AdEventKind::LoadFailed, .adUnitId = adUnitId};
  event.error = {code, message};
  Raise(event);
}

void FakeAdMediation::RaiseSimple(AdFormat format, AdEventKind kind, const std::string& adUnitId, double revenue,
                                  const std::string& network) {
  AdEvent event{.format = format, .kind = kind, .adUnitId = adUnitId};
  event.info = AdInfo{network, revenue,
                      format == AdFormat::Rewarded       ? "REWARDED"
                      : format == AdFormat::Interstitial ? "INTER"
                                                         : "BANNER",
                      adUnitId, ""};
  // Other kinds leave error and reward at their defaults. With the default arguments, a
  // RewardReceived event carries network "Net", revenue 0 and a reward of 1 "coins".
  if (kind == AdEventKind::DisplayFailed) event.error = {-23, "display failed"};
  if (kind == AdEventKind::RewardReceived) event.reward = {"coins", 1};
  Raise(event);
}

std::vector<FakeAdMediation::Call> FakeAdMediation::Loads() const {
  std::lock_guard lock(mutex_);
  return loads_;
}

std::vector<FakeAdMediation::Call> FakeAdMediation::Shows() const {
  std::lock_guard lock(mutex_);
  return shows_;
}

}  // namespace sdk
