#pragma once
// Apple sign-in (on Apple's platforms only): the credential state of a stored user, a quick login
// with the account used last time, an interactive login with the full name and e-mail, and a
// callback for credentials revoked meanwhile. Answers are delivered by Update, which the game
// calls every frame on the main thread.
#include <functional>
#include <optional>
#include <string>

namespace sdk {

enum class AppleCredentialState { Revoked, Authorized, NotFound, Transferred };

struct AppleError {
  int code = 0;
  std::string message;
};

// An Apple ID credential (its tokens are secrets: never logged).
struct AppleIdCredential {
  std::string user;
  std::string identityToken;
  std::string authorizationCode;
};

struct AppleLoginResult {
  // Set for a success with an Apple ID credential; none (with no error) for a credential of
  // another kind.
  std::optional<AppleIdCredential> credential;
  std::optional<AppleError> error;
};

class IAppleSignIn {
 public:
  using StateCallback = std::function<void(AppleCredentialState state, const std::optional<AppleError>& error)>;
  using LoginCallback = std::function<void(const AppleLoginResult&)>;
  using RevokedCallback = std::function<void(const std::string& text)>;

  virtual ~IAppleSignIn() = default;
  virtual void GetCredentialState(const std::string& user, StateCallback onState) = 0;
  virtual void QuickLogin(const std::string& hashedNonce, LoginCallback onResult) = 0;
  virtual void LoginWithAppleId(const std::string& hashedNonce, LoginCallback onResult) = 0;
  virtual void SetCredentialsRevokedCallback(RevokedCallback onRevoked) = 0;
  // Delivers the pending answers.
  virtual void Update() = 0;
};

}  // namespace sdk
