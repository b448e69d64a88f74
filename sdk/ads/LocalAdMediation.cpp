#include "sdk/ads/LocalAdMediation.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <stdexcept>

namespace sdk {

LocalAdMediation::LocalAdMediation(double initDelaySeconds, std::string countryCode)
    : initDelaySeconds_(initDelaySeconds), countryCode_(std::move(countryCode)) {
  if (!(initDelaySeconds_ >= 0)) throw std::invalid_argument("ads.init_delay_seconds must be 0 or more");
}

void LocalAdMediation::InitializeSdk(InitializedCallback onInitialized) {
  eng::Log::Info("[AdMediation] Initialising (SDK key {})", sdkKey_.empty() ? "missing" : "set");
  std::weak_ptr<State> weak = state_;
  AdSdkConfiguration configuration{countryCode_};
  eng::Scheduler::Current().AddTimer(eng::TimeKind::Realtime, initDelaySeconds_, [weak, configuration, onInitialized] {
    auto state = weak.lock();
    if (!state) return;
    state->initialized = true;
    if (onInitialized) onInitialized(configuration);
  });
}

}  // namespace sdk
