/*
 * Drives EtcManager through a player's session: the periodic autosave, pausing and resuming,
 * quitting, and the back key. The tests change the live record, advance the harness clock or send
 * an engine event, then read the stored file, the log and the fake notifications. Etc().Init() has
 * to run before the behaviour under test. BackKeyTest adds registered popups and an initialised
 * PopupManager to the same fixture, and judges each press by the number of popups left open.
 */
#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/ThreadPool.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/EventSystem.h"
#include "game/boot/EtcManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "sdk/notifications/FakeLocalNotifications.h"
#include "sdk/notifications/Notifications.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using player_test::PlayerDataTest;

class LifecycleTest : public PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    Engine().Service<sdk::Notifications>().Use(push);
    Engine().Service<eng::Localization>().LoadFile(
        eng::Localization::DefaultTermsFile(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content"));
  }
  EtcManager& Etc() { return *EtcManager::Instance(); }
  // Frames that let the worker threads finish their jobs.
  bool RunWorkersUntil(const std::function<bool()>& done, double limit = 5) {
    // Waiting for idle workers before each check keeps the result independent of real thread
    // speed, as the frames alone do not wait for a job.
    return RunUntil(
        [&] {
          Engine().Workers().WaitIdle();
          return done();
        },
        limit);
  }
  // Gives -1 when nothing is stored, so a missing save cannot be mistaken for a stored count of 0.
  int StoredStarCount() {
    auto record = StoredRecord();
    return record.is_null() ? -1 : record.at("StarCount").get<int>();
  }

  std::shared_ptr<sdk::FakeLocalNotifications> push = std::make_shared<sdk::FakeLocalNotifications>();
};

// Init comes at 2 s and the record at 5 s. The first save is due at 2 + 30 = 32 s, so the interval
// counts from Init and not from the moment the record is ready, which would give 35 s.
TEST_F(LifecycleTest, AutosaveEvery30SecondsFromInitOnceTheRootIsReady) {
  Advance(2.0);
  Etc().Init();
  Advance(3.0);
  UserData& record = UseRecord();
  record.StarCount = 7;
  ASSERT_TRUE(RunWorkersUntil([&] { return Etc().IsSaving(); }, 40));
  const double started = Engine().RealtimeSinceStartup();
  EXPECT_GT(started, 32.0);
  EXPECT_LT(started, 32.0 + 2 * testing_support::EngineHarness::kFrame);
  ASSERT_TRUE(RunWorkersUntil([&] { return !Etc().IsSaving(); }));
  EXPECT_EQ(StoredStarCount(), 7);
  EXPECT_TRUE(logs.Contains("[EtcManager] 자동 저장 완료 - Time: "));
  const double ended = Etc().LastSaveTime();

  ASSERT_TRUE(RunWorkersUntil([&] { return Etc().IsSaving(); }, 40));
  // Later intervals count from the end of the last save, not from its start.
  EXPECT_NEAR(Engine().RealtimeSinceStartup(), ended + 30.0, 2 * testing_support::EngineHarness::kFrame);
}

TEST_F(LifecycleTest, TheAutosaveWritesTheCopyTakenWhenItStarted) {
  UserData& record = UseRecord();
  record.StarCount = 5;
  Etc().Init();
  // Plain RunUntil stops at the frame that starts the save without waiting for the worker, so the
  // record can change before the job is known to be done.
  ASSERT_TRUE(RunUntil([&] { return Etc().IsSaving(); }, 40));
  // The live record changes while the worker writes the copy.
  record.StarCount = 99;
  ASSERT_TRUE(RunWorkersUntil([&] { return !Etc().IsSaving(); }));
  EXPECT_EQ(StoredStarCount(), 5);
  // A later file save takes the live value.
  EXPECT_TRUE(UDS().SaveNow());
  EXPECT_EQ(StoredStarCount(), 99);
}

TEST_F(LifecycleTest, PauseSendsTheHeartbeatSchedulesNotificationsAndSavesEvenWhenTheBotStepFails) {
  Etc().Init();
  UserData& record = UseRecord();
  record.StarCount = 21;
  record.Inventory[E_ItemType::Shield] = LargeNumber(0);
  record.Inventory[E_ItemType::Dice] = LargeNumber(30);
  // The co_return after the throw is never reached, but it makes the lambda a coroutine: the
  // exception is kept in the task and appears when the task is awaited, not at the call.
  Etc().BotPauseStep = []() -> eng::Task<void> {
    throw std::runtime_error("bot roster broken");
    co_return;
  };
  int heard = 0;
  // Pauses add 1 and resumes add 10, so one sum tells both apart: 1 after the pause, 11 after the
  // resume, and still 11 once the listener is removed.
  const int listener = Etc().SetOnPause([&](bool paused) { heard += paused ? 1 : 10; });
  Advance(10.0);
  Engine().SetPaused(true);
  EXPECT_TRUE(Etc().PauseRoutine().IsCompleted());  // the save ran within the pause notification
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(logs.HasError("[EtcManager] 앱 일시정지 중 오류 발생: bot roster broken"));
  EXPECT_EQ(UDS().GetRecordCount(E_RecordCountKeys::HeartBeartCount), 1);
  EXPECT_EQ(StoredStarCount(), 21);
  EXPECT_TRUE(logs.Contains("[EtcManager] 동기 저장 완료"));
  // The one notification is for the missing shield, with a star count above 20; the dice are
  // already at their full 30 and need none.
  ASSERT_EQ(push->pending.size(), 1u);
  EXPECT_EQ(push->pending[0].delaySeconds, 5.0);
  EXPECT_EQ(push->pending[0].smallIcon, "icon_0");
  Frames(3);  // the analytics send waits for the root
  bool heartbeat = false;
  for (const auto& e : cloud->events)
    if (e.name == "heart_beat") {
      heartbeat = true;
      EXPECT_EQ(e.parameters.at(0).name, "time");
      // The value is the 10 whole seconds played; std::get throws if the parameter holds another
      // type.
      EXPECT_EQ(std::get<std::int64_t>(e.parameters.at(0).value), 10);
    }
  EXPECT_TRUE(heartbeat);

  Engine().SetPaused(false);
  EXPECT_EQ(heard, 11);
  EXPECT_EQ(push->cancelAllCalls, 1);
  EXPECT_TRUE(push->pending.empty());
  // Resuming sets the play time back to zero, so the 9.5 s below are measured alone and stay under
  // the heartbeat's limit.
  EXPECT_EQ(Etc().LogStageTime(), 0.0);
  Etc().RemoveOnPause(listener);

  // 9.5 s of play: no heartbeat; star count 20: no shield notification.
  record.StarCount = 20;
  Advance(9.5);
  Engine().SetPaused(true);
  EXPECT_EQ(UDS().GetRecordCount(E_RecordCountKeys::HeartBeartCount), 1);
  EXPECT_TRUE(push->pending.empty());
  EXPECT_EQ(heard, 11);
}

TEST_F(LifecycleTest, TheFullDiceNotificationComesWhenTheDiceWillBeFull) {
  struct Case {
    const char* recharge;
    double minutes;
  };
  Etc().Init();
  // No bot roster here: the bot steps would first have to build one.
  Etc().BotPauseStep = [] { return eng::CompletedTask(); };
  Etc().BotResumeStep = [] { return eng::CompletedTask(); };
  // From 12 dice to 30 there are 18 to gain, one recharge every 10 minutes, 7 of which have
  // passed. At 1 per recharge that is 180 - 7 = 173 minutes; at 4 it takes 5 recharges, 50 - 7 =
  // 43.
  for (const Case c : {Case{"1", 173.0}, Case{"4", 43.0}}) {
    player_test::FillConfig({{"Default_Dice_Recharge_Count", c.recharge}});
    SetClock(eng::DateTime(2025, 3, 10, 10, 10, 0));
    UserData& record = UseRecord();
    record.Inventory[E_ItemType::Dice] = LargeNumber(12);
    record.Inventory[E_ItemType::Shield] = LargeNumber(3);
    record.LastDiceRegenTime = eng::DateTime(2025, 3, 10, 10, 3, 0);
    push->pending.clear();
    Engine().SetPaused(true);
    Engine().SetPaused(false);
    // Resuming cancels what is pending, so the check reads the list of sent notifications, which
    // outlasts it and is emptied for the next case.
    ASSERT_EQ(push->sent.size() > 0, true) << c.recharge;
    EXPECT_NEAR(push->sent.back().delaySeconds, c.minutes * 60.0, 1.0) << c.recharge;
    push->sent.clear();
  }
}

TEST_F(LifecycleTest, TheQuitRequestSavesBeforeTheApplicationEnds) {
  Etc().Init();
  UserData& record = UseRecord();
  record.StarCount = 3;
  EXPECT_TRUE(Engine().Quit());
  // Read with no frame in between, so the save must be complete when Quit returns.
  EXPECT_EQ(StoredStarCount(), 3);
  EXPECT_TRUE(logs.Contains("[EtcManager] 게임 종료 요청 - 최종 저장 완료"));
  EXPECT_FALSE(Etc().FinalSaveFailed());
}

// A full disk or a read-only folder: the pause and quit saves log their failure, never a
// completed save, the run learns that its final save failed, and the stored file stays intact.
TEST_F(LifecycleTest, FailedPauseAndQuitSavesAreReportedAsFailures) {
  Etc().Init();
  UserData& record = UseRecord();
  record.StarCount = 3;
  ASSERT_TRUE(UDS().SaveNow());
  Frames(1);
  // The file holds 3 and the live record 4, so a save that got through despite the failure would
  // show as 4.
  record.StarCount = 4;
  // Drops earlier lines, so the checks for missing success messages cover the failing saves alone.
  logs.lines.clear();

  eng::AtomicFile::FailNextWrite(SaveFilePath(), eng::AtomicFile::FailPoint::Write, 10);
  Engine().SetPaused(true);
  ASSERT_TRUE(RunUntil([&] { return Etc().PauseRoutine().IsCompleted(); }, 2));
  EXPECT_TRUE(logs.HasError("[EtcManager] 게임 데이터 동기 저장 중 오류 발생: "));
  EXPECT_FALSE(logs.Contains("[EtcManager] 동기 저장 완료"));
  EXPECT_EQ(StoredStarCount(), 3);
  Engine().SetPaused(false);
  Frames(1);

  eng::AtomicFile::FailNextWrite(SaveFilePath(), eng::AtomicFile::FailPoint::Replace);
  // A failed save does not hold up the quit: the call still returns true, and the failure is told
  // by the log and FinalSaveFailed.
  EXPECT_TRUE(Engine().Quit());
  EXPECT_TRUE(logs.Has(eng::LogLevel::Error, "[EtcManager] 게임 종료 요청 - 최종 저장 실패"));
  EXPECT_FALSE(logs.Contains("최종 저장 완료"));
  EXPECT_TRUE(Etc().FinalSaveFailed());
  EXPECT_EQ(StoredStarCount(), 3);
}

class BackKeyTest : public LifecycleTest {
 protected:
  void SetUp() override {
    LifecycleTest::SetUp();
    auto& assets = Engine().Service<eng::Assets>();
    PopupPrefabs::RegisterAll(assets);
    for (const char* key : {"PopupA", "PopupB"})
      assets.RegisterPrefab(key, [key](eng::Transform* parent) -> eng::GameObject& {
        eng::GameObject& root = PopupPrefabs::PopupRootObject(key, parent, true, false);
        root.AddComponent<PopupRoot>().captureScreen = false;
        return root;
      });
    auto init = PopupManager::Instance()->Init();
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 2));
    Etc().Init();
  }
  // Waits until the popup is open, so a following Back finds it. A failed ASSERT_TRUE leaves just
  // this helper, not the calling test.
  void Open(const char* key, E_PopupType type) {
    auto t = PopupManager::Instance()->Add<PopupRoot>(key, type);
    ASSERT_TRUE(RunUntil([&] { return t.IsCompleted(); }, 1));
  }
  void Back() { eng::EventSystem::Get().InjectBackKey(); }
  // Shares its name with the helper above, but without arguments it counts the open popups.
  int Open() { return PopupManager::Instance()->PopupCount(); }
};

// The second press, 0.3 s after the first, is ignored; the third, at about 0.8 s, closes the last
// popup. It comes just 0.5 s after the ignored one, so an ignored press must not restart the
// delay.
TEST_F(BackKeyTest, PressesWithin750MsCountOnce) {
  Open("PopupA", E_PopupType::Default);
  Open("PopupB", E_PopupType::Default);
  Back();
  Frames(1);
  EXPECT_EQ(Open(), 1);
  Advance(0.3);
  Back();
  Frames(1);
  EXPECT_EQ(Open(), 1);  // within the delay
  Advance(0.5);
  Back();
  Frames(1);
  EXPECT_EQ(Open(), 0);
}

TEST_F(BackKeyTest, NothingClosesWhileTheSpinnerShowsOrTheFrontPopupMayNotClose) {
  Open("PopupA", E_PopupType::Default);
  // The protected popup is in front, and the press must not pass through it to close PopupA behind
  // it.
  Open("PopupB", E_PopupType::DoNotClose);
  Back();
  Frames(1);
  EXPECT_EQ(Open(), 2);
  PopupManager::Instance()->CloseAllPopup();
  Frames(2);
  Open("PopupA", E_PopupType::Default);
  PopupManager::Instance()->ShowLoading();
  // A full second takes the press past the 750 ms delay, so the spinner is what stops it.
  Advance(1.0);
  Back();
  Frames(1);
  EXPECT_EQ(Open(), 1);
  PopupManager::Instance()->HideLoading();
  Advance(1.0);
  Back();
  Frames(1);
  EXPECT_EQ(Open(), 0);
}

// With no popup to close, the press ends in a logged error; the frames go on and the active scene
// stays the same.
TEST_F(BackKeyTest, WithoutPopupsAnEmptySceneStackChangesNothing) {
  Back();
  Frames(2);
  EXPECT_TRUE(logs.HasError("[EtcManager] Update 중 오류 발생: "));
  EXPECT_EQ(Engine().ActiveScene().Name(), "Untitled");
}

}  // namespace
