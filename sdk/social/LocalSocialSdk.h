#pragma once
// The social network SDK for play: Init completes after the setting
// "social.init_delay_seconds" of real time, on the main thread; activations are logged. It never
// hides the game. A login of an initialised SDK logs the player in in the next frame with a new
// access token beginning "local-token-"; before that it answers not logged in.
#include "sdk/social/ISocialSdk.h"

#include <memory>

namespace sdk {

class LocalSocialSdk : public ISocialSdk {
 public:
  explicit LocalSocialSdk(double initDelaySeconds);
  bool IsInitialized() const override { return state_->initialized; }
  void Init(InitCallback onInitComplete, HideUnityCallback onHideUnity) override;
  void ActivateApp() override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback onResult) override;

 private:
  struct State {
    bool initialized = false;
    bool initializing = false;
  };
  double initDelaySeconds_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace sdk
