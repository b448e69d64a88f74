#pragma once
// The cloud backend's authentication: its signed-in user (kept between starts) and sign-in with a
// platform account's credential.
#include <functional>
#include <optional>
#include <string>

namespace sdk {

struct AuthUser {
  std::string userId;
};

struct AuthCredential {
  enum class Provider { Google, Apple, Facebook };
  Provider provider = Provider::Google;
  // The platform's id token (Google, Apple) or access token (Facebook); a secret.
  std::string token;
  // Apple only.
  std::string rawNonce;
  std::string authorizationCode;
};

struct AuthResult {
  enum class Status { Success, Failed, Canceled };
  Status status = Status::Failed;
  std::optional<AuthUser> user;
  std::string error;
};

class IAuthService {
 public:
  using ResultHandler = std::function<void(const AuthResult&)>;

  virtual ~IAuthService() = default;
  virtual std::optional<AuthUser> CurrentUser() const = 0;
  // onResult is called once, on the main thread.
  virtual void SignInWithCredential(const AuthCredential& credential, ResultHandler onResult) = 0;
  virtual void SignOut() = 0;
};

}  // namespace sdk
