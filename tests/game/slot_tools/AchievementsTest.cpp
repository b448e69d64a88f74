// The achievements: counting by kind and machine, the saved keys, the take and the waiting flag.
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/core/GameObject.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LocalPreferences.h"
#include "game/slot/kestrom/GameEvents.h"
#include "game/slot/kestrom/GlobalTimer.h"
#include "game/slot/kestrom/SlotPlayer.h"
#include "game/slot_tools/Achievement.h"
#include "game/slot_tools/AchievementsController.h"
#include "game/slot_tools/AchievementsGUIController.h"
#include "game/slot_tools/AchievementsLine.h"
#include "game/slot_tools/AchievementsPU.h"
#include "game/slot_tools/DaysRowAchievement.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kestrom::GameEvents;

// Sets up what the achievements depend on: saved data kept in the test's own folder, a player to
// receive rewards, and a started controller that holds the achievements. A test makes its
// achievements with Make, then passes them to List, which runs the frame that starts them.
class AchievementsTest : public testing_support::EngineTest {
 protected:
  AchievementsTest() {
    eng::DataFolderOptions options;
    options.dataDir = DataFolder();
    eng::Environment::Get().SetFolders(eng::DataFolders::Resolve(options));
    player = &eng::GameObject::Create("Player").AddComponent<Kestrom::SlotPlayer>();
  }
  // A list of the given achievements, started.
  Kestrom::AchievementsController& List(const std::vector<Kestrom::Achievement*>& items) {
    auto& list = eng::GameObject::Create("Achievements").AddComponent<Kestrom::AchievementsController>();
    for (auto* a : items) list.achievements.emplace_back(a);
    flags.clear();
    // Subscribed before the first frame, so that a change of the flag during the start is recorded
    // as well.
    list.HaveTargetAchievedEvent.Add([this](bool f) { flags.push_back(f); });
    Frames(1);
    return list;
  }
  // Creates an achievement without running a frame, so saved counts or other fields can still be
  // set before List starts it. With no machines given, spins on any machine count.
  template <class T>
  T& Make(int target, int reward, std::vector<std::string> machines = {}) {
    auto& a = eng::GameObject::Create("A").AddComponent<T>();
    a.targetCount = target;
    a.achReward = reward;
    a.machineIDs = std::move(machines);
    return a;
  }
  Kestrom::SlotPlayer* player = nullptr;
  std::vector<bool> flags;
};

TEST_F(AchievementsTest, FiveSpinsReachTheTargetAndTheTakePaysOnce) {
  auto& spins = Make<Kestrom::SpinsCountAchievement>(5, 100);
  auto& list = List({&spins});
  // One spin more than the target of 5; the sixth must not raise the count.
  for (int i = 0; i < 6; ++i) GameEvents::SpinEvent().Invoke("any machine");
  EXPECT_EQ(spins.CurrentCount, 5);
  EXPECT_TRUE(list.HaveTargetAchieved);
  EXPECT_EQ(LocalPreferences::Get().GetInt("achievement_count_spinscount"), 5);
  // Read before the take, so the check is on the difference and does not depend on the player's
  // starting balance.
  const int64_t coins = player->Coins();
  spins.OnGetRewardEvent();
  EXPECT_EQ(player->Coins(), coins + 100);
  EXPECT_TRUE(spins.RewardReceived);
  EXPECT_EQ(LocalPreferences::Get().GetInt("achievement_received_spinscount"), 1);
  // The flag means a reached target that is still to be taken, so the take clears it although the
  // count stays at 5.
  EXPECT_FALSE(list.HaveTargetAchieved);
  EXPECT_FALSE(flags.back());
}

TEST_F(AchievementsTest, OnlyTheListedMachinesCount) {
  auto& wins = Make<Kestrom::WinCountAchievement>(3, 0, {"A"});
  List({&wins});
  GameEvents::WinEvent().Invoke("B");
  GameEvents::WinEvent().Invoke("A");
  EXPECT_EQ(wins.CurrentCount, 1);
}

// The count is limited after every event: 30 - 50 stops at 0, and the first large win stops at
// 100. The second is therefore added to 100. Without the limit the two would make 4,000,000,000,
// beyond the 2,147,483,647 a signed 32-bit integer can hold.
TEST_F(AchievementsTest, CoinAmountsStayWithinZeroAndTheTarget) {
  auto& coins = Make<Kestrom::WinCoinsAmountAchievement>(100, 5);
  List({&coins});
  GameEvents::WinCoinsEvent().Invoke("A", 30);
  GameEvents::WinCoinsEvent().Invoke("A", -50);
  EXPECT_EQ(coins.CurrentCount, 0);
  GameEvents::WinCoinsEvent().Invoke("A", 2000000000);
  GameEvents::WinCoinsEvent().Invoke("A", 2000000000);
  EXPECT_EQ(coins.CurrentCount, 100);
}

TEST_F(AchievementsTest, OneLoadedAtItsTargetDoesNotListenAndADestroyedOneHearsNothing) {
  // Saved before the achievement starts, which makes it load a count equal to its target of 4.
  LocalPreferences::Get().SetInt("achievement_count_spinscount", 4);
  auto& spins = Make<Kestrom::SpinsCountAchievement>(4, 1);
  auto& coins = Make<Kestrom::WinCoinsAmountAchievement>(100, 1);
  auto& list = List({&spins, &coins});
  EXPECT_TRUE(list.HaveTargetAchieved) << "loaded at the target, not taken";
  // A finished achievement has nothing left to count and does not subscribe, while the unfinished
  // one below accounts for one listener.
  EXPECT_EQ(GameEvents::SpinEvent().Count(), 0u);
  EXPECT_EQ(GameEvents::WinCoinsEvent().Count(), 1u);
  eng::DestroyImmediate(&coins.GetGameObject());
  // The listener must go with its object, or raising the event on the next line would call into a
  // destroyed achievement.
  EXPECT_EQ(GameEvents::WinCoinsEvent().Count(), 0u);
  GameEvents::WinCoinsEvent().Invoke("A", 10);
}

TEST_F(AchievementsTest, TheWindowShowsOneRowPerAchievementAndTheRowTakesOnce) {
  // The row template: count text, reward text and group, take button.
  eng::RectTransform& row = eng::RectTransform::Create("Row");
  auto& line = row.GetGameObject().AddComponent<Kestrom::AchievementsLine>();
  line.countText = &eng::RectTransform::Create("Count", &row).GetGameObject().AddComponent<eng::Text>();
  eng::RectTransform& group = eng::RectTransform::Create("Reward", &row);
  line.rewardGroup = &group.GetGameObject();
  line.rewardCountText = &group.GetGameObject().AddComponent<eng::Text>();
  line.getButton = &eng::RectTransform::Create("Take", &row).GetGameObject().AddComponent<eng::Button>();
  // The row is a template for the window's rows and is not itself shown.
  row.GetGameObject().SetActive(false);

  auto& spins = Make<Kestrom::SpinsCountAchievement>(2, 100);
  auto& wins = Make<Kestrom::WinCountAchievement>(9, 5);
  spins.achievementsLineTemplate = &line;
  wins.achievementsLineTemplate = &line;
  auto& list = List({&spins, &wins});
  auto& flag = eng::GameObject::Create("Flag").AddComponent<eng::Image>();
  eng::GameObject::Create("Menu").AddComponent<Kestrom::AchievementsGUIController>().actionFlagImage = &flag;

  eng::RectTransform& windowRt = eng::RectTransform::Create("Window");
  auto& window = windowRt.GetGameObject().AddComponent<Kestrom::AchievementsPU>();
  window.LinesParent = &eng::RectTransform::Create("Lines", &windowRt);
  window.scrollFlag = &eng::RectTransform::Create("Scroll", &windowRt).GetGameObject();
  window.RefreshWindow();
  // The second refresh must replace the rows of the first. If it added to them, the checks below
  // would find four.
  window.RefreshWindow();
  Frames(2);
  ASSERT_EQ(window.achievementsLines.size(), 2u);
  // The true includes inactive rows, so a leftover that was merely hidden would be counted too.
  EXPECT_EQ(window.LinesParent->GetGameObject().GetComponentsInChildren<Kestrom::AchievementsLine>(true).size(), 2u);
  EXPECT_FALSE(window.scrollFlag->ActiveSelf());
  EXPECT_FALSE(flag.Enabled());

  // The same row object is kept through the spins and the take, which shows that it updates in
  // place.
  Kestrom::AchievementsLine& first = *window.achievementsLines[0];
  GameEvents::SpinEvent().Invoke("A");
  GameEvents::SpinEvent().Invoke("A");
  EXPECT_EQ(first.countText->GetText(), "2/2");
  EXPECT_TRUE(first.getButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(first.rewardGroup->ActiveSelf());
  EXPECT_TRUE(flag.Enabled());
  const int64_t coins = player->Coins();
  first.GetButton_Click();
  // Capturing starts between the two clicks, so the message found is the answer to the second one,
  // which pays nothing more.
  testing_support::LogCapture log;
  first.GetButton_Click();
  EXPECT_EQ(player->Coins(), coins + 100);
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "reward received"));
  EXPECT_FALSE(first.getButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(flag.Enabled());
  EXPECT_FALSE(list.HaveTargetAchieved);
}

// Runs the row twice with a one-day timer: 25 hours away breaks it and sets the count of 3 back to
// 0, while 23 hours away keeps it.
TEST_F(AchievementsTest, TheDaysRowRestartsAfterAMissedDayAndCountsOnOtherwise) {
  eng::DateTime now(2026, 6, 1, 9, 0, 0, eng::DateTimeKind::Local);
  // Captures now by reference, so moving that variable moves the time for both the timer and the
  // achievement.
  const Kestrom::GlobalTimer::Clock clock = [&now] { return now; };
  for (int hoursAway : {25, 23}) {
    // The timer object is a temporary; what remains for the achievement to find is the start time
    // kept under its name. The second pass starts it anew from the time reached by then.
    Kestrom::GlobalTimer("slot_daysrowachievement_timer", 1, 0, 0, 0, clock);
    LocalPreferences::Get().SetInt("achievement_count_daysrow", 3);
    now = now.AddSeconds(hoursAway * 3600.0);
    auto& days = Make<Kestrom::DaysRowAchievement>(7, 50);
    // Must be set before List starts the achievement, which compares the times as it starts.
    days.deviceClock = clock;
    testing_support::LogCapture log;
    List({&days});
    EXPECT_TRUE(days.IsWork);
    if (hoursAway == 25) {
      EXPECT_EQ(days.CurrentCount, 0);
      // 25 hours are printed as one day and one hour.
      EXPECT_TRUE(log.Contains("daysrow interrupted, timespan: 1.01:00:00"));
      EXPECT_TRUE(log.Has(eng::LogLevel::Info, "start new"));
    } else {
      EXPECT_EQ(days.CurrentCount, 3);
      EXPECT_TRUE(log.Contains("daysrow not interrupted, timespan: 23:00:00"));
      // After 23 hours the day has 3,600 s left and each round moves the clock by one, so 3,601
      // rounds cover it with one to spare. The loop stops as soon as the count leaves 3.
      for (int s = 0; s < 3601 && days.CurrentCount == 3; ++s) {
        now = now.AddSeconds(1);
        Frames(1);
      }
      EXPECT_EQ(days.CurrentCount, 4);
      EXPECT_TRUE(log.Has(eng::LogLevel::Info, "daysrow time passed"));
      EXPECT_TRUE(days.IsWork) << "the next day's timer";
    }
    // The achievement and its controller are both removed at once, so that the next pass starts
    // without listeners or a controller from this one.
    eng::DestroyImmediate(&days.GetGameObject());
    eng::DestroyImmediate(&Kestrom::AchievementsController::Instance()->GetGameObject());
  }
}

}  // namespace
