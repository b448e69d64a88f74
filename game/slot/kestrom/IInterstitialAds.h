#pragma once
// What the lose state asks of the package's ad control (which lives above the package): show an
// interstitial, with callbacks for its opening and closing. The lose state finds it as a component
// of the running scene.
#include <functional>

namespace Kestrom {

class IInterstitialAds {
 public:
  virtual ~IInterstitialAds() = default;
  virtual void ShowInterstitial(std::function<void()> interstitialOpenedCallBack,
                                std::function<void()> interstitialClosedCallBack) = 0;
};

}  // namespace Kestrom
