#pragma once
// Rewarded ads in tests: a fake ad SDK installed in the engine and started, with the shown ad
// played to the end the test names.
#include "game/services/AdManager.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/FakeAdMediation.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <string>

namespace ads_test {

enum class Outcome { Rewarded, Skipped, Failed };

// Installs the fake and starts the ad service on it (the SDK's start completes at once). With
// `mainReady`, the main rewarded unit is ready to show.
inline std::shared_ptr<sdk::FakeAdMediation> InstallStartedAds(eng::Engine& engine, bool mainReady = true) {
  auto ads = std::make_shared<sdk::FakeAdMediation>();
  engine.Service<sdk::AdMediation>().Use(ads);
  AdManager* manager = AdManager::Instance();
  manager->InitMax({});
  ads->CompleteInit({"US"});
  if (mainReady) ads->SetReady(sdk::AdFormat::Rewarded, manager->adRewardUnit_MainId, true);
  return ads;
}

// Plays the last shown rewarded ad to the outcome and runs frames until its answer is in (a
// closed ad is answered after a second). False when no ad was shown.
inline bool PlayShownAd(testing_support::EngineHarness& harness, sdk::FakeAdMediation& ads, Outcome outcome) {
  if (ads.Shows().empty()) return false;
  const std::string unit = ads.Shows().back().adUnitId;
  using K = sdk::AdEventKind;
  constexpr auto R = sdk::AdFormat::Rewarded;
  if (outcome == Outcome::Failed) {
    ads.RaiseSimple(R, K::DisplayFailed, unit);
  } else {
    ads.RaiseSimple(R, K::Displayed, unit);
    if (outcome == Outcome::Rewarded) ads.RaiseSimple(R, K::RewardReceived, unit);
    ads.RaiseSimple(R, K::Hidden, unit);
  }
  harness.Advance(outcome == Outcome::Skipped ? 1.1 : 0.05);
  // The next request finds the unit ready again.
  ads.SetReady(R, unit, true);
  return true;
}

}  // namespace ads_test
