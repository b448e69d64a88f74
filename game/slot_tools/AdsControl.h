#pragma once
// The package's ad facade, one per running engine (a later one destroys its own object). This
// build has no ad service behind it: every call logs "ADD ADDGADS sripting symbol in project
// settings" and nothing else; no callback is ever called. The lose state reaches it through
// IInterstitialAds.
#include "engine/core/Component.h"
#include "game/slot/kestrom/IInterstitialAds.h"

#include <functional>
#include <string>

namespace Kestrom {

class AdsControl : public eng::Component, public IInterstitialAds {
 public:
  static constexpr const char* kHint = "ADD ADDGADS sripting symbol in project settings";

  // The running engine's instance, or null.
  static AdsControl* Instance();

  // Settings of an ad service; nothing reads them in this build.
  bool customBannerRequest = false, customInterstitialRequest = false, customRewardedAdRequest = false;
  std::string bannerAdUnitIdAndroid, bannerAdUnitIdIos, interstitialAdUnitIdAndroid, interstitialAdUnitIdIos;
  bool rewardAds = false;

  void ShowInterstitial(std::function<void()> interstitialOpenedCallBack,
                        std::function<void()> interstitialClosedCallBack) override;
  void ShowRewardedAd(const std::string& adName, std::function<void()> rewardedOpenedCallBack,
                      std::function<void()> rewardedClosedCallBack, std::function<void()> rewardCallBack);
  void ShowBanner();
  void HideBanner();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Kestrom
