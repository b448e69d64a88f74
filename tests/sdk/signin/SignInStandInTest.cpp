/*
 * Covers local sign-in from the provider's answer to the remembered user. The Google sign-in and
 * the authentication service both queue their answers for the next engine frame, so the tests
 * issue requests, check that nothing has happened yet, step one frame and then read the results.
 * The service part also follows a user through its file across several service objects, until a
 * sign-out removes it.
 */
#include "engine/config/Settings.h"
#include "sdk/credentials/MemoryCredentialStore.h"
#include "sdk/signin/LocalAuthService.h"
#include "sdk/signin/LocalGoogleSignIn.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class SignInStandInTest : public testing_support::EngineTest {};

TEST_F(SignInStandInTest, TheLocalGoogleSignInAnswersInTheNextFrame) {
  std::vector<sdk::GoogleSignInResult> results;
  sdk::LocalGoogleSignIn success(sdk::LocalGoogleSignIn::ParseOutcome("success"));
  sdk::LocalGoogleSignIn failed(sdk::LocalGoogleSignIn::ParseOutcome("failed"));
  success.SignInSilently({}, [&](const sdk::GoogleSignInResult& r) { results.push_back(r); });
  failed.SignInSilently({}, [&](const sdk::GoogleSignInResult& r) { results.push_back(r); });
  // The failed outcome applies to the silent attempt; the same object still succeeds when sign-in
  // is asked for explicitly.
  failed.SignIn({}, [&](const sdk::GoogleSignInResult& r) { results.push_back(r); });  // the player chose
  EXPECT_TRUE(results.empty());
  Frames(1);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].status, sdk::GoogleSignInResult::Status::Success);
  // rfind with position 0 can match at the start only, which makes this a prefix test.
  EXPECT_EQ(results[0].idToken.rfind("local-token-", 0), 0u);
  // The prefix has 12 characters and 32 more follow it, 44 in all.
  EXPECT_EQ(results[0].idToken.size(), 12u + 32u);
  EXPECT_EQ(results[1].status, sdk::GoogleSignInResult::Status::Failed);
  EXPECT_FALSE(results[1].errorStatus.empty());
  EXPECT_EQ(results[2].status, sdk::GoogleSignInResult::Status::Success);
  // Two successful sign-ins must not share a token, even across objects.
  EXPECT_NE(results[2].idToken, results[0].idToken);
  EXPECT_THROW(sdk::LocalGoogleSignIn::ParseOutcome("yes"), std::invalid_argument);
}

TEST_F(SignInStandInTest, TheLocalAuthenticationSignsInAnyCredentialWithAToken) {
  sdk::LocalAuthService auth;
  std::vector<sdk::AuthResult> results;
  auth.SignInWithCredential({sdk::AuthCredential::Provider::Google, "token", "", ""},
                            [&](const sdk::AuthResult& r) { results.push_back(r); });
  // No token in this credential, so it is answered with Failed.
  auth.SignInWithCredential({sdk::AuthCredential::Provider::Apple, "", "", ""},
                            [&](const sdk::AuthResult& r) { results.push_back(r); });
  EXPECT_FALSE(auth.CurrentUser());
  Frames(1);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].user->userId, "local-google");
  EXPECT_EQ(results[1].status, sdk::AuthResult::Status::Failed);
  // The failed second attempt must leave the user from the first one signed in.
  ASSERT_TRUE(auth.CurrentUser());
  EXPECT_EQ(auth.CurrentUser()->userId, "local-google");
  auth.SignOut();
  EXPECT_FALSE(auth.CurrentUser());

  // A configured user, kept in its file between runs until a sign-out.
  const std::filesystem::path file = DataFolder() / sdk::LocalAuthService::kUserFileName;
  {
    // The inner scope destroys this service before the next one is built, so the user can reach it
    // through the file alone.
    sdk::LocalAuthService kept("player.one", file);
    // An empty callback is allowed; the outcome is read from CurrentUser instead.
    kept.SignInWithCredential({sdk::AuthCredential::Provider::Google, "token", "", ""}, {});
    Frames(1);
    ASSERT_TRUE(kept.CurrentUser());
    EXPECT_EQ(kept.CurrentUser()->userId, "player.one");
  }
  sdk::LocalAuthService again("", file);
  // No sign-in and no frame come before this check: the constructor itself restores the user.
  ASSERT_TRUE(again.CurrentUser());
  EXPECT_EQ(again.CurrentUser()->userId, "player.one");
  again.SignOut();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(sdk::LocalAuthService("", file).CurrentUser());
  // A damaged file signs nobody in.
  std::ofstream(file) << "not a user id!\n";
  EXPECT_FALSE(sdk::LocalAuthService("", file).CurrentUser());

  const char* defaults = "[signin]\nuser_id = \"\"\n";
  EXPECT_NO_THROW(sdk::LocalAuthService::CheckSettings(eng::Settings::FromString(defaults)));
  // A space makes the user id unacceptable, and that must surface when settings are checked.
  EXPECT_THROW(
      sdk::LocalAuthService::CheckSettings(eng::Settings::FromString(defaults, "[signin]\nuser_id = \"a b\"\n")),
      eng::SettingsError);

  sdk::MemoryCredentialStore secrets;
  secrets.Set("GoogleTokenKey", "t");
  EXPECT_EQ(secrets.Get("GoogleTokenKey"), std::optional<std::string>("t"));
  secrets.Delete("GoogleTokenKey");
  EXPECT_FALSE(secrets.Get("GoogleTokenKey"));
}

}  // namespace
