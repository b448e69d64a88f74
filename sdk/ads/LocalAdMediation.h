#pragma once
// The ad-mediation start for play: initialisation completes after the setting
// "ads.init_delay_seconds" of real time and reports the country code of "ads.country_code". The
// SDK key is kept in memory only.
#include "sdk/ads/IAdMediation.h"

#include <memory>
#include <string>

namespace sdk {

class LocalAdMediation : public IAdMediation {
 public:
  LocalAdMediation(double initDelaySeconds, std::string countryCode);
  void SetSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
  void InitializeSdk(InitializedCallback onInitialized) override;
  bool IsInitialized() const override { return state_->initialized; }

 private:
  struct State {
    bool initialized = false;
  };
  double initDelaySeconds_;
  std::string countryCode_;
  std::string sdkKey_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace sdk
