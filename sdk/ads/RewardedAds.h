#pragma once
// Which rewarded-ad implementation the running game uses: the local one (from the settings)
// unless another was installed (tests install a fake). An engine service.
#include "sdk/ads/IRewardedAd.h"

#include <memory>

namespace eng {
class Engine;
class Settings;
}  // namespace eng

namespace sdk {

class RewardedAds {
 public:
  explicit RewardedAds(eng::Engine&) {}

  // The running engine's rewarded ad (made on first use).
  static IRewardedAd& Current();
  // Throws eng::SettingsError, naming the key and the text, when "ads.reward_result" is not one
  // of the outcomes: checked with the other settings before the game starts.
  static void CheckSettings(const eng::Settings& settings);

  IRewardedAd& Get();
  void Use(std::shared_ptr<IRewardedAd> implementation) { current_ = std::move(implementation); }

 private:
  std::shared_ptr<IRewardedAd> current_;
};

}  // namespace sdk
