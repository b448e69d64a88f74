/*
 * Signs the player in with a platform account and passes that account's credential on to the
 * authentication service. Init does this quietly for the stored platform, Login on request; a new
 * platform credential goes through SignInFirebase to HandleSignInWithUser, which sets the running
 * engine's user and login state. Platform callbacks fill IsLogin, LoginPlatform and platformToken
 * at once, but queue the storing of names, ids and tokens. Update has to run every frame to carry
 * out that queue, or a restart would not know the account. Init comes first, because the Google
 * sign-ins copy the configuration it fills.
 */
#include "game/services/OvPlatformLoginProp.h"

#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Crypto.h"
#include "game/core/Const.h"
#include "game/core/LocalPreferences.h"
#include "sdk/credentials/Credentials.h"
#include "sdk/signin/SignIn.h"
#include "sdk/social/Social.h"

namespace {

// The sign-in state of one engine.
struct LoginSession {
  explicit LoginSession(eng::Engine&) {}
  std::optional<sdk::AuthUser> user;
  OvPlatformLoginProp::LoginState state = OvPlatformLoginProp::LoginState::None;
};

// Looked up through the running engine on each call, so a reference taken from here must not be
// kept beyond that engine.
LoginSession& Session() { return eng::Engine::Get().Service<LoginSession>(); }

}  // namespace

// The wrapper holds no data of its own. This const method hands out a writable reference into the
// session, which is how the constexpr object fUser can still be assigned and reset.
std::optional<sdk::AuthUser>& OvPlatformLoginProp::SignedInUser::Get() const { return Session().user; }

const OvPlatformLoginProp::SignedInUser& OvPlatformLoginProp::SignedInUser::operator=(
    std::optional<sdk::AuthUser> user) const {
  Get() = std::move(user);
  return *this;
}

// Same scheme as SignedInUser: the object named state is constant, while the value behind it
// changes in the session.
OvPlatformLoginProp::LoginState& OvPlatformLoginProp::CurrentLoginState::Get() const { return Session().state; }

const OvPlatformLoginProp::CurrentLoginState& OvPlatformLoginProp::CurrentLoginState::operator=(
    LoginState value) const {
  Get() = value;
  return *this;
}

namespace {

// The platform stored under its member name, exactly: a number ("1" is Google's value) or any
// other text names no platform.
std::optional<OvPlatformLoginProp::LoginPlatformType> PlatformOfName(const std::string& text) {
  // Compares the whole text including its case: "Google" finds its entry, "google" ends in none.
  for (const auto& entry : EnumTable<OvPlatformLoginProp::LoginPlatformType>::kEntries)
    if (entry.name == text) return entry.value;
  return std::nullopt;
}

}  // namespace

// The order matters: the configuration is filled before the switch because SignInGoogleSilently
// copies it, and the revocation callback is set before any Apple sign-in starts.
void OvPlatformLoginProp::Init() {
  // The Apple sign-in exists on Apple's platforms only (elsewhere a stored "Apple" platform signs in
  // nowhere). A stored "Facebook" logs in again when the social network's SDK is already
  // initialised.
  configuration.webClientId = eng::Environment::Get().GetSettings().GetString("signin.google_web_client_id");
  configuration.requestEmail = true;
  configuration.requestIdToken = true;

  eng::Preferences& preferences = LocalPreferences::Get();
  // The callback captures nothing, so it does not depend on this object's life. It removes the
  // user id but leaves LoginPlatformKey, so a next start with "Apple" stored finds no id and takes
  // the quick login.
  if (sdk::IAppleSignIn* apple = sdk::SignIn::CurrentApple())
    apple->SetCredentialsRevokedCallback([](const std::string& text) {
      eng::Log::Info("Received revoked callback " + text);
      LocalPreferences::Get().DeleteKey(AppleUserIdKey);
    });
  if (preferences.HasKey(LoginPlatformKey)) {
    const std::string stored = preferences.GetString(LoginPlatformKey, "None");
    eng::Log::Info("LoginPlatformKey : " + stored);
    // An unknown text gives none and skips the switch: no platform is tried, but the current user
    // is still read below.
    if (std::optional<LoginPlatformType> platform = PlatformOfName(stored)) {
      switch (*platform) {
        case LoginPlatformType::Google:
          SignInGoogleSilently();
          break;
        case LoginPlatformType::Apple:
          if (sdk::SignIn::CurrentApple())
            SignInAppleAtStart();
          else
            eng::Log::Info("[OvPlatformLoginProp] Apple sign-in is not available here");
          break;
        case LoginPlatformType::Facebook:
          if (sdk::Social::Current().IsInitialized())
            SignInSocial([](const std::optional<sdk::AuthUser>&) {});
          else
            eng::Log::Info("[OvPlatformLoginProp] The social network SDK is not initialised");
          break;
        case LoginPlatformType::None:
          break;
      }
    }
  }
  // Takes the user the authentication service already knows. A quiet sign-in that answers later
  // replaces this value through HandleSignInWithUser, and a refusal there clears it.
  fUser = sdk::SignIn::CurrentAuth().CurrentUser();
}

void OvPlatformLoginProp::SignInGoogleSilently() {
  // A copy, so that the settings of this call do not change the shared configuration.
  sdk::GoogleSignInConfiguration config = configuration;
  config.useGameSignIn = false;
  config.requestIdToken = true;
  // alive_ is destroyed with this object, which makes the weak pointer expire. The callback tests
  // it before touching any member, since the answer may come after the object is gone.
  std::weak_ptr<bool> alive = alive_;
  sdk::SignIn::CurrentGoogle().SignInSilently(config, [this, alive](const sdk::GoogleSignInResult& result) {
    if (alive.expired()) return;
    // A failed or canceled quiet sign-in leaves the platform fields and LoginPlatformKey as they
    // were, so the next start tries Google again.
    switch (result.status) {
      case sdk::GoogleSignInResult::Status::Failed:
        if (!result.errorStatus.empty())
          eng::Log::Error("Got Error: " + result.errorStatus + " " + result.errorMessage);
        else
          eng::Log::Error("Got Unexpected Exception?!?" + result.errorMessage);
        return;
      case sdk::GoogleSignInResult::Status::Canceled:
        eng::Log::Error("Canceled");
        return;
      case sdk::GoogleSignInResult::Status::Success:
        break;
    }
    const std::string token = result.idToken;
    SignInFirebase(LoginPlatformType::Google, [](const std::optional<sdk::AuthUser>&) {}, {token});
    LoginPlatform = LoginPlatformType::Google;
    platformToken = token;
    IsLogin = true;
    // The token is captured by value because the action runs after result has gone.
    // LoginPlatformKey needs no write here: Init takes this path when it already reads "Google".
    _actionQueue.push_back([token] { sdk::Credentials::Current().Set(GoogleTokenKey, token); });
  });
}

void OvPlatformLoginProp::Update() {
  // Updated before the queue is drained, so an action that an Apple callback queues during this
  // call still runs in the same frame.
  if (sdk::IAppleSignIn* apple = sdk::SignIn::CurrentApple()) apple->Update();
  while (!_actionQueue.empty()) {
    // The action is moved out and removed before it runs, so it may push further actions without
    // disturbing the queue. Those run in this same loop, and an action that throws is not run
    // again.
    std::function<void()> action = std::move(_actionQueue.front());
    _actionQueue.pop_front();
    if (action) action();
  }
}

// Builds the credential from args by position and checks the length before each read, so a shorter
// list leaves the remaining fields at their defaults.
void OvPlatformLoginProp::SignInFirebase(LoginPlatformType loginType, UserCallback callback,
                                         std::vector<std::string> args) {
  sdk::AuthCredential credential;
  switch (loginType) {
    case LoginPlatformType::Google:
      credential.provider = sdk::AuthCredential::Provider::Google;
      break;
    case LoginPlatformType::Apple:
      credential.provider = sdk::AuthCredential::Provider::Apple;
      if (args.size() > 1) credential.rawNonce = args[1];
      if (args.size() > 2) credential.authorizationCode = args[2];
      break;
    case LoginPlatformType::Facebook:
      credential.provider = sdk::AuthCredential::Provider::Facebook;
      break;
    case LoginPlatformType::None:
      eng::Log::Warning("[OvPlatformLoginProp] No credential for the platform None");
      // Answers through the usual handler, so that even without a request fUser is cleared, the
      // callback runs and state returns to None.
      HandleSignInWithUser(sdk::AuthResult{}, callback);
      return;
  }
  if (!args.empty()) credential.token = args[0];
  // The answer handler is static and captures just the callback, so it needs no alive check. It
  // does need a running engine, because it writes fUser and state.
  sdk::SignIn::CurrentAuth().SignInWithCredential(
      credential,
      [callback = std::move(callback)](const sdk::AuthResult& result) { HandleSignInWithUser(result, callback); });
}

void OvPlatformLoginProp::HandleSignInWithUser(const sdk::AuthResult& result, const UserCallback& callback) {
  // Cleared before the result is looked at, so a canceled or failed attempt does not leave the
  // previous user in place.
  fUser.reset();
  if (result.status == sdk::AuthResult::Status::Canceled) {
    eng::Log::Info("[OvPlatformLoginProp] Sign-in was canceled");
    if (callback) callback(std::nullopt);
  } else if (result.status == sdk::AuthResult::Status::Failed) {
    eng::Log::Info("[OvPlatformLoginProp] Sign-in failed: " + result.error);
    if (callback) callback(std::nullopt);
  } else {
    fUser = result.user;
    // fUser is set before the callback, which can therefore read it; state is still unchanged at
    // this point and becomes None after the callback returns.
    if (callback) callback(fUser.Get());
  }
  state = LoginState::None;
}

// Sets state to Login and relies on each way out to set it back: refuse, the failure branches of
// the platform callbacks, or HandleSignInWithUser after the authentication service has answered.
void OvPlatformLoginProp::Login(LoginPlatformType loginType, UserCallback callback) {
  state = LoginState::Login;
  // Holds its own copy of the callback, so moving the original into LoginApple or SignInSocial
  // does not affect it.
  auto refuse = [callback](const char* why) {
    eng::Log::Warning(std::string("[OvPlatformLoginProp] ") + why);
    state = LoginState::None;
    if (callback) callback(std::nullopt);
  };
  switch (loginType) {
    case LoginPlatformType::Apple:
      if (!sdk::SignIn::CurrentApple()) {
        refuse("Apple sign-in is not available here");
        return;
      }
      LoginApple(std::move(callback));
      return;
    case LoginPlatformType::Facebook:
      if (!sdk::Social::Current().IsInitialized()) {
        refuse("The social network SDK is not initialised");
        return;
      }
      SignInSocial(std::move(callback));
      return;
    case LoginPlatformType::None:
      refuse("No platform to sign in with");
      return;
    case LoginPlatformType::Google:
      break;
  }
  sdk::GoogleSignInConfiguration config = configuration;
  config.useGameSignIn = false;
  config.requestIdToken = true;
  std::weak_ptr<bool> alive = alive_;
  sdk::SignIn::CurrentGoogle().SignIn(config, [this, alive, callback](const sdk::GoogleSignInResult& result) {
    if (alive.expired()) return;
    // A canceled or failed attempt does not touch IsLogin, LoginPlatform or platformToken, so an
    // account signed in earlier stays in place.
    if (result.status != sdk::GoogleSignInResult::Status::Success) {
      eng::Log::Info(result.status == sdk::GoogleSignInResult::Status::Canceled
                         ? "[OvPlatformLoginProp] Google sign-in was canceled"
                         : "[OvPlatformLoginProp] Google sign-in failed: " + result.errorStatus);
      state = LoginState::None;
      if (callback) callback(std::nullopt);
      return;
    }
    const std::string token = result.idToken;
    LoginPlatform = LoginPlatformType::Google;
    // Speaks of the platform account alone. If the authentication service then refuses the
    // credential, IsLogin stays true while fUser is empty.
    IsLogin = true;
    SignInFirebase(LoginPlatformType::Google, callback, {token});
    platformToken = token;
    // Token and platform name are stored in one action: the name makes the next Init choose
    // Google, and the token is what GetToken looks up.
    _actionQueue.push_back([token] {
      sdk::Credentials::Current().Set(GoogleTokenKey, token);
      LocalPreferences::Get().SetString(LoginPlatformKey, EnumToString(LoginPlatformType::Google));
    });
  });
}

// Clears the stored values as well as the fields, since a remaining LoginPlatformKey would make
// the next Init sign in again.
void OvPlatformLoginProp::Logout() {
  sdk::SignIn::CurrentAuth().SignOut();
  eng::Preferences& preferences = LocalPreferences::Get();
  preferences.DeleteKey(LoginPlatformKey);
  preferences.DeleteKey(AppleUserIdKey);
  sdk::ICredentialStore& credentials = sdk::Credentials::Current();
  // Both tokens go, whichever platform is current: a login does not delete the other platform's
  // token, so a player who used Google and then Apple has two stored.
  credentials.Delete(GoogleTokenKey);
  credentials.Delete(AppleTokenKey);
  platformToken.clear();
  fUser.reset();
  IsLogin = false;
  LoginPlatform = LoginPlatformType::None;
  state = LoginState::None;
}

std::string OvPlatformLoginProp::GetToken() {
  if (!IsLogin) {
    eng::Log::Info("is not login");
    return {};
  }
  eng::Log::Info("login platform : " + EnumToString(LoginPlatform));
  // Only Apple and Google tokens are kept in the credential store. For Facebook the key is null
  // and the result is empty, although platformToken holds the access token.
  const char* key = LoginPlatform == LoginPlatformType::Apple    ? AppleTokenKey
                    : LoginPlatform == LoginPlatformType::Google ? GoogleTokenKey
                                                                 : nullptr;
  if (!key) return {};
  // The stored token wins. platformToken covers the case that none is stored yet, such as a first
  // sign-in whose queued write waits for the next Update.
  if (std::optional<std::string> stored = sdk::Credentials::Current().Get(key)) return *stored;
  eng::Log::Info(LoginPlatform == LoginPlatformType::Apple ? "apple token is null" : "google token is null");
  return platformToken;
}

// Apple receives this digest and the authentication service the raw nonce, so the service can hash
// the raw text itself and compare it with the nonce inside the identity token.
std::string OvPlatformLoginProp::GenerateSHA256NonceFromRawNonce(const std::string& rawNonce) {
  return eng::Crypto::Sha256Hex(eng::AsBytes(rawNonce));
}

// Used by Login and, with an empty callback, by Init. The SDK must be initialised already; both
// callers test that first.
void OvPlatformLoginProp::SignInSocial(UserCallback callback) {
  std::weak_ptr<bool> alive = alive_;
  sdk::Social::Current().LogInWithReadPermissions(
      {"public_profile", "email"}, [this, alive, callback](const sdk::ISocialSdk::LoginResult& result) {
        if (alive.expired()) return;
        if (!result.isLoggedIn) {
          eng::Log::Warning("[OvPlatformLoginProp] The social network login did not log the player in");
          state = LoginState::None;
          if (callback) callback(std::nullopt);
          return;
        }
        const std::string token = result.accessToken;
        LoginPlatform = LoginPlatformType::Facebook;
        IsLogin = true;
        platformToken = token;
        SignInFirebase(LoginPlatformType::Facebook, callback, {token});
        // Stores the platform name but no token, so the next start has to go through the social
        // login again to get one.
        _actionQueue.push_back([] {
          LocalPreferences::Get().SetString(LoginPlatformKey, EnumToString(LoginPlatformType::Facebook));
        });
      });
}

namespace {
// Joins number and message for the log: code 7 with the message "timeout" gives "7 timeout".
std::string AppleErrorText(const sdk::AppleError& error) { return std::to_string(error.code) + " " + error.message; }
}  // namespace

// Needs an Apple sign-in on this platform, which Init tests before the call. With a stored user id
// it just asks whether that account is still authorized; without one it tries a quick login that
// yields a new credential.
void OvPlatformLoginProp::SignInAppleAtStart() {
  sdk::IAppleSignIn& apple = *sdk::SignIn::CurrentApple();
  std::weak_ptr<bool> alive = alive_;
  eng::Preferences& preferences = LocalPreferences::Get();
  if (preferences.HasKey(AppleUserIdKey)) {
    apple.GetCredentialState(preferences.GetString(AppleUserIdKey),
                             [this, alive](sdk::AppleCredentialState credentialState,
                                           const std::optional<sdk::AppleError>& error) {
                               if (alive.expired()) return;
                               if (error) {
                                 eng::Log::Warning("Error while trying to get credential state " +
                                                   AppleErrorText(*error));
                                 return;
                               }
                               switch (credentialState) {
                                 // Apple no longer vouches for this user. Dropping the id sends
                                 // the next start to the quick login instead of asking about the
                                 // same id again.
                                 case sdk::AppleCredentialState::Revoked:
                                 case sdk::AppleCredentialState::NotFound:
                                   LocalPreferences::Get().DeleteKey(AppleUserIdKey);
                                   break;
                                 // This answer carries no identity token, so there is no
                                 // SignInFirebase call: fUser remains what Init read, and GetToken
                                 // relies on the stored Apple token.
                                 case sdk::AppleCredentialState::Authorized:
                                   IsLogin = true;
                                   LoginPlatform = LoginPlatformType::Apple;
                                   break;
                                 // Changes nothing: the id is kept and IsLogin is not set.
                                 case sdk::AppleCredentialState::Transferred:
                                   break;
                               }
                             });
    return;
  }
  // Made anew for each attempt and captured by the callback, because SignInFirebase later needs
  // the raw text that belongs to the digest sent to Apple.
  const std::string rawNonce = Const::GenerateRandomString(32, true);
  apple.QuickLogin(GenerateSHA256NonceFromRawNonce(rawNonce), [this, alive,
                                                               rawNonce](const sdk::AppleLoginResult& result) {
    if (alive.expired()) return;
    if (result.error) {
      eng::Log::Warning("Quick Login Failed " + AppleErrorText(*result.error));
      return;
    }
    if (!result.credential) return;
    // Copied out of result because the queued action below uses it after the callback has
    // returned.
    const sdk::AppleIdCredential credential = *result.credential;
    platformToken = credential.identityToken;
    LoginPlatform = LoginPlatformType::Apple;
    IsLogin = true;
    // With the user id stored, the next start checks the credential state instead of trying the
    // quick login.
    _actionQueue.push_back([credential] {
      LocalPreferences::Get().SetString(AppleUserIdKey, credential.user);
      sdk::Credentials::Current().Set(AppleTokenKey, credential.identityToken);
    });
    SignInFirebase(LoginPlatformType::Apple, [](const std::optional<sdk::AuthUser>&) {},
                   {credential.identityToken, rawNonce, credential.authorizationCode});
  });
}

// The interactive Apple login. It needs CurrentApple to be present, which Login has tested before
// calling.
void OvPlatformLoginProp::LoginApple(UserCallback callback) {
  const std::string rawNonce = Const::GenerateRandomString(32, true);
  std::weak_ptr<bool> alive = alive_;
  sdk::SignIn::CurrentApple()->LoginWithAppleId(
      GenerateSHA256NonceFromRawNonce(rawNonce), [this, alive, rawNonce, callback](const sdk::AppleLoginResult& result) {
        if (alive.expired()) return;
        // Tests the credential rather than the error, so an answer with neither still resets state
        // and reaches the callback.
        if (!result.credential) {
          if (result.error) eng::Log::Warning("Sign in with Apple failed " + AppleErrorText(*result.error));
          state = LoginState::None;
          if (callback) callback(std::nullopt);
          return;
        }
        const sdk::AppleIdCredential credential = *result.credential;
        // The order is the one SignInFirebase reads: token, raw nonce, authorization code.
        SignInFirebase(LoginPlatformType::Apple, callback,
                       {credential.identityToken, rawNonce, credential.authorizationCode});
        platformToken = credential.identityToken;
        LoginPlatform = LoginPlatformType::Apple;
        IsLogin = true;
        // The platform name leads the next Init to Apple, the user id to the credential check
        // there, and the token serves GetToken.
        _actionQueue.push_back([credential] {
          LocalPreferences::Get().SetString(AppleUserIdKey, credential.user);
          LocalPreferences::Get().SetString(LoginPlatformKey, EnumToString(LoginPlatformType::Apple));
          sdk::Credentials::Current().Set(AppleTokenKey, credential.identityToken);
        });
      });
}
