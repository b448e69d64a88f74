#pragma once
// The platform's Google account sign-in: a quiet sign-in with the account used last time, and an
// interactive one that lets the player choose an account.
#include <functional>
#include <string>

namespace sdk {

struct GoogleSignInConfiguration {
  std::string webClientId;
  bool requestEmail = true;
  bool requestIdToken = true;
  bool useGameSignIn = false;
};

struct GoogleSignInResult {
  enum class Status { Success, Failed, Canceled };
  Status status = Status::Failed;
  // The account's id token (a secret: never logged).
  std::string idToken;
  // For a failure: the sign-in status code and its message.
  std::string errorStatus;
  std::string errorMessage;
};

class IGoogleSignIn {
 public:
  using ResultHandler = std::function<void(const GoogleSignInResult&)>;

  virtual ~IGoogleSignIn() = default;
  // Signs in without asking the player; onResult is called once, on the main thread.
  virtual void SignInSilently(const GoogleSignInConfiguration& configuration, ResultHandler onResult) = 0;
  // Asks the player to choose an account; onResult is called once, on the main thread.
  virtual void SignIn(const GoogleSignInConfiguration& configuration, ResultHandler onResult) = 0;
};

}  // namespace sdk
