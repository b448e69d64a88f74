#include "sdk/signin/LocalAuthService.h"

#include "engine/core/Scheduler.h"

namespace sdk {
namespace {

const char* ProviderName(AuthCredential::Provider provider) {
  switch (provider) {
    case AuthCredential::Provider::Google:
      return "google";
    case AuthCredential::Provider::Apple:
      return "apple";
    case AuthCredential::Provider::Facebook:
      return "facebook";
  }
  return "unknown";
}

}  // namespace

void LocalAuthService::SignInWithCredential(const AuthCredential& credential, ResultHandler onResult) {
  AuthResult result;
  if (credential.token.empty()) {
    result.status = AuthResult::Status::Failed;
    result.error = "the credential has no token";
  } else {
    result.status = AuthResult::Status::Success;
    result.user = AuthUser{std::string("local-") + ProviderName(credential.provider)};
  }
  std::weak_ptr<State> weak = state_;
  eng::Scheduler::Current().AtNextFrame([weak, onResult = std::move(onResult), result] {
    if (auto state = weak.lock())
      if (result.user) state->user = result.user;
    if (onResult) onResult(result);
  });
}

}  // namespace sdk
