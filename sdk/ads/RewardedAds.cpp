/*
 * Checks the rewarded-ad outcome setting and builds the local rewarded ad from it on first use,
 * with Current reaching Get through the engine.
 */
#include "sdk/ads/RewardedAds.h"

#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "sdk/ads/LocalRewardedAd.h"

#include <stdexcept>
#include <string>

namespace sdk {

IRewardedAd& RewardedAds::Current() { return eng::Engine::Get().Service<RewardedAds>().Get(); }

void RewardedAds::CheckSettings(const eng::Settings& settings) {
  const std::string text = settings.GetString("ads.reward_result");
  try {
    // Called just for its exception, which is rethrown as a SettingsError.
    LocalRewardedAd::ParseOutcome(text);
  } catch (const std::invalid_argument&) {
    throw eng::SettingsError("setting 'ads.reward_result' must be \"rewarded\", \"skipped\" or \"failed\", not \"" +
                             text + "\"");
  }
}

IRewardedAd& RewardedAds::Get() {
  // The setting is read when the ad is built, so a later change does not affect an existing one.
  if (!current_) {
    current_ = std::make_shared<LocalRewardedAd>(
        LocalRewardedAd::ParseOutcome(eng::Environment::Get().GetSettings().GetString("ads.reward_result")));
  }
  return *current_;
}

}  // namespace sdk
