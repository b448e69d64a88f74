#pragma once
// The rewarded ad for play: every show ends in the next frame with the outcome of the setting
// "ads.reward_result" ("rewarded", "skipped" or "failed").
#include "sdk/ads/IRewardedAd.h"

#include <string_view>

namespace sdk {

class LocalRewardedAd : public IRewardedAd {
 public:
  explicit LocalRewardedAd(RewardedAdResult outcome) : outcome_(outcome) {}

  // std::invalid_argument naming the setting and the text when it is none of the three outcomes.
  static RewardedAdResult ParseOutcome(std::string_view text);

  void Show(ResultHandler onResult) override;

 private:
  RewardedAdResult outcome_;
};

}  // namespace sdk
