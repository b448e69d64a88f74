#pragma once
// The ad-mediation SDK: the SDK key, its start (the initialised callback with the configuration's
// country code), the creative debugger switch; load, readiness and show of rewarded and
// interstitial units by unit id; banner refresh, show and hide; banner height, screen density
// and safe-area inset.
//
// Its ad events (AdEvent) may be raised on any thread, in any order, and reach every listener
// where they are raised: a listener that touches game state hands the event to the main thread
// first. Adding and removing listeners is thread-safe; a listener removed while an event is being
// raised on another thread may still hear that one event.
#include "sdk/ads/AdEvent.h"

#include <functional>
#include <string>

namespace sdk {

struct AdSdkConfiguration {
  std::string countryCode;
};

class IAdMediation {
 public:
  using InitializedCallback = std::function<void(const AdSdkConfiguration&)>;
  using Listener = std::function<void(const AdEvent&)>;
  using ListenerId = long;

  // The attribution service's identifier of this mediation SDK, and the mediation vendor's name
  // (as the revenue reports carry them).
  static constexpr const char* kAttributionNetworkName = "ad_mediation_sdk";
  static constexpr const char* kVendorName = "AdMediation";

  virtual ~IAdMediation() = default;
  // The key is a secret: implementations never log or record it in the clear.
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  virtual void InitializeSdk(InitializedCallback onInitialized) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;
  // The configuration's country code (two letters; empty before the start has completed).
  virtual std::string CountryCode() const = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;

  virtual void StartBannerAutoRefresh(const std::string& adUnitId) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  // The adaptive banner's height in density-independent points, the screen's density and the
  // safe area's bottom inset in pixels.
  virtual float AdaptiveBannerHeight() const = 0;
  virtual float ScreenDensity() const = 0;
  virtual float SafeAreaBottomInset() const = 0;

  virtual ListenerId AddListener(Listener listener) = 0;
  virtual void RemoveListener(ListenerId id) = 0;
};

}  // namespace sdk
