#pragma once
// The whole game started in a real window (under Xvfb in CI): plain saves, the time server on
// loopback, fake platform services answering at once, the shipped tables packed into the data
// folder. Tests subclass it with their window size and call StartGame.
#include "engine/core/Scene.h"
#include "engine/core/ThreadPool.h"
#include "engine/datafile/DataFileCipher.h"
#include "engine/datafile/DataFileLoader.h"
#include "engine/datafile/SheetFiles.h"
#include "engine/render/WindowHost.h"
#include "engine/storage/AtomicFile.h"
#include "game/boot/GameStartup.h"
#include "game/boot/SplashScene.h"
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
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace player_test {

class GameWindowTest : public PlayerDataTest {
 protected:
  GameWindowTest(int width, int height) : width_(width), height_(height) {}

  void SetUp() override {
    PlayerDataTest::SetUp();
    eng::Environment::Get().SetSettings(
        GameSettings(std::string(kPlainSaves) + "[time]\nserver = \"" + server_.Url("/") + "\"\n"));
    eng::WindowOptions options;
    options.width = width_;
    options.height = height_;
    options.sound = false;
    options.vsync = false;
    options.pauseOnFocusLoss = false;
    host = testing_support::OpenTestWindow(Engine(), options);
    ASSERT_NE(host, nullptr) << "no window: run these tests with a display (xvfb-run -a)";
  }
  void TearDown() override {
    server_.Release();
    PlayerDataTest::TearDown();
    host.reset();
  }

  // The shipped tables packed into the data folder, `save` (null: a new player) beside them, and
  // the game started into the stage scene; then `settleFrames` frames for the curtain to lift.
  void StartGame(const char* save, int settleFrames) {
    const auto sheets =
        eng::SheetFiles::ReadFolder(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content" / "GameData");
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["jsonObject"] = sheets;
    eng::AtomicFile::WriteAtomic(
        DataFolder() / "GameData.bytes",
        eng::DataFileCipher::Encipher(document.dump(), eng::Environment::Get().GetSettings().GetString("data.key")));
    if (save) std::filesystem::copy_file(save, DataFolder() / "SaveFile.dat");
    eng::DataFileLoader::Get().Configure({std::vector{DataFolder()}, std::nullopt});
    Engine().Service<sdk::Social>().Use(social);
    Engine().Service<sdk::CloudDependencies>().Use(cloudCheck);
    Engine().Service<sdk::AdMediation>().Use(ads);
    Engine().Service<sdk::Notifications>().Use(push);
    GameStartup::Start(Engine());
    ASSERT_TRUE(RunUntil(
        [&] {
          Engine().Workers().WaitIdle();
          if (cloudCheck->checks > 0) cloudCheck->Answer(sdk::DependencyStatus::Available);
          if (social->initCalls > 0 && !social->initialized) social->CompleteInit();
          return SplashScene::IsStartupComplete() || SplashScene::HasStartupFailed();
        },
        30));
    ASSERT_TRUE(SplashScene::IsStartupComplete()) << SplashScene::StartupFailure();
    ASSERT_EQ(Engine().ActiveScene().Name(), "1_MainScene");
    Frames(settleFrames);
  }

  std::unique_ptr<eng::WindowHost> host;
  testing_support::LoopbackDateServer server_;
  std::shared_ptr<sdk::FakeSocialSdk> social = std::make_shared<sdk::FakeSocialSdk>();
  std::shared_ptr<sdk::FakeCloudDependencies> cloudCheck = std::make_shared<sdk::FakeCloudDependencies>();
  std::shared_ptr<sdk::FakeAdMediation> ads = std::make_shared<sdk::FakeAdMediation>();
  std::shared_ptr<sdk::FakeLocalNotifications> push = std::make_shared<sdk::FakeLocalNotifications>();

 private:
  int width_, height_;
};

}  // namespace player_test
