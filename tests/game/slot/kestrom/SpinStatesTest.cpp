/*
 * Clicks the spin and auto-spin buttons and checks which states the machine enters. A click in a
 * waiting state leads to the pre-spin state, which either refuses and goes back to idle or starts
 * a normal, auto, endless or free spin. The end of the win calculation then moves the machine to
 * win or lose, from where it waits for a click or, in auto mode or with free spins left, goes back
 * to the pre-spin state. Tests call Machine first and compare the recorded path of entered states,
 * clearing it between steps.
 */
#include "game/slot/kestrom/AutoSpinButtonBehavior.h"
#include "game/slot/kestrom/AutoSpinState.h"
#include "game/slot/kestrom/EndLessSpinState.h"
#include "game/slot/kestrom/FreeInputWinState.h"
#include "game/slot/kestrom/FreeSpinState.h"
#include "game/slot/kestrom/IddleState.h"
#include "game/slot/kestrom/LooseState.h"
#include "game/slot/kestrom/NormalSpinState.h"
#include "game/slot/kestrom/PreSpinState.h"
#include "game/slot/kestrom/SpinButtonBehavior.h"
#include "game/slot/kestrom/SpinState.h"
#include "game/slot/kestrom/WinState.h"
#include "tests/game/slot/kestrom/SlotMachineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kestrom::SlotController;
using Kestrom::SlotControls;
using Kestrom::SlotPlayer;
using StateT = Kestrom::State<SlotController>;

// Holds the two buttons and the names of the states entered, in order. A state entered again from
// itself is recorded again.
class SpinStatesTest : public slot_machine_test::SlotMachineTest {
 protected:
  // A machine with spin and auto-spin buttons; one line selected, 500 coins.
  SlotController& Machine() {
    // Built without running frames, so the buttons are attached to the controls before the machine
    // starts.
    SlotController& s = Make({{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}}, 6, false);
    spin = &eng::GameObject::Create("Spin", &s.GetTransform()).AddComponent<Kestrom::SpinButtonBehavior>();
    autoSpin = &eng::GameObject::Create("Auto", &s.GetTransform()).AddComponent<Kestrom::AutoSpinButtonBehavior>();
    spin->slotControls = s.controls;
    autoSpin->slotControls = s.controls;
    s.controls->spinButton = spin;
    s.controls->autoSpinButton = autoSpin;
    // Replaces the fixture's 0.5 s to keep the many spins short.
    s.mainRotateTime = 0.3f;
    Frames(2);
    // One line is needed for the pre-spin check to pass, and it makes the total bet equal to the
    // line bet.
    Controls().SelectedLinesCount = 1;
    s.stateMachine.CurrentState()->EnterFromEvent = nullptr;
    for (StateT* st : All(s)) {
      // Hooked up after the first frames, so the entry into idle at the start is not part of the
      // path.
      st->EnterFromEvent = [this, st](StateT*) { path.push_back(st->ToString()); };
    }
    return s;
  }
  // The four kinds of spin are listed through the spin state that owns them. That state is not
  // listed itself, so the path names the kind of spin.
  std::vector<StateT*> All(SlotController& s) {
    return {s.iddleState.get(),
            s.preSpinState.get(),
            s.winState.get(),
            s.freeInputWinState.get(),
            s.looseState.get(),
            s.spinState->normalSpinState.get(),
            s.spinState->autoSpinState.get(),
            s.spinState->endLessSpinState.get(),
            s.spinState->freeSpinState.get()};
  }
  std::string Current() const { return slot->stateMachine.CurrentState()->ToString(); }

  Kestrom::SpinButtonBehavior* spin = nullptr;
  Kestrom::AutoSpinButtonBehavior* autoSpin = nullptr;
  std::vector<std::string> path;
};

TEST_F(SpinStatesTest, TheLuckySlotsUseGoesIdleThenLoseThenLose) {
  SlotController& s = Machine();
  EXPECT_EQ(Current(), "IddleState");
  EXPECT_EQ(Controls().lastActivity, false);  // idle sets nothing of its own
  for (int spinNo = 0; spinNo < 3; ++spinNo) {
    // Starting the controller directly passes by the pre-spin and spin states, so the path holds
    // nothing but the lose state.
    s.RunSlot();
    ASSERT_TRUE(RunSpin());
    Advance(1.5);
    EXPECT_EQ(Current(), "LooseState");
    // A state has to take its handlers off when it is left. If they piled up over the spins, one
    // click would be answered several times.
    EXPECT_EQ(spin->ClickEvent.Count(), 1u) << spinNo;
    EXPECT_EQ(spin->LongPressClickEvent.Count(), 1u);
    EXPECT_EQ(autoSpin->ClickEvent.Count(), 1u);
  }
  EXPECT_EQ(path, (std::vector<std::string>{"LooseState", "LooseState", "LooseState"}));
  EXPECT_TRUE(Controls().lastActivity && Controls().lastSpinActivity && Controls().lastAutoSpinActivity);
}

TEST_F(SpinStatesTest, ASpinClickTakesTheBetAndEndsInLose) {
  SlotController& s = Machine();
  Controls().SetLineBet(5);
  // A press and release without time between them counts as a click and not as a long press.
  spin->PointerDown();
  spin->PointerUp();
  EXPECT_EQ(path, (std::vector<std::string>{"PreSpinState", "NormalSpinState"}));
  EXPECT_EQ(Current(), "NormalSpinState");
  // The spin state reports the name of the kind of spin that is running, and its own name again
  // once the spin is over.
  EXPECT_EQ(s.spinState->ToString(), "NormalSpinState");
  // One line at a bet of 5 costs 5, taken from the 500 coins as the spin starts.
  EXPECT_EQ(SlotPlayer::Instance()->Coins(), 495);
  ASSERT_TRUE(RunSpin());
  EXPECT_EQ(Current(), "LooseState");
  EXPECT_EQ(s.spinState->ToString(), "SpinState");
  // Outside auto mode a long press does nothing without holdToAutoSpin; a click spins again.
  path.clear();
  // The event is raised directly, so no holding time has to pass.
  spin->LongPressClickEvent.Invoke();
  EXPECT_TRUE(path.empty());
  spin->ClickEvent.Invoke();
  EXPECT_EQ(path, (std::vector<std::string>{"PreSpinState", "NormalSpinState"}));
  ASSERT_TRUE(RunSpin());
  Controls().holdToAutoSpin = true;
  spin->LongPressClickEvent.Invoke();
  EXPECT_TRUE(Controls().Auto);
  EXPECT_EQ(Current(), "AutoSpinState");
}

TEST_F(SpinStatesTest, PreSpinRefusesWithoutLinesOrMoneyButFreeSpinsComeFirst) {
  testing_support::LogCapture log;
  SlotController& s = Machine();
  // With no line selected the pre-spin state sends the machine back to idle within the same click.
  Controls().SelectedLinesCount = 0;
  spin->ClickEvent.Invoke();
  EXPECT_EQ(path, (std::vector<std::string>{"PreSpinState", "IddleState"}));

  Controls().SelectedLinesCount = 1;
  SlotPlayer::Instance()->SetCoinsCount(0);
  path.clear();
  autoSpin->ClickEvent.Invoke();
  EXPECT_EQ(path, (std::vector<std::string>{"PreSpinState", "IddleState"}));
  EXPECT_FALSE(Controls().Auto);  // reset with the refusal
  EXPECT_FALSE(s.ReelsSpin);

  // Three free spins, no coins, auto mode and manual stop: a free spin all the same.
  Controls().FreeSpins = 3;
  Controls().manualStop = true;
  std::vector<int> free;
  Controls().ChangeFreeSpinsEvent.Add([&](int n) { free.push_back(n); });
  path.clear();
  autoSpin->ClickEvent.Invoke();
  EXPECT_EQ(path, (std::vector<std::string>{"PreSpinState", "FreeSpinState"}));
  EXPECT_EQ(Controls().FreeSpins, 2);
  EXPECT_EQ(free, (std::vector<int>{2}));
  EXPECT_TRUE(s.IsFreeSpin);
  EXPECT_TRUE(s.ReelsSpin);
  EXPECT_EQ(SlotPlayer::Instance()->Coins(), 0);
  EXPECT_TRUE(log.Contains("IddleState - Auto Spin Click"));
}

TEST_F(SpinStatesTest, EndlessSpinStopsOnASpinClickOnly) {
  SlotController& s = Machine();
  // With manual stop on, a spin click starts a spin that turns until it is stopped.
  Controls().manualStop = true;
  spin->ClickEvent.Invoke();
  EXPECT_EQ(Current(), "EndlessSpinState");
  // Far longer than the main turn of 0.3 s, so the spin is seen to go on by itself.
  Advance(3);
  autoSpin->ClickEvent.Invoke();
  // The auto-spin click must not reach the reels as a request to stop.
  EXPECT_FALSE(Reel(0).forceStopFlag);
  EXPECT_EQ(Current(), "EndlessSpinState");
  spin->ClickEvent.Invoke();
  // Once the stop is asked for, the controls are off until the spin has ended.
  EXPECT_FALSE(Controls().lastActivity || Controls().lastSpinActivity || Controls().lastAutoSpinActivity);
  ASSERT_TRUE(RunSpin());
  EXPECT_EQ(Current(), "LooseState");
  EXPECT_FALSE(s.ReelsSpin);
}

TEST_F(SpinStatesTest, AutoSpinsCycleUntilAClickOrTheCount) {
  SlotController& s = Machine();
  autoSpin->ClickEvent.Invoke();
  EXPECT_EQ(Current(), "AutoSpinState");
  // Each lose show ends with needSpin, back to the pre-spin check and another auto spin.
  ASSERT_TRUE(RunUntil([&] { return s.spinCount == 3; }, 20));
  EXPECT_EQ(Current(), "AutoSpinState");
  // Leaving auto mode does not cut the running spin short. It plays to its end and the count stays
  // at 3 because no other follows.
  spin->ClickEvent.Invoke();  // ends auto mode
  EXPECT_FALSE(Controls().Auto);
  ASSERT_TRUE(RunSpin());
  Advance(2);
  EXPECT_EQ(Current(), "LooseState");
  EXPECT_EQ(s.spinCount, 3u);

  // A count of 2: the counter reaches it and the cycle stops by itself.
  Controls().SetAutoSpinsCount(2);
  autoSpin->ClickEvent.Invoke();
  ASSERT_TRUE(RunUntil([&] { return !Controls().Auto; }, 20));
  Advance(2);
  // The three spins before plus the two asked for.
  EXPECT_EQ(s.spinCount, 5u);
  EXPECT_EQ(Current(), "LooseState");
}

// The waiting states' answers to each click, by auto mode and holdToAutoSpin; the idle state's
// long press always spins.
TEST_F(SpinStatesTest, WaitingStatesAnswerClicksByAutoModeAndHoldToAutoSpin) {
  SlotController& s = Machine();
  enum class Click { Spin, Long, Auto };
  enum class From { Idle, FreeInputWin, Lose };
  // One case: the waiting state and settings before the click, the states the click should enter,
  // and auto mode after it. An empty path means that the click starts no spin.
  struct Row {
    const char* name;
    From from;
    bool autoMode, hold;
    Click click;
    std::vector<std::string> path;
    bool autoAfter;
  };
  using P = std::vector<std::string>;
  // The two paths a successful click can take in this table, one for each kind of spin.
  const P normal{"PreSpinState", "NormalSpinState"}, toAuto{"PreSpinState", "AutoSpinState"};
  const Row rows[] = {
      {"idle long press", From::Idle, false, false, Click::Long, normal, false},
      {"idle long press, hold to auto", From::Idle, false, true, Click::Long, toAuto, true},
      {"win input spin", From::FreeInputWin, false, false, Click::Spin, normal, false},
      {"win input long press", From::FreeInputWin, false, false, Click::Long, {}, false},
      {"win input long press, hold to auto", From::FreeInputWin, false, true, Click::Long, toAuto, true},
      {"win input auto", From::FreeInputWin, false, false, Click::Auto, toAuto, true},
      {"win input spin in auto", From::FreeInputWin, true, false, Click::Spin, {}, false},
      {"win input long press in auto", From::FreeInputWin, true, true, Click::Long, {}, false},
      {"win input auto in auto", From::FreeInputWin, true, false, Click::Auto, {}, false},
      {"lose auto", From::Lose, false, false, Click::Auto, toAuto, true},
      {"lose spin in auto", From::Lose, true, false, Click::Spin, {}, false},
      {"lose long press in auto", From::Lose, true, true, Click::Long, {}, false},
      {"lose auto in auto", From::Lose, true, false, Click::Auto, {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Controls().holdToAutoSpin = row.hold;
    // Idle can be entered directly. The others are reached by ending a win calculation, where true
    // passes through the win show to the free-input state and false leads to lose.
    if (row.from == From::Idle)
      s.stateMachine.ChangeState(*s.iddleState);
    else
      s.EndWinCalcEvent.Invoke(row.from == From::FreeInputWin);
    Advance(1.5);  // the show has ended without asking for a spin
    if (row.autoMode) {
      // Auto mode is set after the show has ended. Set earlier, the end of the show would start a
      // spin by itself and the click would come too late.
      Controls().SetAutoSpinsMode();
      Controls().SetControlActivity(false, true, false);  // the look of a state in auto mode
    }
    const std::string before = Current();
    // Cleared after the setup, so that the path holds what the click alone caused.
    path.clear();
    switch (row.click) {
      case Click::Spin:
        spin->ClickEvent.Invoke();
        break;
      case Click::Long:
        spin->LongPressClickEvent.Invoke();
        break;
      case Click::Auto:
        autoSpin->ClickEvent.Invoke();
        break;
    }
    EXPECT_EQ(path, row.path);
    EXPECT_EQ(Controls().Auto, row.autoAfter);
    if (row.path.empty()) {
      EXPECT_EQ(Current(), before);
      // Leaving auto mode gives the controls back at once.
      if (row.autoMode) {
        EXPECT_TRUE(Controls().lastActivity && Controls().lastSpinActivity);
      }
    }
    // Auto mode goes off before the spin ends, or its lose show would start another. Where the
    // click started no spin, the wait ends at once, and the time after it lets a show finish
    // before the next row.
    Controls().ResetAutoSpinsMode();
    ASSERT_TRUE(RunSpin());
    Advance(1.5);
  }
}

TEST_F(SpinStatesTest, TheEndOfTheWinCalculationMovesAnyStateToWinOrLose) {
  SlotController& s = Machine();
  // The event is raised with no spin behind it, first from idle and then from the free-input
  // state, so the move does not depend on the state it comes from.
  s.EndWinCalcEvent.Invoke(true);
  // A win with nothing to show passes through the win show at once.
  EXPECT_EQ(Current(), "FreeInputWinState");
  s.EndWinCalcEvent.Invoke(false);
  EXPECT_EQ(Current(), "LooseState");
  EXPECT_EQ(path, (std::vector<std::string>{"WinState", "FreeInputWinState", "LooseState"}));
  // Free-input display with free spins left and no auto-play rule override: controls off, spin on.
  Controls().FreeSpins = 1;
  s.EndWinCalcEvent.Invoke(true);
  // The wait is for leaving the win state, as its display may take some time before it hands over.
  ASSERT_TRUE(RunUntil([&] { return Current() != "WinState"; }, 3));
  // Free spins play on by themselves: the display ends with needSpin and a free spin starts.
  EXPECT_EQ(Current(), "FreeSpinState");
}

}  // namespace
