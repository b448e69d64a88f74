/*
 * Checks what a start does with the platform name left in the preferences, and how being signed in
 * affects a purchase. Init reads the stored name and, for Google, sends a sign-in request; its
 * success passes the token on to the authentication service, and Update later moves the token into
 * the credential storage. A platform sign-in and a cloud user are separate facts: either can be
 * present without the other. The last test joins the shop, the purchase manager and the cloud
 * user, since the upload of the save depends on that user.
 */
#include "game/core/LocalPreferences.h"
#include "game/services/InAppPurchaseManager.h"
#include "game/services/OvPlatformLoginProp.h"
#include "game/services/ShopSystem.h"
#include "sdk/credentials/Credentials.h"
#include "sdk/signin/FakeAuthService.h"
#include "sdk/signin/FakeGoogleSignIn.h"
#include "sdk/signin/SignIn.h"
#include "sdk/store/FakeStore.h"
#include "sdk/store/Store.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Platform = OvPlatformLoginProp::LoginPlatformType;

class PlatformSignInTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    Engine().Service<sdk::SignIn>().UseGoogle(google);
    Engine().Service<sdk::SignIn>().UseAuth(auth);
  }
  // Has to run before Init, which is where the stored name is read.
  void StorePlatform(const std::string& text) {
    LocalPreferences::Get().SetString(OvPlatformLoginProp::LoginPlatformKey, text);
  }

  std::shared_ptr<sdk::FakeGoogleSignIn> google = std::make_shared<sdk::FakeGoogleSignIn>();
  std::shared_ptr<sdk::FakeAuthService> auth = std::make_shared<sdk::FakeAuthService>();
  OvPlatformLoginProp login;
};

TEST_F(PlatformSignInTest, WithoutAStoredPlatformNothingIsTriedAndTheKeptUserStays) {
  // Set before Init, which takes over the user the authentication service still holds.
  auth->currentUser = sdk::AuthUser{"kept-user"};
  login.Init();
  EXPECT_TRUE(google->requests.empty());
  ASSERT_TRUE(OvPlatformLoginProp::fUser);
  EXPECT_EQ(OvPlatformLoginProp::fUser->userId, "kept-user");
  // A kept cloud user does not count as a platform sign-in.
  EXPECT_FALSE(login.IsLogin);

  // "Twitter" and "None" give no platform to sign in with. Apple and Facebook are real choices,
  // but this fixture sets up neither of them, so they must not end in a request to Google or the
  // authentication service.
  for (const char* text : {"Twitter", "None", "Apple", "Facebook"}) {
    StorePlatform(text);
    login.Init();
  }
  EXPECT_TRUE(google->requests.empty());
  EXPECT_TRUE(auth->requests.empty());
}

TEST_F(PlatformSignInTest, TheStoredPlatformIsReadByMemberNameOnly) {
  // "1" is Google's value but no member name; "" and " Google" name nothing either.
  const std::vector<std::pair<std::string, size_t>> cases{{"1", 0}, {"", 0}, {" Google", 0}, {"google", 0},
                                                          {"Google", 1}};
  // The number is how many Google requests one Init must make. "google" expects none, so the match
  // is case-sensitive.
  for (const auto& [text, requests] : cases) {
    SCOPED_TRACE("stored \"" + text + "\"");
    // Cleared in each round so that the count belongs to this text alone.
    google->requests.clear();
    StorePlatform(text);
    login.Init();
    EXPECT_EQ(google->requests.size(), requests);
    EXPECT_TRUE(auth->requests.empty());
    EXPECT_FALSE(login.IsLogin);
  }
}

TEST_F(PlatformSignInTest, TheStoredGooglePlatformSignsInQuietlyAndKeepsTheTokenSecret) {
  StorePlatform("Google");
  login.Init();
  ASSERT_EQ(google->requests.size(), 1u);
  EXPECT_EQ(google->requests[0].configuration.webClientId,
            eng::Environment::Get().GetSettings().GetString("signin.google_web_client_id"));
  EXPECT_TRUE(google->requests[0].configuration.requestIdToken);
  EXPECT_FALSE(google->requests[0].configuration.useGameSignIn);

  google->Succeed(0, "secret-id-token");
  // The platform sign-in already counts here, before the authentication service has answered.
  EXPECT_TRUE(login.IsLogin);
  EXPECT_EQ(login.LoginPlatform, Platform::Google);
  ASSERT_EQ(auth->requests.size(), 1u);
  EXPECT_EQ(auth->requests[0].credential.provider, sdk::AuthCredential::Provider::Google);
  EXPECT_EQ(auth->requests[0].credential.token, "secret-id-token");
  // The token is stored by the next per-frame step, in the credential storage only.
  EXPECT_FALSE(sdk::Credentials::Current().Get(OvPlatformLoginProp::GoogleTokenKey));
  login.Update();
  EXPECT_EQ(sdk::Credentials::Current().Get(OvPlatformLoginProp::GoogleTokenKey),
            std::optional<std::string>("secret-id-token"));

  auth->Succeed(0, "cloud-user");
  ASSERT_TRUE(OvPlatformLoginProp::fUser);
  EXPECT_EQ(OvPlatformLoginProp::fUser->userId, "cloud-user");
  for (const auto& line : logs.lines) EXPECT_EQ(line.text.find("secret-id-token"), std::string::npos) << line.text;
  // "none" is the fallback for a missing key, so getting it back shows that the token was not
  // written to the plain preferences.
  EXPECT_EQ(LocalPreferences::Get().GetString(OvPlatformLoginProp::GoogleTokenKey, "none"), "none");
}

TEST_F(PlatformSignInTest, FailedSignInsAreLoggedAndLeaveNobodySignedIn) {
  StorePlatform("Google");
  // Two starts leave two open requests, at index 0 and 1, so that each can fail in its own way.
  login.Init();
  login.Init();
  sdk::GoogleSignInResult failed;
  // The status keeps its default value here; the result is then logged as an error with this
  // status text and message.
  failed.errorStatus = "SIGN_IN_REQUIRED";
  failed.errorMessage = "no account";
  google->Answer(0, failed);
  sdk::GoogleSignInResult canceled;
  canceled.status = sdk::GoogleSignInResult::Status::Canceled;
  google->Answer(1, canceled);
  EXPECT_TRUE(logs.HasError("Got Error: SIGN_IN_REQUIRED no account"));
  EXPECT_TRUE(logs.HasError("Canceled"));
  EXPECT_FALSE(login.IsLogin);
  EXPECT_TRUE(auth->requests.empty());

  // A refused credential: the platform sign-in stays, the cloud user is none.
  login.Init();
  // The two failed requests keep their places, so the third Init's request is index 2.
  google->Succeed(2, "token");
  sdk::AuthResult refused;
  refused.error = "invalid credential";
  auth->Answer(0, refused);
  EXPECT_TRUE(login.IsLogin);
  EXPECT_FALSE(OvPlatformLoginProp::fUser);
}

TEST_F(PlatformSignInTest, ASuccessfulPurchaseUploadsTheSaveOnlyWhenSignedIn) {
  UseRecord();
  player_test::FillTable<GameData::PriceData>(
      {"index:int", "price_type:Enum<E_PriceType>", "item_type:Enum<E_ItemType>", "price:int"},
      {{"3", "RealMoney", "None", "199"}});
  // The reward list is empty, so the test needs no reward table; only the callbacks, the upload
  // and the save matter.
  player_test::FillTable<GameData::StoreData>(
      {"index:int", "order:int", "category:Enum<E_StoreCategory>", "reward_list:list<int>", "unlock_chapter:int",
       "unlock_stage:int", "unlock_level:int", "purchase_limit:int", "reset_type:Enum<E_ResetType>",
       "price_idx_crystal:int", "price_idx:int", "aos_sku:string", "ios_sku:string", "enable:bool", "addr_key:string"},
      {{"201", "0", "None", "[]", "0", "0", "0", "0", "Never", "0", "3", "dice_01", "dice_01", "true", ""}});
  auto store = std::make_shared<sdk::FakeStore>();
  Engine().Service<sdk::Store>().Use(store);
  int uploads = 0;
  const GameData::StoreData& row = *GameData::StoreData::StoreDataMap->at(201);
  ShopSystem shop;
  // Replaces the real upload with a counter, so nothing leaves the test.
  shop.UploadUserData = [&] { ++uploads; };
  int successes = 0, failures = 0;
  InAppPurchaseManager::Instance()->Init();
  store->FinishInitialize();
  shop.InappPurchase(
      row, [&] { ++successes; }, [&] { ++failures; });
  // Nobody is signed in yet: this purchase succeeds without an upload.
  store->Deliver("dice_01", "t0");
  OvPlatformLoginProp::fUser = sdk::AuthUser{"cloud-user"};
  shop.InappPurchase(
      row, [&] { ++successes; }, [&] { ++failures; });
  // A new transaction id makes this a purchase of its own; now that a cloud user is set, it brings
  // the single upload.
  store->Deliver("dice_01", "t1");
  shop.InappPurchase(
      row, [&] { ++successes; }, [&] { ++failures; });
  // Fails while the user is still signed in, which shows that the upload needs a success as well
  // as a user.
  store->Fail("dice_01");
  EXPECT_EQ(successes, 2);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(uploads, 1);
  EXPECT_TRUE(std::filesystem::exists(SaveFilePath()));
}

}  // namespace
