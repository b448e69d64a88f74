#pragma once
// The rewarded-ad format of the ad-mediation SDK: shows one rewarded ad and reports how it ended
// (on the main thread): watched to the reward, closed before it, or not shown at all.
#include <functional>
#include <string_view>

namespace sdk {

enum class RewardedAdResult { Rewarded, Skipped, Failed };

class IRewardedAd {
 public:
  using ResultHandler = std::function<void(RewardedAdResult)>;

  virtual ~IRewardedAd() = default;
  // One show request; the handler runs once with its end.
  virtual void Show(ResultHandler onResult) = 0;
};

// "rewarded", "skipped" or "failed" (as the setting "ads.reward_result" spells them).
std::string_view RewardedAdResultName(RewardedAdResult result);

}  // namespace sdk
