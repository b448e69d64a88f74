#pragma once
// A scriptable rewarded ad for tests: counts the show requests and keeps the last one's handler
// until the test ends it.
#include "sdk/ads/IRewardedAd.h"

namespace sdk {

class FakeRewardedAd : public IRewardedAd {
 public:
  void Show(ResultHandler onResult) override;
  // Ends the pending request (if any) with `result`; true when one was pending.
  bool Finish(RewardedAdResult result);
  bool IsPending() const { return static_cast<bool>(pending_); }

  int shows = 0;

 private:
  ResultHandler pending_;
};

}  // namespace sdk
