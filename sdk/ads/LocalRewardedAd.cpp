/*
 * Ends each show in the next frame with the outcome fixed at construction, and converts outcomes
 * to and from their setting text.
 */
#include "sdk/ads/LocalRewardedAd.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace sdk {

std::string_view RewardedAdResultName(RewardedAdResult result) {
  switch (result) {
    case RewardedAdResult::Rewarded:
      return "rewarded";
    case RewardedAdResult::Skipped:
      return "skipped";
    case RewardedAdResult::Failed:
      return "failed";
  }
  return "failed";
}

RewardedAdResult LocalRewardedAd::ParseOutcome(std::string_view text) {
  // Comparing against RewardedAdResultName keeps parsing and printing in step. The match is exact,
  // so "Rewarded" throws.
  for (RewardedAdResult r : {RewardedAdResult::Rewarded, RewardedAdResult::Skipped, RewardedAdResult::Failed})
    if (text == RewardedAdResultName(r)) return r;
  throw std::invalid_argument("ads.reward_result must be \"rewarded\", \"skipped\" or \"failed\", not \"" +
                              std::string(text) + "\"");
}

void LocalRewardedAd::Show(ResultHandler onResult) {
  const RewardedAdResult result = outcome_;
  eng::Log::Info("[RewardedAd] The rewarded ad ends: {}", RewardedAdResultName(result));
  // The lambda owns the handler and a copy of the result and does not capture this, so it does not
  // need the ad object to outlive the frame.
  eng::Scheduler::Current().AtNextFrame([onResult = std::move(onResult), result] {
    if (onResult) onResult(result);
  });
}

}  // namespace sdk
