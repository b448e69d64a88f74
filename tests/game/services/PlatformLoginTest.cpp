/*
 * Exercises sign-in through Google, Apple and a social SDK, with a fake behind each so that a test
 * decides when and how an answer arrives. A login passes through stages: the platform's answer
 * yields a token, the token goes to the authentication service as a credential, and that service's
 * answer ends the login through the callback. Writing the token and the platform name to storage
 * is a separate step that waits for Update. The login state and the cloud user are static, so the
 * instances a test creates share them.
 */
#include "game/core/LocalPreferences.h"
#include "game/services/OvPlatformLoginProp.h"
#include "sdk/credentials/Credentials.h"
#include "sdk/signin/FakeAppleSignIn.h"
#include "sdk/signin/FakeAuthService.h"
#include "sdk/signin/FakeGoogleSignIn.h"
#include "sdk/signin/SignIn.h"
#include "sdk/social/FakeSocialSdk.h"
#include "sdk/social/Social.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Platform = OvPlatformLoginProp::LoginPlatformType;
using State = OvPlatformLoginProp::LoginState;

// No Apple sign-in is installed here, so an Apple login is refused unless the test adds one.
class PlatformLoginTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    Engine().Service<sdk::SignIn>().UseGoogle(google);
    Engine().Service<sdk::SignIn>().UseAuth(auth);
    Engine().Service<sdk::Social>().Use(social);
  }
  // Signs in with the platform; the callback's answers land in `answers` ("none" or the user id).
  void Login(Platform platform) {
    login.Login(platform,
                [this](const std::optional<sdk::AuthUser>& user) { answers.push_back(user ? user->userId : "none"); });
  }

  std::shared_ptr<sdk::FakeGoogleSignIn> google = std::make_shared<sdk::FakeGoogleSignIn>();
  std::shared_ptr<sdk::FakeAuthService> auth = std::make_shared<sdk::FakeAuthService>();
  std::shared_ptr<sdk::FakeSocialSdk> social = std::make_shared<sdk::FakeSocialSdk>();
  OvPlatformLoginProp login;
  // Gets one entry for each callback call, so its length also shows an answer that came twice or
  // not at all.
  std::vector<std::string> answers;
};

TEST_F(PlatformLoginTest, AGoogleLoginSignsInStoresWithinAFrameAndAnswersOnce) {
  login.Init();
  Login(Platform::Google);
  // The state stays at Login while the request is open and returns to None once the callback has
  // been answered.
  EXPECT_EQ(static_cast<State>(OvPlatformLoginProp::state), State::Login);
  ASSERT_EQ(google->requests.size(), 1u);
  EXPECT_TRUE(google->requests[0].interactive);
  google->Succeed(0, "local-token-secret");
  EXPECT_TRUE(login.IsLogin);
  EXPECT_EQ(login.LoginPlatform, Platform::Google);
  // Before the per-frame step the token is only in memory.
  EXPECT_EQ(login.GetToken(), "local-token-secret");
  login.Update();
  EXPECT_EQ(sdk::Credentials::Current().Get(OvPlatformLoginProp::GoogleTokenKey),
            std::optional<std::string>("local-token-secret"));
  EXPECT_EQ(LocalPreferences::Get().GetString(OvPlatformLoginProp::LoginPlatformKey), "Google");
  ASSERT_EQ(auth->requests.size(), 1u);
  auth->Succeed(0, "user-42");
  EXPECT_EQ(answers, std::vector<std::string>{"user-42"});
  EXPECT_EQ(static_cast<State>(OvPlatformLoginProp::state), State::None);
  // Neither the token nor the user id may appear in a log line, whichever stage wrote it.
  for (const auto& line : logs.lines) {
    EXPECT_EQ(line.text.find("local-token-secret"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("user-42"), std::string::npos) << line.text;
  }
}

TEST_F(PlatformLoginTest, EveryRefusedLoginAnswersNoneOnce) {
  login.Init();
  // The first three are refused before a request goes out: no platform, a social SDK that is not
  // initialised, and no Apple sign-in.
  Login(Platform::None);
  Login(Platform::Facebook);
  Login(Platform::Apple);
  Login(Platform::Google);
  sdk::GoogleSignInResult canceled;
  canceled.status = sdk::GoogleSignInResult::Status::Canceled;
  google->Answer(0, canceled);
  Login(Platform::Google);
  // The cancelled request keeps index 0 in the fake, so this one is 1. It is the first to get as
  // far as the authentication service, whose index therefore starts at 0.
  google->Succeed(1, "t");
  sdk::AuthResult refused;
  refused.error = "invalid credential";
  auth->Answer(0, refused);
  // Three early refusals, one cancellation and one refused credential make five answers, with no
  // callback lost or repeated.
  EXPECT_EQ(answers, std::vector<std::string>(5, "none"));
  EXPECT_EQ(static_cast<State>(OvPlatformLoginProp::state), State::None);
}

TEST_F(PlatformLoginTest, LogoutForgetsTheAccountSoTheNextStartSignsInNowhere) {
  login.Init();
  Login(Platform::Google);
  google->Succeed(0, "tok");
  login.Update();
  auth->Succeed(0, "u");
  // The Apple entries are planted by hand during a Google login, because Logout has to clear both
  // platforms' data and not just that of the one signed in.
  LocalPreferences::Get().SetString(OvPlatformLoginProp::AppleUserIdKey, "apple-user");
  sdk::Credentials::Current().Set(OvPlatformLoginProp::AppleTokenKey, "apple-token");

  login.Logout();
  EXPECT_EQ(auth->signOutCount, 1);
  EXPECT_FALSE(OvPlatformLoginProp::fUser);
  EXPECT_FALSE(login.IsLogin);
  EXPECT_EQ(login.LoginPlatform, Platform::None);
  EXPECT_EQ(login.GetToken(), "");
  EXPECT_FALSE(LocalPreferences::Get().HasKey(OvPlatformLoginProp::LoginPlatformKey));
  EXPECT_FALSE(LocalPreferences::Get().HasKey(OvPlatformLoginProp::AppleUserIdKey));
  EXPECT_FALSE(sdk::Credentials::Current().Get(OvPlatformLoginProp::GoogleTokenKey));
  EXPECT_FALSE(sdk::Credentials::Current().Get(OvPlatformLoginProp::AppleTokenKey));

  // A fresh instance plays the next start. The one request counted below is the login at the top
  // of this test.
  OvPlatformLoginProp next;
  next.Init();
  EXPECT_EQ(google->requests.size(), 1u);  // no quiet sign-in
}

TEST_F(PlatformLoginTest, ASocialLoginSignsInAsGoogleDoes) {
  login.Init();
  Login(Platform::Facebook);  // the SDK is not initialised yet: none at once
  EXPECT_EQ(answers, std::vector<std::string>{"none"});
  social->CompleteInit();
  Login(Platform::Facebook);
  ASSERT_EQ(social->logins.size(), 1u);
  EXPECT_EQ(social->logins[0], (std::vector<std::string>{"public_profile", "email"}));
  social->AnswerLogin("");  // not logged in
  // The empty token answers none a second time and never becomes a credential, which is why the
  // authentication service later shows a single request.
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_FALSE(login.IsLogin);

  Login(Platform::Facebook);
  social->AnswerLogin("local-token-access");
  EXPECT_TRUE(login.IsLogin);
  EXPECT_EQ(login.LoginPlatform, Platform::Facebook);
  ASSERT_EQ(auth->requests.size(), 1u);
  EXPECT_EQ(auth->requests[0].credential.provider, sdk::AuthCredential::Provider::Facebook);
  EXPECT_EQ(auth->requests[0].credential.token, "local-token-access");
  auth->Succeed(0, "fb-user");
  login.Update();
  EXPECT_EQ(LocalPreferences::Get().GetString(OvPlatformLoginProp::LoginPlatformKey), "Facebook");
  EXPECT_EQ(answers, (std::vector<std::string>{"none", "none", "fb-user"}));
  EXPECT_EQ(static_cast<State>(OvPlatformLoginProp::state), State::None);

  // The next start logs in again with the stored platform once the SDK is initialised.
  OvPlatformLoginProp next;
  next.Init();
  // Two logins were made above and Init makes the third; it can ask at once because the SDK is
  // already initialised.
  EXPECT_EQ(social->logins.size(), 3u);
}

// On an Apple platform (the test installs the Apple sign-in): the start by stored preferences.
TEST_F(PlatformLoginTest, TheAppleStartByStoredPreferences) {
  auto apple = std::make_shared<sdk::FakeAppleSignIn>();
  Engine().Service<sdk::SignIn>().UseApple(apple);
  eng::Preferences& preferences = LocalPreferences::Get();
  preferences.SetString(OvPlatformLoginProp::LoginPlatformKey, "Apple");
  // One stored-credential answer, with what the start must make of it. The loop dereferences state
  // unchecked, so each row has to hold a value.
  struct Case {
    const char* name;
    std::optional<sdk::AppleCredentialState> state;
    bool signedIn;
    bool userIdKept;
  };
  for (const Case& c : std::vector<Case>{{"authorised", sdk::AppleCredentialState::Authorized, true, true},
                                         {"revoked", sdk::AppleCredentialState::Revoked, false, false},
                                         {"not found", sdk::AppleCredentialState::NotFound, false, false}}) {
    SCOPED_TRACE(c.name);
    // Stored anew in each round, since the revoked and not-found answers delete it and Init asks
    // for the credential state of a stored user.
    preferences.SetString(OvPlatformLoginProp::AppleUserIdKey, "apple-user");
    OvPlatformLoginProp start;
    start.Init();
    ASSERT_FALSE(apple->stateRequests.empty());
    EXPECT_EQ(apple->stateRequests.back(), "apple-user");
    apple->AnswerState(*c.state);
    start.Update();
    EXPECT_EQ(start.IsLogin, c.signedIn);
    EXPECT_EQ(preferences.HasKey(OvPlatformLoginProp::AppleUserIdKey), c.userIdKept);
  }
  EXPECT_TRUE(auth->requests.empty());  // an authorised credential needs no new sign-in

  // No user stored: a quick login with a hashed nonce, then the authentication service.
  OvPlatformLoginProp start;
  // The not-found round has just removed the user id, so this Init takes the quick login instead
  // of asking for a credential state.
  start.Init();
  ASSERT_EQ(apple->quickLogins.size(), 1u);
  // A SHA-256 digest is 32 bytes, which gives 64 hex digits.
  EXPECT_EQ(apple->quickLogins[0].size(), 64u);
  apple->AnswerLogin({sdk::AppleIdCredential{"apple-user-2", "apple-id-token", "auth-code"}, std::nullopt});
  // The first Update completes the sign-in and sends the credential; the stored token is checked
  // after a second one.
  start.Update();
  EXPECT_TRUE(start.IsLogin);
  EXPECT_EQ(start.LoginPlatform, Platform::Apple);
  ASSERT_EQ(auth->requests.size(), 1u);
  EXPECT_EQ(auth->requests[0].credential.provider, sdk::AuthCredential::Provider::Apple);
  EXPECT_EQ(auth->requests[0].credential.rawNonce.size(), 32u);
  // Apple is given only the hash, while the authentication service gets the raw nonce. Hashing the
  // raw value must give exactly what Apple saw, otherwise the service could not match the token to
  // this login.
  EXPECT_EQ(OvPlatformLoginProp::GenerateSHA256NonceFromRawNonce(auth->requests[0].credential.rawNonce),
            apple->quickLogins[0]);
  start.Update();
  EXPECT_EQ(sdk::Credentials::Current().Get(OvPlatformLoginProp::AppleTokenKey),
            std::optional<std::string>("apple-id-token"));
  EXPECT_EQ(start.GetToken(), "apple-id-token");

  // An interactive login: an error answers none; a success signs in and stores the platform.
  Login(Platform::Apple);
  apple->AnswerLogin({std::nullopt, sdk::AppleError{1001, "canceled"}});
  login.Update();
  Login(Platform::Apple);
  apple->AnswerLogin({sdk::AppleIdCredential{"apple-user-3", "tok-3", "code-3"}, std::nullopt});
  login.Update();
  login.Update();
  // Index 0 is still the quick login's request, left unanswered, so the interactive login is 1.
  auth->Succeed(1, "apple-cloud-user");
  EXPECT_EQ(answers, (std::vector<std::string>{"none", "apple-cloud-user"}));
  EXPECT_EQ(preferences.GetString(OvPlatformLoginProp::AppleUserIdKey), "apple-user-3");
  // "apple-user" is also the beginning of the ids ending in -2 and -3, so this one search covers
  // all three.
  for (const auto& line : logs.lines)
    for (const char* secret : {"apple-id-token", "tok-3", "auth-code", "apple-user", "apple-cloud-user"})
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST(PlatformLoginNonce, Sha256Vectors) {
  EXPECT_EQ(OvPlatformLoginProp::GenerateSHA256NonceFromRawNonce(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // "abc" is a standard SHA-256 test input. Expecting its plain digest in lower-case hex pins that
  // nothing is added to the nonce before hashing.
  EXPECT_EQ(OvPlatformLoginProp::GenerateSHA256NonceFromRawNonce("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
