/*
 * Checks the bet and spin counters of the controls, the blocking of their buttons, the timing of
 * the spin button and the player's coins and levels. Most tests take the started controls of a
 * small machine, call a setter, and compare both the value kept and the events raised. Recorded
 * events are cleared between steps where an expectation is about the last change alone. Components
 * start on a frame and control activity is applied on one, so the tests run frames before they
 * look; held presses are measured by advancing time.
 */
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "game/core/LocalPreferences.h"
#include "game/slot/kestrom/LineBehavior.h"
#include "game/slot/kestrom/LinesController.h"
#include "game/slot/kestrom/PlayerPrefsExtension.h"
#include "game/slot/kestrom/SceneButton.h"
#include "game/slot/kestrom/SlotMenuController.h"
#include "game/slot/kestrom/SpinButtonBehavior.h"
#include "tests/game/slot/kestrom/SlotMachineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kestrom::SlotControls;
using Kestrom::SlotPlayer;
using Kestrom::SpinButtonBehavior;

class SlotControlsTest : public slot_machine_test::SlotMachineTest {
 protected:
  // Builds a machine with one reel and hands out its controls once they have found their player.
  // The check is an EXPECT because the ASSERT macros cannot be used in a function that returns a
  // value.
  SlotControls& Started() {
    Make({{0, 1, 2}});
    EXPECT_TRUE(Controls().Initialized());
    return Controls();
  }
};

TEST_F(SlotControlsTest, StartWaitsForThePlayerThenSetsTheDefaults) {
  eng::GameObject& go = eng::GameObject::Create("Controls");
  auto& controls = go.AddComponent<SlotControls>();
  Frames(5);
  // With no player about, five frames change nothing and the line bet stays 0. Adding the player
  // is enough to let the waiting start go on, without another call to the controls.
  EXPECT_FALSE(controls.Initialized());
  EXPECT_EQ(controls.LineBet, 0);
  eng::GameObject::Create("Player").AddComponent<SlotPlayer>();
  Frames(2);
  EXPECT_TRUE(controls.Initialized());
  EXPECT_EQ(controls.LineBet, 1);
  EXPECT_EQ(controls.AutoSpinCount, 2147483647);
  EXPECT_EQ(controls.FreeSpins, 0);
}

TEST_F(SlotControlsTest, BetsLinesAndTotals) {
  SlotControls& c = Started();
  auto& lines = c.GetGameObject().AddComponent<Kestrom::LinesController>();
  for (int i = 1; i <= 9; ++i)
    eng::GameObject::Create("Line " + std::to_string(i), &lines.GetTransform())
        .AddComponent<Kestrom::LineBehavior>()
        .number = i;
  Frames(1);  // the lines controller gathers its lines when it starts
  c.linesController = &lines;
  std::vector<int64_t> lineBets;
  std::vector<std::pair<int, bool>> selections;
  c.ChangeLineBetEvent.Add([&](int64_t v) { lineBets.push_back(v); });
  c.ChangeSelectedLinesEvent.Add([&](int n, bool burn) { selections.emplace_back(n, burn); });

  // The cases run in order, each from the bet the one before it left. The event follows the
  // limited value, not the requested one: 0 after 5 becomes 1 and is raised, 1 after that is no
  // change, and 25 becomes 20, so a following 20 is silent.
  struct Case {
    int set, expected;
    bool raised;
  } cases[] = {{5, 5, true}, {0, 1, true}, {1, 1, false}, {25, 20, true}, {20, 20, false}, {-4, 1, true}};
  for (const Case& k : cases) {
    lineBets.clear();
    c.SetLineBet(k.set);
    EXPECT_EQ(c.LineBet, k.expected) << k.set;
    EXPECT_EQ(lineBets.size(), k.raised ? 1u : 0u) << k.set;
  }
  // From the highest bet the loop goes back to the lowest.
  c.SetLineBet(20);
  c.LineBetLoop_Click();
  EXPECT_EQ(c.LineBet, 1);

  c.SetSelectedLinesCount(3, false);
  selections.clear();
  c.SetSelectedLinesCount(-3, true);
  EXPECT_EQ(selections, (std::vector<std::pair<int, bool>>{{1, true}}));
  // The upper limit is the number of lines gathered above, so 12 becomes 9.
  c.SetSelectedLinesCount(12, false);
  EXPECT_EQ(c.SelectedLinesCount, 9);
  selections.clear();
  c.LinesLoop_Click();
  // Going round from 9 to 1 passes false as the second value, while the ordinary step from 1 to 2
  // passes true.
  EXPECT_EQ(selections, (std::vector<std::pair<int, bool>>{{1, false}}));
  c.LinesLoop_Click();
  EXPECT_EQ(selections.back(), (std::pair<int, bool>{2, true}));

  c.SetLineBet(5);
  c.SetSelectedLinesCount(9, false);
  EXPECT_EQ(c.TotalBet(), 45);  // no hold feature: multiplier 1
  EXPECT_EQ(c.HoldMultipler(), 1);
}

TEST_F(SlotControlsTest, ApplyBetFreeSpinsAndAutoSpins) {
  SlotControls& c = Started();
  SlotPlayer& player = *SlotPlayer::Instance();
  c.SetLineBet(20);
  c.SelectedLinesCount = 5;  // a total bet of 100
  // One coin short of the bet: it is refused and nothing is taken. Exactly 100 is enough and
  // leaves 0.
  player.SetCoinsCount(99);
  EXPECT_FALSE(c.ApplyBet());
  EXPECT_EQ(player.Coins(), 99);
  player.SetCoinsCount(100);
  EXPECT_TRUE(c.ApplyBet());
  EXPECT_EQ(player.Coins(), 0);

  std::vector<int> free;
  c.ChangeFreeSpinsEvent.Add([&](int n) { free.push_back(n); });
  c.SetFreeSpinsCount(3);
  free.clear();
  // 3 less 5 stops at 0 and is reported once. Applying a free spin with none left then fails
  // without a further event.
  c.AddFreeSpins(-5);
  EXPECT_EQ(free, (std::vector<int>{0}));
  EXPECT_FALSE(c.ApplyFreeSpin());
  EXPECT_EQ(free.size(), 1u);

  std::vector<std::pair<int, int>> counters;
  c.ChangeAutoSpinsCounterEvent.Add([&](int n, int of) { counters.emplace_back(n, of); });
  // The count has a lower limit of 1. Setting it raises no counter event: the first one recorded
  // comes from the increment, 1 of 1, and the second from entering auto mode, which puts the
  // counter back to 0 of 1.
  c.SetAutoSpinsCount(0);
  EXPECT_EQ(c.AutoSpinCount, 1);
  c.IncAutoSpinsCounter();
  c.SetAutoSpinsMode();
  EXPECT_TRUE(c.Auto);
  EXPECT_EQ(counters, (std::vector<std::pair<int, int>>{{1, 1}, {0, 1}}));
  c.ResetAutoSpinsMode();
  EXPECT_FALSE(c.Auto);
  EXPECT_EQ(c.GetMoneyName(2), "coins");
  EXPECT_EQ(c.GetMoneyName(1), "coin");
}

TEST_F(SlotControlsTest, ActivityIsAppliedEachFrameUnlessBlocked) {
  SlotControls& c = Started();
  auto& menu = eng::GameObject::Create("Menu").AddComponent<Kestrom::SlotMenuController>();
  c.menuController = &menu;
  auto& spin = eng::GameObject::Create("Spin").AddComponent<SpinButtonBehavior>();
  auto& scene = spin.GetGameObject().AddComponent<Kestrom::SceneButton>();
  c.spinButton = &spin;
  c.buttons.emplace_back(&scene);
  Frames(1);

  c.SetControlActivity(true, false);
  EXPECT_FALSE(menu.ControlActivity);  // recorded, applied with the next frame
  Frames(1);
  EXPECT_TRUE(menu.ControlActivity);
  EXPECT_FALSE(spin.IsInteractable());  // the spin button's own value wins over the scene buttons'

  eng::GameObject& blocker = eng::GameObject::Create("Nudge");
  // Added twice on purpose: the list keeps both entries, and a removal takes out just one of them.
  c.AddExternalBlocker(&blocker);
  c.AddExternalBlocker(&blocker);
  c.SetControlActivity(true, true, true);
  Frames(1);
  EXPECT_FALSE(menu.ControlActivity);
  EXPECT_FALSE(spin.IsInteractable());
  c.RemoveExternalBlocker(&blocker);
  Frames(1);
  EXPECT_FALSE(menu.ControlActivity);  // one entry is still listed
  // Destroying the blocker is the other way to lift the block: the next frame drops its remaining
  // entry. The activity recorded while blocked is then applied without being set again.
  eng::DestroyImmediate(&blocker);
  Frames(1);
  EXPECT_TRUE(c.externalActivityBlockers.empty());
  EXPECT_TRUE(menu.ControlActivity);
  EXPECT_TRUE(spin.IsInteractable());

  c.SaveControlActivity();
  // The menu and the button are changed directly, past the controls. Restoring writes the saved
  // values back at once, with no frame in between, and uses up the snapshot.
  menu.SetControlActivity(false);
  scene.interactable = false;
  c.RestoreControlActivity();
  EXPECT_TRUE(menu.ControlActivity);
  EXPECT_TRUE(scene.interactable);
  EXPECT_FALSE(c.HasActivitySnapshot());
}

TEST_F(SlotControlsTest, SpinButtonClicksLongPressesAndDragOff) {
  SlotControls& c = Started();
  auto& spin = eng::GameObject::Create("Spin").AddComponent<SpinButtonBehavior>();
  spin.slotControls = &c;
  Frames(1);
  // The hold times lie on either side of the long press limit. A short hold gives a plain click at
  // release; a long one is reported while still held and ends in a long click instead of a plain
  // one.
  struct Case {
    const char* name;
    double hold;
    bool dragOff;
    int clicks, longDowns, longClicks;
  } cases[] = {
      {"released at 1.9 s", 1.9, false, 1, 0, 0},
      {"released at 2.1 s", 2.1, false, 0, 1, 1},
      {"dragged off at 1.0 s", 1.0, true, 0, 0, 0},
  };
  for (const Case& k : cases) {
    int clicks = 0, longDowns = 0, longClicks = 0, downs = 0;
    const int a = spin.ClickEvent.Add([&] { ++clicks; });
    const int b = spin.LongPointerDownEvent.Add([&] { ++longDowns; });
    const int d = spin.LongPressClickEvent.Add([&] { ++longClicks; });
    const int e = spin.PointerDownEvent.Add([&] { ++downs; });
    spin.PointerDown();
    Advance(k.hold);
    EXPECT_EQ(longDowns, k.longDowns) << k.name << " (while held)";
    if (k.dragOff) {
      spin.PointerExit();
      // Together with the hold this makes 2.5 s since the press, past the long press limit, so a
      // timer still running after the drag off would be noticed.
      Advance(1.5);
    } else {
      spin.PointerUp();
    }
    EXPECT_EQ(downs, 1) << k.name;
    EXPECT_EQ(clicks, k.clicks) << k.name;
    EXPECT_EQ(longDowns, k.longDowns) << k.name;
    EXPECT_EQ(longClicks, k.longClicks) << k.name;
    // The listeners hold references to counters that end with this pass of the loop, so they must
    // be gone before the next press.
    spin.ClickEvent.Remove(a);
    spin.LongPointerDownEvent.Remove(b);
    spin.LongPressClickEvent.Remove(d);
    spin.PointerDownEvent.Remove(e);
  }
  // A button that is not interactable raises nothing.
  auto& scene = spin.GetGameObject().AddComponent<Kestrom::SceneButton>();
  spin.sceneSpinButton = &scene;
  spin.SetInteractable(false);
  int any = 0;
  spin.ClickEvent.Add([&] { ++any; });
  spin.PointerDownEvent.Add([&] { ++any; });
  spin.PointerDown();
  spin.PointerUp();
  EXPECT_EQ(any, 0);
}

TEST_F(SlotControlsTest, PlayerValuesAndStorage) {
  eng::DataFolderOptions options;
  options.dataDir = DataFolder();
  // Set before the first player starts, so that the values stored below go to the fixture's data
  // folder.
  eng::Environment::Get().SetFolders(eng::DataFolders::Resolve(options));
  {
    auto& player = eng::GameObject::Create("P").AddComponent<SlotPlayer>();
    Frames(1);
    EXPECT_EQ(player.Coins(), 500);
    EXPECT_EQ(player.Level(), 1);  // without saveData
    player.SetCoinsCount(-10);
    EXPECT_EQ(player.Coins(), 0);
    std::vector<std::pair<int, int>> levels;
    player.ChangeLevelEvent.Add([&](int l, int gained) { levels.emplace_back(l, gained); });
    // 40 leaves the level alone. 250 lifts it from 1 to 3 in one go, reported as a single event
    // with the new level and the 2 gained, and the progress begins again at 0.
    player.SetLevelProgress(40);
    player.SetLevelProgress(250);
    EXPECT_EQ(player.Level(), 3);
    EXPECT_EQ(player.LevelProgress(), 0.f);
    EXPECT_EQ(levels, (std::vector<std::pair<int, int>>{{3, 2}}));
    // Won coins are kept apart from the balance, which is 0 here, until they are taken.
    player.AddWinCoins(30);
    player.TakeWin();
    EXPECT_EQ(player.Coins(), 30);
    EXPECT_EQ(player.WinCoins(), 0);
    // A second player removes itself.
    eng::GameObject& second = eng::GameObject::Create("P2");
    second.AddComponent<SlotPlayer>();
    Frames(1);
    EXPECT_EQ(SlotPlayer::Instance(), &player);
    // The instance has to be cleared with the player, or the players made further down would count
    // as second ones and remove themselves.
    eng::DestroyImmediate(&player.GetGameObject());
    EXPECT_EQ(SlotPlayer::Instance(), nullptr);
  }
  // With saveData: nothing stored gives 500 coins and level 0; changes are stored under the keys.
  auto& player = eng::GameObject::Create("Saved").AddComponent<SlotPlayer>();
  // Has to be set before the frame, since starting is when the stored values are read.
  player.saveData = true;
  Frames(1);
  EXPECT_EQ(player.Coins(), 500);
  EXPECT_EQ(player.Level(), 0);
  player.SetCoinsCount(1234);
  player.SetLevel(4);
  player.SetLevelProgress(12.5f);
  EXPECT_EQ(Kestrom::PlayerPrefsExtension::GetLong("kx_slot_coins", 0), 1234);
  EXPECT_EQ(LocalPreferences::Get().GetInt("kx_slot_level", 0), 4);
  EXPECT_FLOAT_EQ(LocalPreferences::Get().GetFloat("kx_slot_level_progress", 0), 12.5f);
  eng::DestroyImmediate(&player.GetGameObject());
  // A new player on a new object: storage is the one link to the values set before.
  auto& again = eng::GameObject::Create("Again").AddComponent<SlotPlayer>();
  again.saveData = true;
  Frames(1);
  EXPECT_EQ(again.Coins(), 1234);
  EXPECT_EQ(again.Level(), 4);
  EXPECT_FLOAT_EQ(again.LevelProgress(), 12.5f);
}

}  // namespace
