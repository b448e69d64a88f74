#pragma once
// The ad-mediation SDK for play. The start completes after "ads.init_delay_seconds" of real time
// and reports the country code of "ads.country_code". Every load answers after
// "ads.load_seconds" of real time as "ads.load_result" says: "loaded" (the unit is ready, its
// revenue "ads.revenue_usd"), "failed" (no fill) or "silent" (no answer at all). A show of a
// ready unit plays the ad over the next frames: displayed and its revenue paid, then as
// "ads.reward_result" says: "rewarded" (the reward, then hidden), "skipped" (hidden before the
// reward) or "failed" (the display fails). A show of a unit that is not ready fails to display.
// Events are raised on the main thread. The SDK key is kept in memory only.
#include "sdk/ads/AdEventHub.h"
#include "sdk/ads/IAdMediation.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace sdk {

struct LocalAdSettings {
  enum class Load { Loaded, Failed, Silent };
  enum class Show { Rewarded, Skipped, Failed };

  double initDelaySeconds = 0.3;
  std::string countryCode = "US";
  Load load = Load::Loaded;
  double loadSeconds = 0.5;
  double revenueUsd = 0.01;
  Show show = Show::Rewarded;

  // std::invalid_argument naming the setting and the text when it is none of the outcomes.
  static Load ParseLoad(std::string_view text);
  static Show ParseShow(std::string_view text);
};

class LocalAdMediation : public IAdMediation {
 public:
  static constexpr const char* kNetwork = "LocalNetwork";

  explicit LocalAdMediation(LocalAdSettings settings);
  void SetSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
  void InitializeSdk(InitializedCallback onInitialized) override;
  bool IsInitialized() const override { return state_->initialized; }
  void SetCreativeDebuggerEnabled(bool) override {}
  std::string CountryCode() const override { return state_->initialized ? settings_.countryCode : std::string(); }

  void LoadRewardedAd(const std::string& adUnitId) override { Load(AdFormat::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const override {
    return state_->ready.count({AdFormat::Rewarded, adUnitId}) > 0;
  }
  void ShowRewardedAd(const std::string& adUnitId) override { Show(AdFormat::Rewarded, adUnitId); }
  void LoadInterstitial(const std::string& adUnitId) override { Load(AdFormat::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const override {
    return state_->ready.count({AdFormat::Interstitial, adUnitId}) > 0;
  }
  void ShowInterstitial(const std::string& adUnitId) override { Show(AdFormat::Interstitial, adUnitId); }
  void StartBannerAutoRefresh(const std::string& adUnitId) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  float AdaptiveBannerHeight() const override { return 50.f; }
  float ScreenDensity() const override { return 1.f; }
  float SafeAreaBottomInset() const override { return 0.f; }

  ListenerId AddListener(Listener listener) override { return state_->hub.Add(std::move(listener)); }
  void RemoveListener(ListenerId id) override { state_->hub.Remove(id); }

 private:
  struct State {
    bool initialized = false;
    std::set<std::pair<AdFormat, std::string>> ready;
    AdEventHub hub;
  };
  void Load(AdFormat format, const std::string& adUnitId);
  void Show(AdFormat format, const std::string& adUnitId);
  // Raises the event after `seconds` of real time, while this SDK lives.
  void RaiseLater(double seconds, AdEvent event);
  AdInfo Info(AdFormat format, const std::string& adUnitId) const;

  LocalAdSettings settings_;
  std::string sdkKey_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace sdk
