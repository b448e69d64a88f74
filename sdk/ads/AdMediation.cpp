#include "sdk/ads/AdMediation.h"

#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "sdk/ads/LocalAdMediation.h"

namespace sdk {

IAdMediation& AdMediation::Current() { return eng::Engine::Get().Service<AdMediation>().Get(); }

IAdMediation& AdMediation::Get() {
  if (!current_) {
    const auto& settings = eng::Environment::Get().GetSettings();
    current_ = std::make_shared<LocalAdMediation>(settings.GetDouble("ads.init_delay_seconds"),
                                                  settings.GetString("ads.country_code"));
  }
  return *current_;
}

}  // namespace sdk
