#pragma once
// A scriptable authentication service for tests: its current user is set by the test; every
// sign-in is recorded and answered by the test (a successful answer also becomes the current
// user).
#include "sdk/signin/IAuthService.h"

#include <vector>

namespace sdk {

class FakeAuthService : public IAuthService {
 public:
  struct Request {
    AuthCredential credential;
    ResultHandler onResult;
    bool answered = false;
  };

  std::optional<AuthUser> CurrentUser() const override { return currentUser; }
  void SignInWithCredential(const AuthCredential& credential, ResultHandler onResult) override;
  void SignOut() override;

  // Answers request i (std::out_of_range without it, std::logic_error when it was answered).
  void Answer(size_t i, const AuthResult& result);
  void Succeed(size_t i, const std::string& userId);

  std::optional<AuthUser> currentUser;
  std::vector<Request> requests;
  int signOutCount = 0;
};

}  // namespace sdk
