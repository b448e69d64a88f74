/*
 * Starts the game through GameRoot and checks what a start loads, creates and logs. The end-to-end
 * test runs two engines one after the other over one folder, so the player passes from the first
 * to the second through the save file. The fixture tests put fakes behind the sign-in and count
 * log lines to see which steps of Init ran. Settings, folders, fakes and preferences must be in
 * place before Init is called.
 */
#include "engine/core/GameObject.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Crypto.h"
#include "game/core/Const.h"
#include "game/core/LocalPreferences.h"
#include "game/services/OvPlatformLoginProp.h"
#include "game/tutorial/TutorialDataLoader.h"
#include "sdk/signin/FakeAuthService.h"
#include "sdk/signin/FakeGoogleSignIn.h"
#include "sdk/signin/SignIn.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One run of the game: an engine over a data folder that outlives it, the shipped settings
// (encrypted saves) and the game clock at a fixed time.
class GameRun {
 public:
  // The members are built before this body runs, so the harness already has its engine when the
  // fakes are handed over. The test calls Init after construction, by which time the folders and
  // the clock are set.
  explicit GameRun(const std::filesystem::path& dataFolder) {
    auto& environment = eng::Environment::Get();
    environment.SetSettings(player_test::GameSettings());
    eng::DataFolderOptions options;
    options.dataDir = dataFolder;
    options.contentDir = std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content";
    environment.SetFolders(eng::DataFolders::Resolve(options));
    harness_.Engine().Service<sdk::CloudAnalytics>().Use(cloud);
    harness_.Engine().Service<sdk::Attribution>().Use(std::make_shared<sdk::FakeAttribution>());
    TimeSystem::SetTimeUTC(eng::DateTime(2025, 3, 10, 12, 0, 0));
  }
  testing_support::EngineHarness& Harness() { return harness_; }

  // Declared before harness_, so it is built first and destroyed after the engine that uses it.
  // Each run has its own, so events of an earlier run are not counted.
  std::shared_ptr<sdk::FakeCloudAnalytics> cloud = std::make_shared<sdk::FakeCloudAnalytics>();

 private:
  testing_support::EngineHarness harness_;
};

TEST(GameRootEndToEnd, ASecondRunLoadsThePlayerTheFirstRunCreated) {
  testing_support::TempFolder folder;
  std::int64_t uuid = 0;
  std::string name;
  {
    GameRun run(folder.Path());
    GameRoot::Instance()->Init();
    ASSERT_TRUE(GameRoot::Instance()->IsInit());
    EXPECT_TRUE(Const::IsNewUser());
    uuid = GameRoot::UDS().GetUD().UUID;
    name = GameRoot::UDS().GetUD().userName;
    // The second run expects 750 coins: the 500 a new player starts with and these 250.
    GameRoot::UDS().AddItem(E_ItemType::Coin_A, 250);
    GameRoot::UDS().Save(true);
    run.Harness().Frames(2);
  }
  // The file is stored encrypted.
  const eng::Bytes stored = eng::AtomicFile::ReadAll(folder.Path() / "SaveFile.dat");
  EXPECT_TRUE(eng::Crypto::IsEncrypted(stored));
  {
    GameRun run(folder.Path());
    GameRoot::Instance()->Init();
    ASSERT_TRUE(GameRoot::Instance()->IsInit());
    EXPECT_FALSE(Const::IsNewUser());
    const UserData& u = GameRoot::UDS().GetUD();
    EXPECT_EQ(u.UUID, uuid);
    EXPECT_EQ(u.userName, name);
    EXPECT_EQ(u.Inventory.at(E_ItemType::Coin_A), LargeNumber(750));
    // The reactive value is checked besides the record, because loading must fill both with the
    // same amount.
    EXPECT_EQ(GameRoot::UDS().Reactive.GetCurrentValue(E_ItemType::Coin_A), LargeNumber(750));
    run.Harness().Frames(1);
    ASSERT_EQ(run.cloud->events.size(), 1u);
    EXPECT_EQ(run.cloud->events[0].name, "launch");
  }
}

class GameRootTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    Engine().Service<sdk::SignIn>().UseGoogle(google);
    Engine().Service<sdk::SignIn>().UseAuth(auth);
    // A tutorial data file without steps.
    Engine().Service<eng::Assets>().RegisterText(TutorialDataLoader::RESOURCES_PATH, "{}");
  }
  // The fixture shares ownership of the fakes with the services, so a test can set a failure
  // before Init and read the requests after it.
  std::shared_ptr<sdk::FakeGoogleSignIn> google = std::make_shared<sdk::FakeGoogleSignIn>();
  std::shared_ptr<sdk::FakeAuthService> auth = std::make_shared<sdk::FakeAuthService>();
};

// Touching a service is enough to create the root, but it does not initialise it: IsInit stays
// false until Init is called.
TEST_F(GameRootTest, TheFirstAccessCreatesOneRootWithOneSetOfServices) {
  UserDataSystem& first = GameRoot::UDS();
  UserDataSystem& second = GameRoot::UDS();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(&GameRoot::SHS(), &GameRoot::Instance()->ShopSys());
  EXPECT_EQ(eng::GameObject::FindObjectsOfType<GameRoot>(true).size(), 1u);
  EXPECT_NE(eng::GameObject::Find("GameRoot"), nullptr);
  EXPECT_FALSE(GameRoot::Instance()->IsInit());
}

TEST_F(GameRootTest, ASecondInitLoadsAgainButSetsUpTheServicesOnce) {
  // Stored before Init so that the set-up takes the Google path and reaches the fake, whose
  // request count shows how often it ran.
  LocalPreferences::Get().SetString(OvPlatformLoginProp::LoginPlatformKey, "Google");
  GameRoot::Instance()->Init();
  GameRoot::Instance()->Init();
  EXPECT_EQ(google->requests.size(), 1u);
  // The inventory line comes with each load, so two calls give two, while the sign-in request and
  // the tutorial line belong to the set-up and come once.
  EXPECT_EQ(logs.Count("Initialized ReactiveInventorySystem"), 2);
  EXPECT_EQ(logs.Count("[TutorialConfig] No tutorial data found in JSON"), 1);
  EXPECT_TRUE(GameRoot::Instance()->IsInit());
}

TEST_F(GameRootTest, AFailingServiceSetUpIsLoggedAndTheRootStillInitialises) {
  LocalPreferences::Get().SetString(OvPlatformLoginProp::LoginPlatformKey, "Google");
  // The text comes back at the end of the logged error, which shows that the failure was caught
  // and reported with its cause.
  google->failWith = "the sign-in service is down";
  GameRoot::Instance()->Init();
  EXPECT_TRUE(GameRoot::Instance()->IsInit());
  EXPECT_TRUE(logs.HasError("[GameRoot] Sign-in initialisation failed: the sign-in service is down"));
  // The tutorial set-up after it still ran.
  EXPECT_TRUE(logs.Contains("[TutorialConfig] No tutorial data found in JSON"));
}

}  // namespace
