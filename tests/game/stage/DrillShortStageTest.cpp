// The whole game on the short-stage data (stage 1: 3 floors, each stage one more, weak blocks):
// the real start-up into the stage, then play by taps on the HUD as a player would. The drill
// breaks every block, falls to the goal, the clear pays and is saved, the next stage starts, and a
// second run on the same data folder starts on that stage.
#include "engine/core/GameObject.h"
#include "engine/core/ThreadPool.h"
#include "engine/ui/EventSystem.h"
#include "game/boot/GameStartup.h"
#include "game/boot/SplashScene.h"
#include "game/stage/Drill.h"
#include "game/stage/GroundManager.h"
#include "game/stage/StageManager.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/FakeAdMediation.h"
#include "sdk/cloud/CloudDependencies.h"
#include "sdk/cloud/FakeCloudDependencies.h"
#include "sdk/notifications/FakeLocalNotifications.h"
#include "sdk/notifications/Notifications.h"
#include "sdk/social/FakeSocialSdk.h"
#include "sdk/social/Social.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>

namespace {

constexpr const char* kRollButton = "BaseCanvas/UI_Stage/RollDiceButton";
constexpr const char* kCloseButtons[] = {
    "PopupManager/BasePoupCanvas(Clone)/PopupReward_Clear(Clone)/Panel/CloseButton",
    "PopupManager/BasePoupCanvas(Clone)/PopupReward_GoldRush(Clone)/Panel/CloseButton"};

// One run of the game over a data folder that outlives it: plain saves, a time server that does
// not answer (the device clock), fakes for the outside services that answer at once.
class GameRun {
 public:
  explicit GameRun(const std::filesystem::path& dataFolder) {
    auto& environment = eng::Environment::Get();
    environment.SetSettings(player_test::GameSettings(std::string(player_test::kPlainSaves) +
                                                      "[time]\nserver = \"http://127.0.0.1:1/\"\n"
                                                      "[data]\ngame_data = \"" QUILLFEN_SHORT_STAGE_DATA "\"\n"));
    eng::DataFolderOptions options;
    options.dataDir = dataFolder;
    options.contentDir = std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content";
    environment.SetFolders(eng::DataFolders::Resolve(options));
    eng::Engine& engine = harness.Engine();
    engine.Service<sdk::CloudAnalytics>().Use(std::make_shared<sdk::FakeCloudAnalytics>());
    engine.Service<sdk::Attribution>().Use(std::make_shared<sdk::FakeAttribution>());
    engine.Service<sdk::Social>().Use(social);
    engine.Service<sdk::CloudDependencies>().Use(cloudCheck);
    engine.Service<sdk::AdMediation>().Use(std::make_shared<sdk::FakeAdMediation>());
    engine.Service<sdk::Notifications>().Use(std::make_shared<sdk::FakeLocalNotifications>());
    GameStartup::Start(engine);
  }

  // Runs frames until `done` holds, the fakes and the worker threads answering as a device would.
  bool RunUntil(const std::function<bool()>& done, double limitSeconds) {
    return harness.RunUntil(
        [&] {
          harness.Engine().Workers().WaitIdle();
          if (cloudCheck->checks > 0) cloudCheck->Answer(sdk::DependencyStatus::Available);
          if (social->initCalls > 0 && !social->initialized) social->CompleteInit();
          return done();
        },
        limitSeconds);
  }

  // The start-up to the stage scene's first ready stage.
  bool Boot() {
    if (!RunUntil([] { return SplashScene::IsStartupComplete() || SplashScene::HasStartupFailed(); }, 30)) return false;
    if (SplashScene::HasStartupFailed()) return false;
    return RunUntil([&] { return logs.Contains("is ready"); }, 30);
  }

  // A tap on each of the roll button and the popups' close buttons that is there, once a second
  // of game play, as the scripted run does; stops when `done` holds.
  bool Play(const std::function<bool()>& done, double limitSeconds) {
    double nextTap = 0;
    return RunUntil(
        [&] {
          const double now = harness.Engine().RealtimeSinceStartup();
          if (now >= nextTap) {
            nextTap = now + 1.0;
            if (eng::GameObject::Find(kRollButton)) eng::EventSystem::Get().TapObject(kRollButton);
            for (const char* close : kCloseButtons)
              if (eng::GameObject::Find(close)) eng::EventSystem::Get().TapObject(close);
          }
          return done();
        },
        limitSeconds);
  }

  UserData& Record() { return GameRoot::UDS().GetUD(); }

  testing_support::LogCapture logs;
  testing_support::EngineHarness harness;
  std::shared_ptr<sdk::FakeSocialSdk> social = std::make_shared<sdk::FakeSocialSdk>();
  std::shared_ptr<sdk::FakeCloudDependencies> cloudCheck = std::make_shared<sdk::FakeCloudDependencies>();
};

nlohmann::json StoredRecord(const std::filesystem::path& folder) {
  std::ifstream in(folder / "SaveFile.dat");
  if (!in) return nullptr;
  return nlohmann::json::parse(in).at("UserData");
}

TEST(DrillShortStage, ANewPlayerClearsStageOneByPlayAndARestartStartsOnStageTwo) {
  testing_support::TempFolder folder;
  {
    GameRun run(folder.Path());
    ASSERT_TRUE(run.Boot()) << SplashScene::StartupFailure();
    ASSERT_TRUE(run.logs.Contains("[StageManager] Stage 1 is ready"));
    GroundManager* ground = GroundManager::Instance();
    ASSERT_NE(ground, nullptr);
    ASSERT_EQ(ground->GetGroundList().size(), 3u);
    const LargeNumber coinsAtStart = run.Record().Inventory.at(E_ItemType::Coin_A);

    // Roll until the column is gone and the drill has come to rest over the goal. (A Lucky roll
    // may send the player to a raid and back: the stage scene loads again on the way.)
    std::optional<float> restAboveGoal;
    ASSERT_TRUE(run.Play(
        [&] {
          if (!run.logs.Contains("[GroundManager] Stage Clear! 3/3 blocks destroyed")) return false;
          GroundManager* g = GroundManager::Instance();
          auto* drill = eng::GameObject::FindObjectOfType<Drill>();
          if (!g || !drill || g->IsActiveGroundAvailable() || !g->GetGoal()) return false;
          if (drill->IsJumpInProgress() || drill->GetDrillState() != E_UnitState::Idle) return false;
          restAboveGoal = drill->GetTransform().Position().y - g->GetGoal()->GetTransform().Position().y;
          return true;
        },
        120));
    EXPECT_NEAR(*restAboveGoal, 2.f, 0.01f) << "the drill falls to 2 above the goal";
    EXPECT_FALSE(run.logs.HasError("[Drill]"));

    // The clear is paid and the next stage starts; the file holds it.
    ASSERT_TRUE(run.Play([&] { return run.logs.Contains("[StageManager] Stage 2 is ready"); }, 120));
    EXPECT_TRUE(run.logs.Contains("[StageManager] Stage clear reward received"));
    EXPECT_GT(run.Record().Inventory.at(E_ItemType::Coin_A), coinsAtStart);
    EXPECT_EQ(run.Record().StageRecord.Stage, 2);
    ASSERT_EQ(GroundManager::Instance()->GetGroundList().size(), 4u) << "one floor more";
    run.harness.Frames(2);
    const nlohmann::json stored = StoredRecord(folder.Path());
    ASSERT_FALSE(stored.is_null());
    EXPECT_EQ(stored.at("StageRecord").at("Stage"), 2);
    EXPECT_EQ(stored.at("StageRecord").at("HasPendingStageClear"), false);
  }
  {
    GameRun again(folder.Path());
    ASSERT_TRUE(again.Boot()) << SplashScene::StartupFailure();
    EXPECT_TRUE(again.logs.Contains("[StageManager] Stage 2 is ready"));
    EXPECT_FALSE(again.logs.Contains("[StageManager] Stage 1 is ready"));
    EXPECT_EQ(again.Record().StageRecord.Stage, 2);
  }
}

}  // namespace
