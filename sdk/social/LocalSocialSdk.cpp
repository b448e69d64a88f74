/*
 * Imitates a social SDK with scheduled callbacks: Init marks the shared state ready after the
 * delay, and a login reads that state to choose its answer.
 */
#include "sdk/social/LocalSocialSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/Crypto.h"

#include <stdexcept>

namespace sdk {

LocalSocialSdk::LocalSocialSdk(double initDelaySeconds) : initDelaySeconds_(initDelaySeconds) {
  // The negated test also refuses NaN, which a plain "less than 0" would let through.
  if (!(initDelaySeconds_ >= 0)) throw std::invalid_argument("social.init_delay_seconds must be 0 or more");
}

void LocalSocialSdk::Init(InitCallback onInitComplete, HideUnityCallback) {
  // An Init during or after an earlier one returns without calling its callback.
  if (state_->initialized || state_->initializing) return;
  state_->initializing = true;
  std::weak_ptr<State> weak = state_;
  eng::Scheduler::Current().AddTimer(eng::TimeKind::Realtime, initDelaySeconds_, [weak, onInitComplete] {
    auto state = weak.lock();
    // The SDK may be destroyed before the timer fires; then nothing is called.
    if (!state) return;
    state->initialized = true;
    state->initializing = false;
    if (onInitComplete) onInitComplete();
  });
}

void LocalSocialSdk::ActivateApp() { eng::Log::Info("[Social] App activated"); }

void LocalSocialSdk::LogInWithReadPermissions(const std::vector<std::string>&, LoginCallback onResult) {
  LoginResult result;
  // Decided at the call and not in the callback: a login made just before the delay ends still
  // answers not logged in.
  if (state_->initialized) result = LoginResult{true, "local-token-" + eng::Crypto::NewGuid().ToString('N')};
  eng::Scheduler::Current().AtNextFrame([onResult = std::move(onResult), result] {
    if (onResult) onResult(result);
  });
}

}  // namespace sdk
