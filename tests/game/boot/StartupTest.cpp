/*
 * Runs the game's start-up against fake SDKs, a loopback date server and a data file packed on the
 * spot, then checks which scene, log lines, saves and SDK calls it leaves behind. StartWith writes
 * the settings, installs the fakes and starts the game; RunStartup then plays the outside world
 * frame by frame until the splash reports success or failure. The clock mode and the two answer
 * flags decide how that world behaves, so a test sets the flags before RunStartup. A separate
 * fixture at the end covers the named callbacks of AnimEvent.
 */
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/ThreadPool.h"
#include "engine/datafile/DataFileCipher.h"
#include "engine/datafile/DataFileLoader.h"
#include "engine/datafile/SheetFiles.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "game/boot/GameStartup.h"
#include "game/boot/SplashScene.h"
#include "game/core/LocalPreferences.h"
#include "game/services/FirebaseManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/AlertPopup.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/PopupManager.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/FakeAdMediation.h"
#include "sdk/cloud/CloudDependencies.h"
#include "sdk/cloud/FakeCloudDependencies.h"
#include "sdk/notifications/FakeLocalNotifications.h"
#include "sdk/notifications/Notifications.h"
#include "sdk/social/FakeSocialSdk.h"
#include "sdk/social/Social.h"
#include "tests/game/core/PlayerDataTestSupport.h"
#include "tests/support/LoopbackDateServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <set>

namespace {

// Picks the address StartWith puts in the settings: the server's root, its "/slow" path, whose
// answer waits for server_.Release(), or a local port where the connection fails.
enum class ClockAnswer { Answers, Late, Fails };

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

class StartupTest : public player_test::PlayerDataTest {
 protected:
  // The order matters: the settings come first because the cipher key is read from them, and the
  // data file and the fakes must be in place before GameStartup::Start. extraToml lands ahead of
  // the [time] table, so it has to end with a line break and must not open [time] itself.
  void StartWith(ClockAnswer clock, const std::string& extraToml = {}) {
    std::string url = clock == ClockAnswer::Answers ? server_.Url("/")
                      : clock == ClockAnswer::Late  ? server_.Url("/slow")
                                                    : "http://127.0.0.1:1/";  // nothing listens there
    eng::Environment::Get().SetSettings(player_test::GameSettings(std::string(player_test::kPlainSaves) + extraToml +
                                                                  "[time]\nserver = \"" + url + "\"\n"));
    clock_ = clock;
    // The shipped tables, packed into the data folder.
    const auto sheets =
        eng::SheetFiles::ReadFolder(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content" / "GameData");
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["jsonObject"] = sheets;
    // Enciphered with the key from the settings made above, and written to the folder that the
    // loader is given next.
    eng::AtomicFile::WriteAtomic(
        DataFolder() / "GameData.bytes",
        eng::DataFileCipher::Encipher(document.dump(), eng::Environment::Get().GetSettings().GetString("data.key")));
    eng::DataFileLoader::Get().Configure({std::vector{DataFolder()}, std::nullopt});
    // The fixture keeps its own shared pointers to the fakes, so a test can read their call
    // counters after the start-up has used them.
    Engine().Service<sdk::Social>().Use(social);
    Engine().Service<sdk::CloudDependencies>().Use(cloudCheck);
    Engine().Service<sdk::AdMediation>().Use(ads);
    Engine().Service<sdk::Notifications>().Use(push);
    GameStartup::Start(Engine());
  }
  // A request still held on "/slow" is let go before the base fixture takes the engine down.
  void TearDown() override {
    server_.Release();
    PlayerDataTest::TearDown();
  }

  // Runs the start-up frame by frame; the fakes answer as a device would, the worker threads
  // finish their jobs before each frame (once a late clock answer has been let through).
  bool RunStartup(double limit = 30) {
    // True means the start-up came to an end, not that it went well: a failure also satisfies the
    // condition. Callers therefore ask IsStartupComplete or HasStartupFailed afterwards.
    return RunUntil(
        [&] {
          // 1.2 s lies after the splash's one-second wait for the clock, so the late answer is let
          // through only once nobody waits for it.
          if (clock_ == ClockAnswer::Late && !released_ && Engine().RealtimeSinceStartup() > 1.2) {
            server_.Release();
            released_ = true;
          }
          // Waiting for idle workers while the server still holds the clock's answer would block
          // this loop, and the release above would never be reached.
          if (clock_ != ClockAnswer::Late || released_) Engine().Workers().WaitIdle();
          if (answerCloud_ && cloudCheck->checks > 0) cloudCheck->Answer(sdk::DependencyStatus::Available);
          if (answerSocial_ && social->initCalls > 0 && !social->initialized) social->CompleteInit();
          // Only the first frame that finds the canvas is recorded; later frames leave the time
          // alone.
          if (!canvasShownAt_ && eng::GameObject::Find("SplashCanvas"))
            canvasShownAt_ = Engine().RealtimeSinceStartup();
          return SplashScene::IsStartupComplete() || SplashScene::HasStartupFailed();
        },
        limit);
  }

  testing_support::LoopbackDateServer server_;
  ClockAnswer clock_ = ClockAnswer::Answers;
  // Set to false before RunStartup, these two keep the matching fake silent, so that the splash
  // has to run into its own time limit.
  bool answerCloud_ = true;
  bool answerSocial_ = true;
  bool released_ = false;
  std::optional<double> canvasShownAt_;
  std::shared_ptr<sdk::FakeSocialSdk> social = std::make_shared<sdk::FakeSocialSdk>();
  std::shared_ptr<sdk::FakeCloudDependencies> cloudCheck = std::make_shared<sdk::FakeCloudDependencies>();
  std::shared_ptr<sdk::FakeAdMediation> ads = std::make_shared<sdk::FakeAdMediation>();
  std::shared_ptr<sdk::FakeLocalNotifications> push = std::make_shared<sdk::FakeLocalNotifications>();
};

TEST_F(StartupTest, BarTargetsOfTheDataPhase) {
  // The data phase covers 0.415 to 0.74 of the bar. The table index counts from zero, so index 1
  // of 15 stands for two tables, 0.415 + 0.0433 = 0.4583, and index 14 reaches the end.
  EXPECT_NEAR(SplashScene::TableTarget(15, 1), 0.415 + 2.0 / 15.0 * 0.325, 1e-6);
  EXPECT_NEAR(SplashScene::TableTarget(15, 14), 0.74, 1e-6);
  // The scene load fills the last 0.0975 of the bar. A progress of 0.45 counts as half of it,
  // which gives 0.95125.
  EXPECT_NEAR(SplashScene::SceneLoadTarget(0.45f), 0.9025 + 0.5 * 0.0975, 1e-6);
}

TEST_F(StartupTest, TheBarMovesAtEightTimesItsDistanceButNeverSlowerThanHalfABarPerSecond) {
  eng::GameObject& go = eng::GameObject::Create("Bar");
  go.SetActive(false);  // only the bar, no start-up
  auto& splash = go.AddComponent<SplashScene>();
  const double dt = testing_support::EngineHarness::kFrame;
  // Eight times the distance is at most 0.4 per second here, so the floor of 0.5 applies. Five
  // frames of 1/60 s reach about 0.0417; the sixth lands on the target without passing it.
  splash.targetProgress = 0.05f;
  for (int i = 0; i < 5; ++i) splash.StepBar(dt);
  EXPECT_LT(splash.currentProgress, 0.05f);
  splash.StepBar(dt);
  EXPECT_FLOAT_EQ(splash.currentProgress, 0.05f);  // 0.1 s at 0.5 per second

  splash.currentProgress = 0.10f;
  // Now the distance rules: 0.9 * 8 = 7.2 per second, or 0.12 in one frame, taking the bar from
  // 0.10 to about 0.22.
  splash.targetProgress = 1.0f;
  splash.StepBar(dt);
  EXPECT_NEAR(splash.currentProgress, 0.10f + 7.2f * dt, 1e-5);
}

TEST_F(StartupTest, ANewPlayerStartsAndEntersTheStageBehindTheCurtain) {
  StartWith(ClockAnswer::Answers);
  ASSERT_TRUE(RunStartup()) << "the start-up did not finish";
  ASSERT_TRUE(SplashScene::IsStartupComplete()) << SplashScene::StartupFailure();
  EXPECT_EQ(Engine().ActiveScene().Name(), "1_MainScene");
  EXPECT_NE(StageManager::Instance(), nullptr);
  EXPECT_FALSE(PopupManager::Instance()->IsShowTransition());
  EXPECT_TRUE(GameRoot::Instance()->IsInit());
  EXPECT_NE(UDS().GetUD().UUID, 0);
  EXPECT_FALSE(TimeSystem::IsLocalTime());
  ASSERT_TRUE(canvasShownAt_.has_value());
  EXPECT_LT(*canvasShownAt_, 0.7);  // the clock answered at once: 350 ms after it
  EXPECT_TRUE(logs.Contains("[StageManager] Stage 1 is ready"));
  EXPECT_FALSE(logs.Contains("Failed to initialize"));
  EXPECT_EQ(push->initializeCalls, 1);
  EXPECT_EQ(push->copiedPictures.size(), 2u);
  EXPECT_EQ(LocalPreferences::Get().GetInt("is_copied_push_image"), 1);
  // The splash's check, the backend's own when it starts, then the remote configuration's.
  EXPECT_EQ(cloudCheck->checks, 3);
  ASSERT_NE(FirebaseManager::GetInstance(), nullptr);
  EXPECT_TRUE(FirebaseManager::GetInstance()->IsLive());
  EXPECT_EQ(social->activations, 1);
  EXPECT_EQ(ads->initCalls, 1);
  // A finished start-up leaves a save file behind; the start-ups without data further down must
  // leave none.
  EXPECT_TRUE(std::filesystem::exists(SaveFilePath()));
}

// Every sprite key the game asks the registry for while it builds the stage, its HUD, the Lucky
// slot and the popups is in the art key table or in a catalogue atlas, so `gamedata missing-art`
// lists every key the game can load.
TEST_F(StartupTest, EverySpriteKeyTheGameRequestsHasAPlaceInTheArtTable) {
  StartWith(ClockAnswer::Answers);
  ASSERT_TRUE(RunStartup()) << "the start-up did not finish";
  ASSERT_TRUE(SplashScene::IsStartupComplete()) << SplashScene::StartupFailure();
  auto& assets = Engine().Service<eng::Assets>();
  for (const char* key : {"PopupAlert", "PopupLackItem", "PopupReward", "PopupMenu_Upgrade", "PopupMenu_MyStar",
                          "PopupOption", "PopupStarLvUp", "PopupDialogue", "Popup_Boost_GoldRush",
                          "PopupProfileModify", "Popup_Event_PrestigeClub", "PopupGuide_Auto", "PopupUpdate"}) {
    // A popup that throws is recorded as a failure and the loop goes on, so one broken prefab does
    // not hide the others.
    try {
      assets.LoadAsset<eng::PrefabAsset>(key)->Instantiate(nullptr);
    } catch (const std::exception& e) {
      ADD_FAILURE() << key << ": " << e.what();
    }
  }
  // Gives the new popups a few frames, so that sprites they ask for after being instantiated are
  // counted too.
  Frames(3);

  std::set<std::string, std::less<>> known;
  // Keys are lowered here and again at the lookup, so a difference in case alone does not count as
  // missing.
  for (const ArtKeys::Entry& e : ArtKeys::OutsideAtlases()) known.insert(Lower(e.key));
  std::ifstream in(assets.ContentPath() / "Catalog.json");
  const auto catalog = nlohmann::json::parse(in);
  for (const auto& [atlas, o] : catalog["atlases"].items())
    for (const auto& [key, sprite] : o["sprites"].items()) known.insert(Lower(key));
  const auto& requested = eng::SpriteRegistry::Get().RequestedKeys();
  for (const std::string& key : requested) EXPECT_TRUE(known.count(Lower(key))) << key << " is in no table";
  // Guards against an empty pass: with no requests the loop above would succeed. These keys are
  // looked up in their exact case.
  for (const char* key : {"btn_roll", "icon_shield_off", "Slot_00", "popup_panel", "popup_button", "item_Coin_A"})
    EXPECT_TRUE(requested.count(key)) << key << " was not asked for: the check saw less than the game builds";
}

TEST_F(StartupTest, AClockThatDoesNotAnswerWithinOneSecondIsNotAwaited) {
  StartWith(ClockAnswer::Late);
  ASSERT_TRUE(RunStartup());
  EXPECT_TRUE(SplashScene::IsStartupComplete()) << SplashScene::StartupFailure();
  ASSERT_TRUE(canvasShownAt_.has_value());
  // One second of waiting plus the 350 ms before the canvas gives 1.35 s. The upper bound shows
  // that the answer released at 1.2 s did not restart the wait.
  EXPECT_GT(*canvasShownAt_, 1.35);
  EXPECT_LT(*canvasShownAt_, 1.45);
}

TEST_F(StartupTest, AFailingClockFallsBackToTheDeviceClock) {
  StartWith(ClockAnswer::Fails);
  ASSERT_TRUE(RunStartup());
  EXPECT_TRUE(SplashScene::IsStartupComplete()) << SplashScene::StartupFailure();
  EXPECT_TRUE(TimeSystem::IsLocalTime());
  ASSERT_TRUE(canvasShownAt_.has_value());
  // A refused connection is known at once, so the canvas comes as early as with a working clock
  // instead of after the full second.
  EXPECT_LT(*canvasShownAt_, 0.7);
}

TEST_F(StartupTest, SilentCloudAndSocialSdksAreWaitedForAtMostOneSecondEach) {
  answerCloud_ = false;
  answerSocial_ = false;
  bool backendStarted = false;
  StartWith(ClockAnswer::Fails);
  SplashScene::SetCloudBackendStarter([&] { backendStarted = true; });
  ASSERT_TRUE(RunStartup());
  // The starter refers to a local flag, so it is replaced by an empty one as soon as the start-up
  // has run.
  SplashScene::SetCloudBackendStarter({});
  EXPECT_TRUE(SplashScene::IsStartupComplete()) << SplashScene::StartupFailure();
  EXPECT_FALSE(backendStarted);
  EXPECT_TRUE(logs.HasWarning("[SplashScene] The cloud backend's initialisation timed out"));
  EXPECT_TRUE(logs.HasWarning("[SplashScene] The social network SDK's initialisation timed out"));
  EXPECT_EQ(social->activations, 0);
}

// A start-up without its data stays on the splash with the alert, saves nothing, and the lifecycle
// service's autosave check, with no player data to save, writes no line frame after frame.
class StartupWithoutDataTest : public StartupTest {
 protected:
  // StartWith still writes a good GameData.bytes into the data folder, so stopping here also shows
  // that the start-up follows the game_data setting and does not fall back to that file.
  void ExpectStopsOnTheSplash(const std::filesystem::path& dataSetting) {
    StartWith(ClockAnswer::Fails, "[data]\ngame_data = \"" + dataSetting.string() + "\"\n");
    ASSERT_TRUE(RunStartup());
    // A few more frames, so that a scene change or a popup arriving after the failure would show
    // up in the checks below.
    Frames(5);
    EXPECT_TRUE(SplashScene::HasStartupFailed());
    EXPECT_TRUE(logs.HasError("Failed to initialize data: "));
    EXPECT_EQ(Engine().ActiveScene().Name(), "0_SplashScene");
    eng::GameObject* alert = PopupManager::Instance()->GetPopup("PopupAlert");
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->GetComponent<AlertPopup>()->contentText->GetText().find("GameData"), std::string::npos);
    Advance(40.0);  // past the 30 s autosave interval
    EXPECT_EQ(logs.Count("[EtcManager] 자동 저장"), 0) << "no autosave starts without player data, and none is announced";
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath()));
  }
};

TEST_F(StartupWithoutDataTest, ADamagedDataFile) {
  // A folder of its own keeps the damaged file apart from the good one that StartWith writes. The
  // setting names the file itself here, while the next test names a folder.
  const auto damaged = DataFolder() / "damaged";
  std::filesystem::create_directories(damaged);
  eng::AtomicFile::WriteAtomic(damaged / "GameData.bytes", eng::Bytes{'n', 'o', 't', ' ', 'd', 'a', 't', 'a'});
  ExpectStopsOnTheSplash(damaged / "GameData.bytes");
}

TEST_F(StartupWithoutDataTest, NoDataFile) {
  const auto empty = DataFolder() / "empty";
  std::filesystem::create_directories(empty);
  ExpectStopsOnTheSplash(empty);
}

}  // namespace

#include "game/ui/AnimEvent.h"

namespace {

class AnimEventTest : public testing_support::EngineTest {};

TEST_F(AnimEventTest, CallbacksByName) {
  auto& events = eng::GameObject::Create("Box").AddComponent<AnimEvent>();
  events.CallCb("never registered");  // nothing
  std::vector<int> calls;
  events.SetCb("open", [&] { calls.push_back(1); });
  // Registering a name again replaces its callback, so one call to "open" yields {2} and not {1,
  // 2}.
  events.SetCb("open", [&] { calls.push_back(2); });
  // The event's second field picks the method and the third is its argument, so this reaches the
  // callback through CallCb. "Hide" below switches off the component's own game object.
  events.OnAnimationEvent({0.0, "CallCb", "open"});
  EXPECT_EQ(calls, std::vector<int>{2});
  events.OnAnimationEvent({0.0, "Hide", ""});
  EXPECT_FALSE(events.GetGameObject().ActiveSelf());
}

}  // namespace
