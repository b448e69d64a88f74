/*
 * Finish empties pending_ before calling the handler, so a handler may call Show again without
 * losing its new request.
 */
#include "sdk/ads/FakeRewardedAd.h"

#include <utility>

namespace sdk {

void FakeRewardedAd::Show(ResultHandler onResult) {
  ++shows;
  pending_ = std::move(onResult);
}

bool FakeRewardedAd::Finish(RewardedAdResult result) {
  ResultHandler handler = std::exchange(pending_, nullptr);
  if (!handler) return false;
  handler(result);
  return true;
}

}  // namespace sdk
