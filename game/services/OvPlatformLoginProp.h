#pragma once
// The platform sign-in facade: signs the player in again, without asking, with the platform used
// last time (the local preference "LoginPlatform"), and then into the cloud backend's
// authentication with that account's credential. Owned by the game root for the life of the
// process (GameRoot::PLP). Tokens go only to the secure credential storage, never to a log or
// the preferences. Main thread only.
#include "game/core/EnumTable.h"
#include "sdk/signin/IAuthService.h"
#include "sdk/signin/IGoogleSignIn.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class OvPlatformLoginProp {
 public:
  enum class LoginPlatformType { None = 0, Google = 1, Facebook = 2, Apple = 3 };
  enum class LoginState { None = 0, Login = 1 };
  using UserCallback = std::function<void(const std::optional<sdk::AuthUser>&)>;

  static constexpr const char* AppleUserIdKey = "AppleUserId";
  static constexpr const char* LoginPlatformKey = "LoginPlatform";
  static constexpr const char* GoogleTokenKey = "GoogleTokenKey";
  static constexpr const char* AppleTokenKey = "AppleTokenKey";

  // The running engine's sign-in state (kept per engine, so a new engine starts signed out);
  // the statics below read and write it: `if (fUser)`, `fUser->userId`, `fUser = user`,
  // `fUser.reset()`, `state = LoginState::None`. std::logic_error when no engine runs.
  class SignedInUser {
   public:
    std::optional<sdk::AuthUser>& Get() const;
    operator const std::optional<sdk::AuthUser>&() const { return Get(); }
    explicit operator bool() const { return Get().has_value(); }
    const sdk::AuthUser* operator->() const { return &Get().value(); }
    const sdk::AuthUser& operator*() const { return Get().value(); }
    const SignedInUser& operator=(std::optional<sdk::AuthUser> user) const;
    void reset() const { Get().reset(); }
  };
  class CurrentLoginState {
   public:
    LoginState& Get() const;
    operator LoginState() const { return Get(); }
    const CurrentLoginState& operator=(LoginState value) const;
  };

  // The authentication service's signed-in user, or none.
  static constexpr SignedInUser fUser{};
  static constexpr CurrentLoginState state{};

  OvPlatformLoginProp() = default;
  OvPlatformLoginProp(const OvPlatformLoginProp&) = delete;
  OvPlatformLoginProp& operator=(const OvPlatformLoginProp&) = delete;

  // A platform account is signed in, and which.
  bool IsLogin = false;
  LoginPlatformType LoginPlatform = LoginPlatformType::None;

  // Prepares the sign-in, signs in quietly with the stored platform and takes the
  // authentication service's current user.
  void Init();
  // Interactive sign-in with one platform, then into the authentication service. The callback is
  // answered exactly once: the signed-in user, or none when the platform or the authentication
  // service refused (also for None, an uninitialised social network SDK, and Apple where the
  // platform has no Apple sign-in). `state` is Login until then and None afterwards. A Google success stores
  // the token and "LoginPlatform" = "Google" within one frame, a social one "LoginPlatform" =
  // "Facebook".
  void Login(LoginPlatformType loginType, UserCallback callback);
  // Forgets the account: signs out of the authentication service, deletes "LoginPlatform",
  // "AppleUserId" and both stored tokens, and clears the platform fields, so that the next start
  // signs in nowhere.
  void Logout();
  // The stored token of the signed-in platform (the one in memory when none is stored); empty when
  // not signed in or for another platform.
  std::string GetToken();
  // The SHA-256 digest of the raw nonce's UTF-8 bytes as 64 lower-case hex digits.
  static std::string GenerateSHA256NonceFromRawNonce(const std::string& rawNonce);
  // Every frame: runs the queued main-thread actions, oldest first.
  void Update();
  // Signs into the authentication service with a platform credential: args[0] is the platform
  // token (for Apple also args[1] the raw nonce and args[2] the authorization code).
  void SignInFirebase(LoginPlatformType loginType, UserCallback callback, std::vector<std::string> args);
  // The authentication service's answer: fUser, then the callback with the user (none on a
  // failure, and for a success that carries no user).
  static void HandleSignInWithUser(const sdk::AuthResult& result, const UserCallback& callback);

 private:
  void SignInGoogleSilently();
  // The social network's login (read permissions "public_profile" and "email"), then the
  // authentication service with its access token; a success stores "LoginPlatform" = "Facebook".
  void SignInSocial(UserCallback callback);
  // Apple at start: the stored user's credential state, else a quick login.
  void SignInAppleAtStart();
  void LoginApple(UserCallback callback);

  sdk::GoogleSignInConfiguration configuration;
  // The id token of the last platform sign-in (memory only).
  std::string platformToken;
  std::deque<std::function<void()>> _actionQueue;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <>
struct EnumTable<OvPlatformLoginProp::LoginPlatformType> {
  static constexpr std::string_view kTypeName = "LoginPlatformType";
  static constexpr std::array<EnumEntry<OvPlatformLoginProp::LoginPlatformType>, 4> kEntries{{
      {OvPlatformLoginProp::LoginPlatformType::None, "None"},
      {OvPlatformLoginProp::LoginPlatformType::Google, "Google"},
      {OvPlatformLoginProp::LoginPlatformType::Facebook, "Facebook"},
      {OvPlatformLoginProp::LoginPlatformType::Apple, "Apple"},
  }};
};
