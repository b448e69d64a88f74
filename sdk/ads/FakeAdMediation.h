#pragma once
// A scriptable ad-mediation SDK for tests: records every call, keeps the readiness that the test
// sets, and raises any event the test asks for, from the calling thread (which may be a worker
// thread). The start completes when the test says so.
#include "sdk/ads/AdEventHub.h"
#include "sdk/ads/IAdMediation.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

class FakeAdMediation : public IAdMediation {
 public:
  struct Call {
    AdFormat format;
    std::string adUnitId;
    friend bool operator==(const Call&, const Call&) = default;
  };

  void SetSdkKey(const std::string& sdkKey) override { keySet = !sdkKey.empty(); }
  void InitializeSdk(InitializedCallback onInitialized) override;
  bool IsInitialized() const override { return initialized; }
  void SetCreativeDebuggerEnabled(bool enabled) override { creativeDebugger = enabled; }
  std::string CountryCode() const override { return countryCode; }

  void LoadRewardedAd(const std::string& adUnitId) override;
  bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId) override;
  void LoadInterstitial(const std::string& adUnitId) override;
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId) override;
  void StartBannerAutoRefresh(const std::string& adUnitId) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  float AdaptiveBannerHeight() const override { return 50.f; }
  float ScreenDensity() const override { return 2.f; }
  float SafeAreaBottomInset() const override { return 0.f; }

  ListenerId AddListener(Listener listener) override { return hub_.Add(std::move(listener)); }
  void RemoveListener(ListenerId id) override { hub_.Remove(id); }
  size_t ListenerCount() const { return hub_.Count(); }

  // Marks the SDK initialised with the configuration and calls the callback.
  void CompleteInit(const AdSdkConfiguration& configuration = {"US"});
  // A unit's readiness (a test sets it; a show of a rewarded or interstitial unit clears it).
  void SetReady(AdFormat format, const std::string& adUnitId, bool ready);
  // Raises the event to the listeners, on the calling thread.
  void Raise(const AdEvent& event) const { hub_.Raise(event); }
  // Shortcuts for the usual events: info carries the unit, the network and the revenue.
  void RaiseLoaded(AdFormat format, const std::string& adUnitId, double revenue, const std::string& network = "Net");
  void RaiseLoadFailed(AdFormat format, const std::string& adUnitId, int code, const std::string& message = "No fill");
  void RaiseSimple(AdFormat format, AdEventKind kind, const std::string& adUnitId, double revenue = 0,
                   const std::string& network = "Net");

  std::vector<Call> Loads() const;
  std::vector<Call> Shows() const;

  bool keySet = false;
  bool initialized = false;
  bool creativeDebugger = true;
  int initCalls = 0;
  std::string countryCode;
  std::vector<std::pair<std::string, std::string>> bannerCalls;  // ("refresh" | "show" | "hide", unit)

 private:
  InitializedCallback onInitialized_;
  AdEventHub hub_;
  mutable std::mutex mutex_;
  std::vector<Call> loads_;
  std::vector<Call> shows_;
  std::set<std::pair<AdFormat, std::string>> ready_;
};

}  // namespace sdk
