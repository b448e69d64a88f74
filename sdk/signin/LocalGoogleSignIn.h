#pragma once
// The Google sign-in for play: every quiet sign-in ends in the next frame with the outcome of the
// setting "signin.google_result" ("success", "failed" or "canceled"); an interactive one (the
// player chose the account) always succeeds. A success carries a new random id token beginning
// "local-token-".
#include "sdk/signin/IGoogleSignIn.h"

#include <string_view>

namespace sdk {

class LocalGoogleSignIn : public IGoogleSignIn {
 public:
  using Outcome = GoogleSignInResult::Status;

  explicit LocalGoogleSignIn(Outcome outcome) : outcome_(outcome) {}

  // std::invalid_argument naming the text when it is none of the three outcomes.
  static Outcome ParseOutcome(std::string_view text);

  void SignInSilently(const GoogleSignInConfiguration& configuration, ResultHandler onResult) override;
  void SignIn(const GoogleSignInConfiguration& configuration, ResultHandler onResult) override;

 private:
  Outcome outcome_;
};

}  // namespace sdk
