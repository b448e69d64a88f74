#include "engine/config/Device.h"
#include "engine/core/ThreadPool.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveFile.h"
#include "game/core/Const.h"
#include "game/tutorial/TutorialDataLoader.h"
#include "game/tutorial/TutorialEvents.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

namespace {

using eng::DateTime;
namespace fs = std::filesystem;

class PlayerDataPersistenceTest : public player_test::PlayerDataTest {
 protected:
  void Init() { GameRoot::Instance()->Init(); }
  // Stores a record as an earlier run would have left it.
  void StoreRecord(const UserData& record) {
    eng::SaveFile file(eng::SaveFileSettings{SaveFilePath(), eng::SaveFileSettings::Location::File, false, ""});
    file.Save(Const::USER_DATA_SAVE_KEY, record);
  }
  void WriteSaveFile(const std::string& content) { std::ofstream(SaveFilePath(), std::ios::binary) << content; }
  std::vector<fs::path> SetAsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(DataFolder()))
      if (entry.path().filename().string().rfind("SaveFile.dat.unreadable-", 0) == 0) found.push_back(entry.path());
    return found;
  }
  int StoredCoins() { return StoredRecord()["Inventory"]["Coin_A"]["coefficient"].get<int>(); }
};

TEST_F(PlayerDataPersistenceTest, ANewPlayerStartsWithTheGiftsAndIsWrittenAtOnce) {
  Init();
  ASSERT_TRUE(GameRoot::Instance()->IsInit());
  const UserData& u = UDS().GetUD();
  const DateTime now(2025, 3, 10, 12, 0, 0);
  EXPECT_TRUE(Const::IsNewUser());
  EXPECT_EQ(u.Inventory.at(E_ItemType::Dice), LargeNumber(30));
  EXPECT_EQ(u.Inventory.at(E_ItemType::Coin_A), LargeNumber(500));
  EXPECT_EQ(u.BoosterRecordMap.at(E_BoostType::Boost_GoldRush).EndDate, now.AddMinutes(720));
  EXPECT_EQ(u.LastDiceRegenTime, DateTime::MinValue);
  EXPECT_EQ(u.LastFreeBoosterTime, now);
  EXPECT_EQ(u.CreatedAt, now);
  EXPECT_EQ(u.CreatedVersion, eng::Device::AppVersion());
  EXPECT_GT(u.UUID, 0);
  EXPECT_TRUE(std::regex_match(u.userName, std::regex("#(KR|JP|US|UK|VN|TW|CN)_[0-9A-VX-Za-z]{6}"))) << u.userName;
  EXPECT_EQ(UDS().Reactive.GetCurrentValue(E_ItemType::Dice), LargeNumber(30));
  // On storage before any save request has run.
  EXPECT_EQ(StoredRecord()["userName"], u.userName);
  // "install", then "launch" with the stage 0 only.
  ASSERT_EQ(CloudEventNames(), (std::vector<std::string>{"install", "launch"}));
  EXPECT_EQ(cloud->events[1].parameters, (std::vector<sdk::AnalyticsParameter>{{"stage", std::int64_t{0}}}));

  // Loading again finds the stored player: one "launch" with stage and level.
  cloud->events.clear();
  Init();
  Frames(1);
  EXPECT_FALSE(Const::IsNewUser());
  ASSERT_EQ(CloudEventNames(), std::vector<std::string>{"launch"});
  EXPECT_EQ(cloud->events[0].parameters,
            (std::vector<sdk::AnalyticsParameter>{{"stage", std::int64_t{1}}, {"level", std::int64_t{1}}}));
}

TEST_F(PlayerDataPersistenceTest, ASecondSaveInAFrameRunsInTheNextFrameWithTheFileWhenAnyAskedForIt) {
  Init();
  Frames(2);
  UDS().GetUD().Inventory[E_ItemType::Coin_A] = 777;
  const int cacheWrites = logs.Count("캐시에만 저장");
  UDS().Save(false);
  UDS().Save(true);
  EXPECT_EQ(logs.Count("캐시에만 저장"), cacheWrites + 1);
  EXPECT_TRUE(UDS().isWaitForSave);
  EXPECT_EQ(StoredCoins(), 500);
  Frames(1);
  EXPECT_EQ(StoredCoins(), 777);

  // Two requests without the file in one frame: one write now, the other in the next frame.
  const int before = logs.Count("캐시에만 저장");
  Frames(1);
  UDS().Save(false);
  UDS().Save(false);
  EXPECT_EQ(logs.Count("캐시에만 저장"), before + 1);
  Frames(1);
  EXPECT_EQ(logs.Count("캐시에만 저장"), before + 2);
  Frames(3);
  EXPECT_EQ(logs.Count("캐시에만 저장"), before + 2);
}

TEST_F(PlayerDataPersistenceTest, RequestsWaitForTheRootAndNeedARecordAndSavingOn) {
  UDS().Save(true);  // no record: nothing is ever written
  Frames(2);
  EXPECT_FALSE(fs::exists(SaveFilePath()));

  UDS().userData = std::make_unique<UserData>();
  UDS().Save(true);  // before the root's initialisation: kept
  Frames(2);
  EXPECT_FALSE(fs::exists(SaveFilePath()));
  GameServices::Get().SetInitialized(true);
  Frames(1);
  EXPECT_TRUE(fs::exists(SaveFilePath()));

  fs::remove(SaveFilePath());
  UDS().AutoSaveEnable(false);
  UDS().Save(true);
  EXPECT_FALSE(UDS().SaveNow());
  Frames(2);
  UDS().AutoSaveEnable(true);
  Frames(2);
  EXPECT_FALSE(fs::exists(SaveFilePath()));
}

TEST_F(PlayerDataPersistenceTest, PauseAndAutosaveWritesGoThroughAndNeverGoBackInTime) {
  Init();
  Frames(2);
  UDS().GetUD().Inventory[E_ItemType::Coin_A] = 1;
  UDS().Save(false);
  // The pause save writes at once although this frame has saved.
  UDS().GetUD().Inventory[E_ItemType::Coin_A] = 2;
  EXPECT_TRUE(UDS().SaveNow());
  EXPECT_EQ(StoredCoins(), 2);

  Frames(1);
  UDS().GetUD().Inventory[E_ItemType::Coin_A] = 3;
  eng::Task<bool> autosave = UDS().SaveWithFileAsync();
  UDS().GetUD().Inventory[E_ItemType::Coin_A] = 4;  // after the copy: not in the autosave's write
  UDS().SaveNow();
  ASSERT_TRUE(RunUntil([&] {
    Engine().Workers().WaitIdle();
    return autosave.IsCompleted();
  }));
  EXPECT_TRUE(autosave.Result());
  EXPECT_EQ(StoredCoins(), 4);

  // An autosave in a frame that has saved is kept for the next frame, with the file.
  Frames(1);
  UDS().Save(false);
  UDS().GetUD().Inventory[E_ItemType::Coin_A] = 5;
  eng::Task<bool> kept = UDS().SaveWithFileAsync();
  EXPECT_FALSE(kept.Result());
  EXPECT_EQ(StoredCoins(), 4);
  Frames(1);
  EXPECT_EQ(StoredCoins(), 5);
}

TEST_F(PlayerDataPersistenceTest, AnUnreadableSaveIsSetAsideAndANewPlayerStarts) {
  struct Case {
    const char* name;
    const char* content;
  } cases[] = {
      {"not JSON", "this is not a save file"},
      {"a bad record", R"({"UserData": {"StarCount": "many"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& old : SetAsideFiles()) fs::remove(old);
    WriteSaveFile(c.content);
    logs.lines.clear();
    cloud->events.clear();
    Init();
    ASSERT_TRUE(GameRoot::Instance()->IsInit());
    EXPECT_TRUE(Const::IsNewUser());
    EXPECT_EQ(UDS().GetUD().Inventory.at(E_ItemType::Coin_A), LargeNumber(500));
    const auto aside = SetAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);
    EXPECT_TRUE(logs.HasError(SaveFilePath().string() + " cannot be read"));
    EXPECT_TRUE(logs.HasError("it was set aside as " + aside[0].string()));
    EXPECT_EQ(StoredRecord()["Inventory"]["Coin_A"]["coefficient"], 500);
    EXPECT_EQ(CloudEventNames(), (std::vector<std::string>{"install", "launch"}));
  }
}

// A save file that gives no player falls back to its backup, the previous good copy: the player
// keeps their progress, a damaged file is set aside, and the next save writes the main file again
// while the backup still holds the player.
TEST_F(PlayerDataPersistenceTest, ASaveThatGivesNoPlayerLoadsItsBackup) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: the main file is missing
  } cases[] = {
      {"not JSON", "this is not a save file"},
      {"a bad record", R"({"UserData": {"StarCount": "many"}})"},
      {"a float beyond a float's range", R"({"UserData": {"GameSpeed": 1e39}})"},
      {"a number beyond a double's range", R"({"UserData": {"GameSpeed": 1e400}})"},
      {"no record", "{}"},
      {"missing", nullptr},
  };
  const fs::path backup = eng::AtomicFile::BackupPath(SaveFilePath());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& old : SetAsideFiles()) fs::remove(old);
    UserData player;
    player.UUID = 42;
    player.StarCount = 17;
    StoreRecord(player);
    StoreRecord(player);  // now the backup holds the player too
    if (c.content)
      WriteSaveFile(c.content);
    else
      fs::remove(SaveFilePath());
    logs.lines.clear();
    cloud->events.clear();
    Init();
    ASSERT_TRUE(GameRoot::Instance()->IsInit());
    EXPECT_FALSE(Const::IsNewUser());
    EXPECT_EQ(UDS().GetUD().UUID, 42);
    EXPECT_EQ(UDS().GetUD().StarCount, 17);
    EXPECT_TRUE(logs.Contains(SaveFilePath().string()));
    EXPECT_TRUE(logs.Contains("loaded from its backup " + backup.string()));
    const auto aside = SetAsideFiles();
    ASSERT_EQ(aside.size(), c.content ? 1u : 0u);
    if (c.content) {
      std::ifstream in(aside[0]);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);
    }

    UDS().GetUD().StarCount = 18;
    Frames(1);
    ASSERT_TRUE(UDS().SaveNow());
    EXPECT_EQ(StoredRecord()["StarCount"], 18);
    std::ifstream in(backup);
    EXPECT_EQ(nlohmann::json::parse(in)["UserData"]["StarCount"], 17);
  }
}

// A save file that is no regular file, or larger than any save, is not read at all (a link to
// /dev/zero would fill the memory): it takes the damaged file's path, the backup loads and the
// file is set aside as it is.
TEST_F(PlayerDataPersistenceTest, ASaveThatIsNoRegularFileOrTooLargeIsSetAsideUnread) {
  const struct {
    const char* name;
    void (*make)(const fs::path&);
  } cases[] = {
      {"a link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
      {"a folder", [](const fs::path& file) { fs::create_directory(file); }},
      {"too large", [](const fs::path& file) {
         std::ofstream(file, std::ios::binary) << "{}";
         fs::resize_file(file, eng::SaveFile::kMaxFileBytes + 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& old : SetAsideFiles()) fs::remove_all(old);
    UserData player;
    player.UUID = 42;
    player.StarCount = 17;
    StoreRecord(player);
    StoreRecord(player);  // now the backup holds the player too
    fs::remove(SaveFilePath());
    c.make(SaveFilePath());
    logs.lines.clear();
    Init();
    ASSERT_TRUE(GameRoot::Instance()->IsInit());
    EXPECT_EQ(UDS().GetUD().StarCount, 17);
    EXPECT_TRUE(logs.Contains("loaded from its backup"));
    ASSERT_EQ(SetAsideFiles().size(), 1u);
    ASSERT_TRUE(UDS().SaveNow());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SaveFilePath())));
    EXPECT_EQ(StoredRecord()["StarCount"], 17);
  }
}

// When neither the file nor its backup reads, both are set aside before a new player starts, so
// that the new player's saves never replace what is left of the old one.
TEST_F(PlayerDataPersistenceTest, WhenNeitherCopyReadsBothAreSetAsideBeforeANewPlayerStarts) {
  const fs::path backup = eng::AtomicFile::BackupPath(SaveFilePath());
  WriteSaveFile("damaged main");
  std::ofstream(backup, std::ios::binary) << R"({"UserData": {"StarCount": "many"}})";
  Init();
  ASSERT_TRUE(GameRoot::Instance()->IsInit());
  EXPECT_TRUE(Const::IsNewUser());
  for (int save = 0; save < 2; ++save) {
    Frames(1);
    ASSERT_TRUE(UDS().SaveNow());
  }
  std::map<std::string, std::string> kept;  // set-aside name prefix -> content
  for (const auto& entry : fs::directory_iterator(DataFolder())) {
    const std::string name = entry.path().filename().string();
    const auto tag = name.find(".unreadable-");
    if (tag == std::string::npos) continue;
    std::ifstream in(entry.path());
    kept[name.substr(0, tag)] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_EQ(kept, (std::map<std::string, std::string>{{"SaveFile.dat", "damaged main"},
                                                      {"SaveFile.dat.bak", R"({"UserData": {"StarCount": "many"}})"}}));
  EXPECT_TRUE(logs.HasError(SaveFilePath().string() + " cannot be read"));
  EXPECT_TRUE(logs.HasError(backup.string() + " cannot be read (StarCount: expected a number, not string)"));
}

TEST_F(PlayerDataPersistenceTest, OwedClearRewardsAreGrantedOnceAndSavedWithTheFile) {
  player_test::FillConfig(
      {{"Default_Stage_Clear_Rewards", "[1001,1002,1003,999]"}, {"Balance_Base_Coin_Per_Hit", "10"}});
  player_test::FillRewards(
      {{"1001", "Coin_A", "100", ""}, {"1002", "Dice", "5", ""}, {"1003", "Coin_A_Multyply", "2", ""}});
  player_test::FillStarRewards({{1, "Inc_StageClearReward", 1}});
  UserData stored;
  stored.UUID = 7;
  stored.Inventory[E_ItemType::Coin_A] = 40;
  stored.Inventory[E_ItemType::Dice] = 30;
  stored.StageRecord.Stage = 3;
  stored.StageRecord.HasPendingStageClear = true;
  stored.StageRecord.PendingClearedStage = 3;
  stored.StageRecord.HasReceivedClearReward = false;
  StoreRecord(stored);

  Init();
  const UserData& u = UDS().GetUD();
  EXPECT_EQ(u.StageRecord.Stage, 4);
  EXPECT_EQ(u.StageRecord.OwedClearRewardStage, 0);
  // 40 + 100 + (2 + 1 bonus) units of the new stage's 48 coins.
  EXPECT_EQ(u.Inventory.at(E_ItemType::Coin_A), LargeNumber(40 + 100 + 3 * 48));
  EXPECT_EQ(u.Inventory.at(E_ItemType::Dice), LargeNumber(35));
  EXPECT_TRUE(logs.HasError("Clear reward 999 of Stage 3 has no RewardData row"));
  EXPECT_EQ(StoredRecord()["StageRecord"]["OwedClearRewardStage"], 0);
  EXPECT_EQ(StoredRecord()["Inventory"]["Coin_A"]["coefficient"], 284);

  Init();
  EXPECT_EQ(UDS().GetUD().Inventory.at(E_ItemType::Coin_A), LargeNumber(284));
}

TEST_F(PlayerDataPersistenceTest, AnOnboardingLeftByAnOlderVersionIsCompletedAtLoad) {
  Engine().Service<eng::Assets>().RegisterText(TutorialDataLoader::RESOURCES_PATH, R"({"onboardingSequence": [
    {"actionType": "ShowDialogue", "dialogueMessageKeys": ["Hello"]},
    {"actionType": "SetFlag", "tutorialStep": "Upgrade_Complete"},
    {"actionType": "SetFlag", "tutorialStep": "Roll_Button"},
    {"actionType": "Teleport", "tutorialStep": "FirstShield_Ready"},
    {"actionType": "ShowTutorial", "tutorialStep": "Shield_Container"},
    {"actionType": "EndTutorial", "tutorialStep": "FirstSteal_Complete"}
  ]})");
  UserData stored;
  stored.UUID = 7;
  stored.TutorialProgress.CompletedSteps = {E_TutorialStep::Roll_Button};
  stored.LastFreeBoosterTime = DateTime(2025, 3, 10, 6, 0, 0);  // a free booster is due
  StoreRecord(stored);
  std::vector<E_TutorialStep> announced;
  auto subscription = TutorialEvents::SubscribeCompleted([&](E_TutorialStep s) { announced.push_back(s); });

  Init();
  EXPECT_EQ(UDS().GetUD().TutorialProgress.CompletedSteps,
            (std::set<E_TutorialStep>{E_TutorialStep::Roll_Button, E_TutorialStep::Upgrade_Complete,
                                      E_TutorialStep::FirstSteal_Complete, E_TutorialStep::Onboarding_Complete}));
  EXPECT_TRUE(logs.Contains("[UserDataSystem] Auto-completed tutorial step: Upgrade_Complete"));
  // Told once, although the links were connected twice (the fixture, then the root).
  EXPECT_EQ(logs.Count("레거시 온보딩 데이터 감지"), 1);
  // The boosters were told of the load before the repair: still locked then, none was given.
  EXPECT_TRUE(UDS().GetUD().BoosterRecordMap.empty());
  EXPECT_TRUE(announced.empty());
  Frames(2);
  EXPECT_EQ(announced,
            (std::vector<E_TutorialStep>{E_TutorialStep::Upgrade_Complete, E_TutorialStep::FirstSteal_Complete,
                                         E_TutorialStep::Onboarding_Complete}));
  // The completions asked for a save with the file before the root was ready: it ran after.
  EXPECT_EQ(StoredRecord()["TutorialProgress"]["CompletedSteps"].size(), 4u);
}

TEST_F(PlayerDataPersistenceTest, AnOnboardingInProgressIsLeftAlone) {
  UserData stored;
  stored.UUID = 7;
  stored.TutorialProgress.CompletedSteps = {E_TutorialStep::Roll_Button};
  stored.TutorialProgress.OnboardingStepIndex = 0;
  StoreRecord(stored);
  Init();
  EXPECT_EQ(UDS().GetUD().TutorialProgress.CompletedSteps.size(), 1u);
  EXPECT_TRUE(logs.Contains("[UserDataSystem] 온보딩 진행 중 (단계 0). 자동 완료하지 않습니다."));
}

TEST_F(PlayerDataPersistenceTest, AnExistingPlayerDueAFreeBoosterGetsOneAtLoad) {
  UserData stored;
  stored.UUID = 7;
  stored.TutorialProgress.CompletedSteps = {E_TutorialStep::Onboarding_Complete};
  stored.LastFreeBoosterTime = DateTime(2025, 3, 10, 7, 59, 0);
  StoreRecord(stored);
  Init();
  EXPECT_EQ(UDS().GetUD().LastFreeBoosterTime, DateTime(2025, 3, 10, 12, 0, 0));
  EXPECT_EQ(UDS().GetUD().BoosterRecordMap.size(), 1u);
  EXPECT_NE(UDS().GetUD().BoosterRecordMap.count(E_BoostType::Boost_GoldRush), 1u);
}

}  // namespace
