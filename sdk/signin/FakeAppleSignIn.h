#pragma once
// A scriptable Apple sign-in for tests: records every request; the test queues the answers, which
// Update delivers.
#include "sdk/signin/IAppleSignIn.h"

#include <deque>
#include <vector>

namespace sdk {

class FakeAppleSignIn : public IAppleSignIn {
 public:
  void GetCredentialState(const std::string& user, StateCallback onState) override;
  void QuickLogin(const std::string& hashedNonce, LoginCallback onResult) override;
  void LoginWithAppleId(const std::string& hashedNonce, LoginCallback onResult) override;
  void SetCredentialsRevokedCallback(RevokedCallback onRevoked) override { onRevoked_ = std::move(onRevoked); }
  void Update() override;

  // Queue the answer of the last request of its kind (delivered by the next Update).
  void AnswerState(AppleCredentialState state, std::optional<AppleError> error = std::nullopt);
  void AnswerLogin(const AppleLoginResult& result);
  void RaiseRevoked(const std::string& text);

  std::vector<std::string> stateRequests;  // users
  std::vector<std::string> quickLogins;    // hashed nonces
  std::vector<std::string> logins;         // hashed nonces

 private:
  StateCallback onState_;
  LoginCallback onLogin_;
  RevokedCallback onRevoked_;
  std::deque<std::function<void()>> pending_;
};

}  // namespace sdk
