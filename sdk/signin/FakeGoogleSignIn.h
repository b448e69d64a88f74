#pragma once
// A scriptable Google sign-in for tests: records every quiet and interactive sign-in; the test
// answers each one.
// With failWith set, a sign-in throws std::runtime_error with that text instead.
#include "sdk/signin/IGoogleSignIn.h"

#include <optional>
#include <string>
#include <vector>

namespace sdk {

class FakeGoogleSignIn : public IGoogleSignIn {
 public:
  struct Request {
    GoogleSignInConfiguration configuration;
    ResultHandler onResult;
    bool answered = false;
    bool interactive = false;
  };

  void SignInSilently(const GoogleSignInConfiguration& configuration, ResultHandler onResult) override;
  void SignIn(const GoogleSignInConfiguration& configuration, ResultHandler onResult) override;

  // Answers request i (std::out_of_range without it, std::logic_error when it was answered).
  void Answer(size_t i, const GoogleSignInResult& result);
  void Succeed(size_t i, const std::string& idToken);

  std::vector<Request> requests;
  std::optional<std::string> failWith;
};

}  // namespace sdk
