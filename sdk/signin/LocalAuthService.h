#pragma once
// The authentication service for play: any credential with a token signs in, in the next frame,
// as the user "local-<provider>"; the signed-in user lives in memory for the process.
#include "sdk/signin/IAuthService.h"

#include <memory>

namespace sdk {

class LocalAuthService : public IAuthService {
 public:
  std::optional<AuthUser> CurrentUser() const override { return state_->user; }
  void SignInWithCredential(const AuthCredential& credential, ResultHandler onResult) override;
  void SignOut() override { state_->user.reset(); }

 private:
  struct State {
    std::optional<AuthUser> user;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace sdk
