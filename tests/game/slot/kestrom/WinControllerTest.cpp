/*
 * Checks how a slot machine's wins are added up, displayed and paid, on machines built from three
 * short reel strips. A win is usually placed straight on a pay line with GiveWin; WinController is
 * then asked for its totals, or plays its display while simulated time is advanced. The display
 * tests compare two records: the callbacks heard, with their times, and the shared journal of what
 * the line renderers were asked to do. The WinShow tests check the order of the machine's own
 * events, and the last one runs a forced auto spin through the states.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/slot/kestrom/AutoSpinButtonBehavior.h"
#include "game/slot/kestrom/AutoSpinState.h"
#include "game/slot/kestrom/FreeInputWinState.h"
#include "game/slot/kestrom/FreeSpinState.h"
#include "game/slot/kestrom/IddleState.h"
#include "game/slot/kestrom/JackPot.h"
#include "game/slot/kestrom/LooseState.h"
#include "game/slot/kestrom/NormalSpinState.h"
#include "game/slot/kestrom/PreSpinState.h"
#include "game/slot/kestrom/SlotStatistic.h"
#include "game/slot/kestrom/SpinState.h"
#include "game/slot/kestrom/WinSpriteScaleBehavior.h"
#include "game/slot/kestrom/WinState.h"
#include "tests/game/slot/kestrom/WinTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Kestrom::LineBehavior;
using Kestrom::LinesController;
using Kestrom::PayLine;
using Kestrom::SlotController;
using Kestrom::WinController;
using Kestrom::WinLineFlashing;
using StateT = Kestrom::State<SlotController>;

// Each strip is the one before it rotated by one place, so at equal positions the three reels hold
// different icons: position 0 gives 0, 1, 2.
const std::vector<std::vector<int>> kStrips = {{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}};

// Holds the machine parts under test and what was heard from them. The pointers belong to the
// machine built last, so a test that builds its own must set lines and win itself before it uses
// L() or win.
class WinControllerTest : public win_test::WinMachineTest {
 protected:
  // The template sits below an inactive holder, so it does not run itself and serves as the source
  // of the symbols' win objects. The assignment replaces the machine's whole list of templates,
  // which leaves the pulse as the sole one.
  static void AddPulseTemplate(SlotController& s) {
    eng::GameObject& holder = eng::GameObject::Create("WinTemplates");
    holder.SetActive(false);
    auto& pulse =
        eng::GameObject::Create("Pulse", &holder.GetTransform()).AddComponent<Kestrom::WinSpriteScaleBehavior>();
    pulse.winTag = "spritescale";
    s.winSymbolBehaviors = {&pulse};
  }
  // A machine with a pulse win template and one line per row; started.
  SlotController& Machine() {
    // The template and the lines must be in place before the machine starts, as AddRowLines
    // requires, so the frames that start it are run last.
    SlotController& s = Make(kStrips, 6, false);
    AddPulseTemplate(s);
    lines = &AddRowLines(s);
    Frames(2);
    win = s.winController.TryGet();
    return s;
  }
  // Numbers count from 1 and line n runs through probe row n - 1, so L(2) is the middle row.
  LineBehavior& L(int n) const { return Line(*lines, n); }
  // Records a callback with its time since StartClock, in tenths of a second.
  std::function<void()> On(const std::string& name) {
    // The time is read when the callback fires, not when it is made, so a callback may be created
    // before StartClock.
    return [this, name] { heard.push_back(name + " @" + Since()); };
  }
  void StartClock() { t0 = eng::Time::Scaled(); }
  // Adding 0.5 before the cut rounds to the nearest tenth, which absorbs a late frame: 1.02 s
  // gives 10.2 + 0.5 = 10.7 and prints as 10.
  std::string Since() const { return std::to_string(static_cast<int>((eng::Time::Scaled() - t0) * 10 + 0.5)); }

  LinesController* lines = nullptr;
  WinController* win = nullptr;
  std::vector<std::string> heard;
  double t0 = 0;
};

TEST_F(WinControllerTest, AfterASpinNothingHasWon) {
  SlotController& s = Machine();
  s.RunSlot();
  ASSERT_TRUE(RunSpin());
  // Both flags go in as true and are still true afterwards although the call returns false, so the
  // return value is what tells that nothing has won.
  bool line = true, scatter = true;
  std::vector<eng::Ref<Kestrom::JackPot>> jackpots;
  EXPECT_FALSE(win->HasAnyWinn(line, scatter, jackpots));
  EXPECT_TRUE(line);
  EXPECT_TRUE(scatter);
  EXPECT_EQ(win->GetWinCoins(), 0);
  EXPECT_EQ(win->GetWinSpins(), 0);
  // Without a win the multipliers are 1, not 0, so that they leave a product unchanged.
  EXPECT_EQ(win->GetPayMultiplier(), 1);
  EXPECT_EQ(win->GetFreeSpinsMultiplier(), 1);
  EXPECT_TRUE(win->GetWinLines().empty());
  EXPECT_FALSE(win->HasScatterWin());
  EXPECT_TRUE(win->GetJackPotWin().empty());
  EXPECT_EQ(win->slot.TryGet(), &s);
  EXPECT_EQ(win->payTable.size(), s.payTableFull.size());
}

// The line's and the scatter's multipliers are multiplied together: 2 and 4 give 8 for the pay, 3
// and 5 give 15 for the free spins. A value of 0 or -2 counts as 1, so 3 with a scatter of -2
// stays 3. The exception is the line's free spin multiplier, where -2 comes through as -2.
TEST_F(WinControllerTest, MultipliersCountValuesBelow2AsOneExceptANegativeLineFreeSpinMultiplier) {
  Machine();
  struct Case {
    int linePay, lineFree;
    bool scatter;
    int scatterPay, scatterFree;
    int payMult, freeMult;
  } cases[] = {
      {0, 0, false, 0, 0, 1, 1},  {1, 1, false, 0, 0, 1, 1}, {-2, -2, false, 0, 0, 1, -2}, {3, 2, false, 0, 0, 3, 2},
      {3, 2, true, -2, -2, 3, 2}, {2, 3, true, 4, 5, 8, 15}, {1, 1, true, 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // Clears the line and scatter wins of the row before, which keeps the rows independent of
    // their order.
    win->ResetWin();
    GiveWin(L(2), 1, 0, c.linePay, c.lineFree);
    if (c.scatter)
      win->scatterWin = std::make_shared<Kestrom::WinData>(SymbolsOf(L(1)), 0, 1, c.scatterPay, c.scatterFree, nullptr);
    EXPECT_EQ(win->GetPayMultiplier(), c.payMult) << c.linePay << "/" << c.scatterPay;
    EXPECT_EQ(win->GetFreeSpinsMultiplier(), c.freeMult) << c.lineFree << "/" << c.scatterFree;
  }
}

TEST_F(WinControllerTest, CoinsSpinsLinesAndEventsOfTheWinningLines) {
  Machine();
  auto event1 = std::make_shared<Kestrom::Notification<>>();
  int raised = 0;
  event1->Add([&] { ++raised; });
  GiveWin(L(3), 6, 2, 1, 1);
  GiveWin(L(1), 4, 1, 1, 1, event1);
  win->scatterWin = std::make_shared<Kestrom::WinData>(SymbolsOf(L(2)), 3, 5, 1, 1, nullptr);
  // The lines pay 6 + 4 = 10 and the scatter adds 5, which makes 15. The free spins are 2 + 1 from
  // the lines and 3 from the scatter.
  EXPECT_EQ(win->GetLineWinCoins(), 10);
  EXPECT_EQ(win->GetScatterWinCoins(), 5);
  EXPECT_EQ(win->GetWinCoins(), 15);
  EXPECT_EQ(win->GetWinSpins(), 6);
  ASSERT_EQ(win->GetWinLinesCount(), 2);
  EXPECT_EQ(win->GetWinLines()[0]->number, 1);
  EXPECT_EQ(win->GetWinLines()[1]->number, 3);
  win->StartLineEvents();
  EXPECT_EQ(raised, 1);

  win->ResetWin();
  EXPECT_EQ(win->GetWinCoins(), 0);
  EXPECT_FALSE(win->HasScatterWin());
  EXPECT_FALSE(L(1).IsWinningLine());
}

// With a show time of 1 s, Sequenced gives each winning line its own second, so the callbacks come
// at 1 s and 2 s. All and None present both lines together and finish after 1 s, and None does so
// without flashing. The jackpot callback is called even though there is no jackpot, right before
// the completion, while the scatter callback is not heard.
TEST_F(WinControllerTest, TheDisplayPlaysEachLineModeOnceWithItsCallbacksThenRepeatsSilently) {
  struct Case {
    WinLineFlashing mode;
    std::vector<std::string> heard;  // times since the start in tenths of a second
    bool flashes;
  } cases[] = {
      {WinLineFlashing::Sequenced, {"line 1 @10", "line 3 @20", "jp @20", "complete @20"}, true},
      {WinLineFlashing::All, {"line 1 @10", "line 3 @10", "jp @10", "complete @10"}, true},
      {WinLineFlashing::None, {"line 1 @10", "line 3 @10", "jp @10", "complete @10"}, false},
  };
  for (const Case& c : cases) {
    SlotController& s = Machine();
    win->lineWinShowTime = 1;
    GiveWin(L(1), 4);
    GiveWin(L(3), 2);
    heard.clear();
    // Drops what the renderers recorded while the machine started, so that the counts below cover
    // the display alone.
    journal->clear();
    StartClock();
    auto since = [this](const std::string& name) { return [this, name] { heard.push_back(name + " @" + Since()); }; };
    win->WinSymbolShow(
        c.mode,
        [&](const Kestrom::WinData* w) {
          // The comparison is by address, so it relies on the callback being handed the line's own
          // win object rather than a copy.
          heard.push_back(std::string(w == L(1).win.get() ? "line 1" : "line 3") + " @" + Since());
        },
        since("scatter"), since("jp"), since("complete"));
    EXPECT_EQ(win->winLineFlashing, c.mode);
    EXPECT_TRUE(SymbolsOf(L(1))[0]->wsb);
    // No time has passed yet, so these counts show what the call starts at once: the first line in
    // sequence, or both lines under All.
    EXPECT_EQ(Count("1 flash 1"), c.flashes ? 1u : 0u);
    EXPECT_EQ(Count("3 flash 1"), c.flashes && c.mode == WinLineFlashing::All ? 1u : 0u);
    // Six seconds hold three passes in sequence or six passes of all lines together, so a callback
    // that was repeated would show up in heard. The extra 0.05 s leaves room for the last frame.
    Advance(6.05);
    EXPECT_EQ(heard, c.heard) << static_cast<int>(c.mode);
    // The display went on by itself: the first line has been played again.
    if (c.flashes) {
      EXPECT_GE(Count("1 flash 1"), 2u);
      EXPECT_EQ(Count("1 visible 1"), c.mode == WinLineFlashing::None ? 0u : Count("1 flash 1"));
    }

    win->WinShowCancel();
    // Taken after the cancel, so entries made by the cancel itself do not count. The 3 s that
    // follow are longer than a whole pass, so a display still running would add to the journal.
    const size_t entries = journal->size();
    Advance(3);
    EXPECT_EQ(journal->size(), entries);
    for (const auto& sy : SymbolsOf(L(1))) EXPECT_FALSE(sy->wsb);
    eng::Destroy(s.GetGameObject());
    // Lets the destroyed machine go before the next row builds its own.
    Frames(1);
  }
}

TEST_F(WinControllerTest, JackpotAndScatterStepsFollowTheLines) {
  // Built by hand instead of through Machine(), because the jackpot has to be under the machine
  // before it starts.
  SlotController& s = Make(kStrips, 6, false);
  auto& jp = eng::GameObject::Create("Mini", &s.GetTransform()).AddComponent<Kestrom::JackPot>();
  jp.jpName = "Mini";
  AddPulseTemplate(s);
  lines = &AddRowLines(s);
  Frames(2);
  win = s.winController.TryGet();
  win->lineWinShowTime = 1;
  // The scatter step gets its symbols directly here; no scatter win is set.
  win->useScatter = true;
  win->scatterWinSymbols = SymbolsOf(L(3));
  jp.WinSymbols = SymbolsOf(L(1));
  GiveWin(L(2), 4);

  StartClock();
  auto since = [this](const std::string& name) { return [this, name] { heard.push_back(name + " @" + Since()); }; };
  win->WinSymbolShow(
      WinLineFlashing::Sequenced, [&](const Kestrom::WinData*) { heard.push_back("line @" + Since()); },
      since("scatter"), since("jp"), since("complete"));
  // At 2.5 s the line and jackpot steps are over and the scatter step, from 2 s to 3 s, is under
  // way.
  Advance(2.5);
  EXPECT_TRUE(SymbolsOf(L(3))[0]->wsb);  // the scatter symbols show their win objects
  // Now at 3.55 s, past the end of the scatter step. The completion comes together with the last
  // step and has no second of its own.
  Advance(1.05);
  EXPECT_EQ(heard, (std::vector<std::string>{"line @10", "jp @20", "scatter @30", "complete @30"}));
  win->WinShowCancel();
  Frames(1);
  for (const auto& sy : SymbolsOf(L(3))) EXPECT_FALSE(sy->wsb);
}

// With nothing to show, the jackpot and completion callbacks run inside the call, before any
// frame. The line and scatter callbacks may be null here. Two more seconds bring no second
// completion and no renderer entry.
TEST_F(WinControllerTest, ADisplayWithNothingToShowCompletesAtOnceAndDoesNotRepeat) {
  Machine();
  journal->clear();
  int completed = 0, jackpots = 0;
  win->WinSymbolShow(
      WinLineFlashing::Sequenced, nullptr, nullptr, [&] { ++jackpots; }, [&] { ++completed; });
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(jackpots, 1);
  Advance(2);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(journal->empty());
}

TEST_F(WinControllerTest, AShowTimeBelowOneSecondIsUsedAsOne) {
  Machine();
  win->lineWinShowTime = 0.5f;
  GiveWin(L(2), 4);
  StartClock();
  std::string done;
  win->WinSymbolShowOnce([&](const Kestrom::WinData*) { done = Since(); }, nullptr, nullptr, nullptr);
  // The limit is written back to the field and not just applied to this pass. An unlimited 0.5 s
  // would make the callback report 5 instead of 10.
  EXPECT_EQ(win->lineWinShowTime, 1.f);
  Advance(1.2);
  EXPECT_EQ(done, "10");
  win->lineWinShowTime = 0.2f;
  // Validation applies the same lower limit without a display being started.
  win->OnValidate();
  EXPECT_EQ(win->lineWinShowTime, 1.f);
}

TEST_F(WinControllerTest, WinEffectsHideTheLinesAndSwitchParticlesWhateverTheFlashingFlag) {
  SlotController& s = Machine();
  eng::GameObject& holder = eng::GameObject::Create("ParticleTemplates");
  holder.SetActive(false);
  s.particlesStars = &eng::GameObject::Create("Stars", &holder.GetTransform());
  GiveWin(L(2), 4);
  std::vector<std::vector<std::string>> journals;
  // The journal is recorded once for each value of the flag, and the two must be identical.
  for (bool flashing : {true, false}) {
    journal->clear();
    win->WinEffectsShow(flashing, true);
    for (const auto& sy : SymbolsOf(L(2))) EXPECT_TRUE(sy->particles);
    win->WinEffectsShow(flashing, false);
    for (const auto& sy : SymbolsOf(L(2))) EXPECT_FALSE(sy->particles);
    journals.push_back(*journal);
  }
  EXPECT_EQ(journals[0], journals[1]);
  // Two entries come from the pair of calls, one that switches the particles on and one that
  // switches them off. So even the call that turns them on asks the line to stop flashing and
  // burning.
  EXPECT_EQ(std::count(journals[0].begin(), journals[0].end(), "2 flash 0"), 2);
  EXPECT_EQ(std::count(journals[0].begin(), journals[0].end(), "2 burn 0"), 2);
}

// ---------------------------------------------------------------- the controller's win show

class WinShowTest : public WinControllerTest {
 protected:
  // Subscribes to the events of one machine, so it must be called again for another. Entries made
  // through On carry a time, while those with an amount do not.
  void Record(SlotController& s) {
    s.AnyWinShowEvent.Add(On("AnyWinShow"));
    s.CoinsWinShowEvent.Add([this](double c) { heard.push_back("Coins " + std::to_string(static_cast<int>(c))); });
    s.FreeSpinsWinShowEvent.Add([this](int n) { heard.push_back("FreeSpins " + std::to_string(n)); });
    s.EndWinShowEvent_1.Add(On("End1"));
    s.EndWinShowEvent_2.Add(On("End2"));
    s.EndWinShowEvent_3.Add(On("End3"));
    s.StartFreeGamesEvent.Add(On("StartFreeGames"));
    s.EndFreeGamesEvent.Add(On("EndFreeGames"));
    s.EndCalcPayoutEvent.Add([this](float) { heard.push_back("Payout"); });
  }
  // Cuts the time off, so that order can be compared without timing: "End1 @10" becomes "End1".
  // For an entry without a time, find returns npos and substr keeps it whole, as with "Coins 42".
  static std::vector<std::string> Names(const std::vector<std::string>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.substr(0, e.find(" @")));
    return out;
  }
};

// The coins are the pay of 7 times the multiplier 3 times the line bet 2, which is 42. The 8 free
// spins match 2 spins times the multiplier 2 times the line bet 2.
TEST_F(WinShowTest, TheWinShowPresentsTheWinThenEndsTheSpin) {
  SlotController& s = Machine();
  Record(s);
  win->lineWinShowTime = 1;
  Controls().SetLineBet(2);
  auto lineEvent = std::make_shared<Kestrom::Notification<>>();
  lineEvent->Add(On("LineEvent"));
  GiveWin(L(2), 7, 2, 3, 2, lineEvent);
  // Set by hand, as no spin is run here; the show is expected to clear it by the time it
  // completes.
  s.ReelsSpin = true;
  bool completed = false;
  StartClock();
  s.WinShow([&] { completed = true; });
  Advance(0.5);
  EXPECT_FALSE(completed);  // the win symbols are shown once first
  ASSERT_TRUE(RunUntil([&] { return completed; }, 2));
  EXPECT_FALSE(s.ReelsSpin);
  EXPECT_EQ(Names(heard), (std::vector<std::string>{"AnyWinShow", "Coins 42", "FreeSpins 8", "LineEvent", "End1",
                                                    "End2", "End3", "StartFreeGames", "Payout"}));
  EXPECT_EQ(Controls().FreeSpins, 8);
  EXPECT_TRUE(s.startFreeGames);
  // The display was cancelled after its pass.
  for (const auto& sy : SymbolsOf(L(2))) EXPECT_FALSE(sy->wsb);

  // On a free spin with nothing left to play the free games end.
  Controls().SetFreeSpinsCount(0);
  // Replaces the earlier win. With no event and no free spins, neither LineEvent nor FreeSpins is
  // heard, and the pay of 1 at line bet 2 gives the 2 coins.
  GiveWin(L(2), 1, 0);
  s.IsFreeSpin = true;
  heard.clear();
  completed = false;
  s.WinShow([&] { completed = true; });
  ASSERT_TRUE(RunUntil([&] { return completed; }, 2));
  EXPECT_EQ(Names(heard),
            (std::vector<std::string>{"AnyWinShow", "Coins 2", "End1", "End2", "End3", "EndFreeGames", "Payout"}));
  EXPECT_TRUE(s.endFreeGames);
}

TEST_F(WinShowTest, NoCoinsAndNoFreeSpinsRaiseNothingAndLeaveTheFreeSpins) {
  SlotController& s = Machine();
  Record(s);
  // Three spins are left from before, which is why StartFreeGames is raised below although this
  // spin won nothing.
  Controls().SetFreeSpinsCount(3);
  int changes = 0;
  // Counts notifications, so that a change away from 3 and back again would be noticed too.
  Controls().ChangeFreeSpinsEvent.Add([&](int) { ++changes; });
  bool completed = false;
  s.WinShow([&] { completed = true; });
  ASSERT_TRUE(RunUntil([&] { return completed; }, 1));
  EXPECT_EQ(Names(heard), (std::vector<std::string>{"AnyWinShow", "End1", "End2", "End3", "StartFreeGames", "Payout"}));
  EXPECT_EQ(Controls().FreeSpins, 3);
  EXPECT_EQ(changes, 0);
}

// A zero amount passes without delay, while 100 takes 3 s in manual play and 5 s in auto mode. No
// line win is set and the machine has no lines, so the time measured is that of the jackpot step.
TEST_F(WinShowTest, AJackpotOfZeroIsSkippedWithoutItsWait) {
  struct Case {
    int64_t amount;
    bool autoMode;
    double seconds;
  } cases[] = {{0, false, 0}, {100, false, 3}, {100, true, 5}};
  for (const Case& c : cases) {
    SlotController& s = Make(kStrips, 6, false);
    auto& jp = eng::GameObject::Create("Grand", &s.GetTransform()).AddComponent<Kestrom::JackPot>();
    jp.jpName = "Grand";
    jp.startAmount = c.amount;
    Frames(2);
    s.AvoidShowPreWin = true;
    Controls().Auto = c.autoMode;
    s.jackPotWin = {&jp};
    bool completed = false;
    StartClock();
    s.WinShow([&] { completed = true; });
    // The limit of 8 s lies well above the longest wait of 5 s, so a wrong wait fails on the time
    // check below.
    ASSERT_TRUE(RunUntil([&] { return completed; }, 8));
    EXPECT_NEAR(eng::Time::Scaled() - t0, c.seconds, 0.05) << c.amount << c.autoMode;
    EXPECT_EQ(s.jackPotsWinCoins, c.amount);
    EXPECT_EQ(jp.Amount(), c.amount);  // set to 0, which lands on the start amount
    Controls().Auto = false;
    eng::Destroy(s.GetGameObject());
    Frames(1);
  }
}

TEST_F(WinShowTest, TheFreeInputShowLogsEachLineWinAndAsksForASpinInAutoMode) {
  SlotController& s = Machine();
  win->lineWinShowTime = 1;
  s.winLineFlashing = WinLineFlashing::All;
  GiveWin(L(1), 3);
  // Must exist before the show is started, since the log entry is checked from what it captures.
  testing_support::LogCapture log;
  std::vector<bool> needSpin;
  s.FreeInputWinShow([&](bool b) { needSpin.push_back(b); });
  EXPECT_EQ(Count("1 flash 1"), 1u);
  Advance(0.5);
  EXPECT_TRUE(needSpin.empty());
  ASSERT_TRUE(RunUntil([&] { return !needSpin.empty(); }, 1));
  EXPECT_EQ(needSpin, (std::vector<bool>{false}));
  // The symbols' names are joined without a separator, followed by the pay. One entry means the
  // win is logged once.
  EXPECT_EQ(log.Count("lineWin : Slot_10Slot_20Slot_30\nPay: 3"), 1);

  Controls().Auto = true;
  win->WinShowCancel();
  win->ResetWin();
  // With the win cleared there is nothing to display, so the answer comes inside the call and no
  // frame is run before the check. In auto mode it is true.
  s.FreeInputWinShow([&](bool b) { needSpin.push_back(b); });
  EXPECT_EQ(needSpin, (std::vector<bool>{false, true}));
}

// ---------------------------------------------------------------- a won spin end to end

TEST_F(WinShowTest, AWonAutoSpinPaysTheLineAndGoesOnThroughTheWinStates) {
  // The pay table, lines and auto spin button are set up before the first frames, so this test
  // cannot use Machine().
  SlotController& s = Make(kStrips, 6, false);
  PayLine three({0, 0, 0}, 7, 2);
  three.payMult = 3;
  three.freeSpinsMult = 2;
  s.payTable = {three};
  lines = &AddRowLines(s);
  auto& autoSpin = eng::GameObject::Create("Auto", &s.GetTransform()).AddComponent<Kestrom::AutoSpinButtonBehavior>();
  autoSpin.slotControls = s.controls;
  s.controls->autoSpinButton = &autoSpin;
  s.mainRotateTime = 0.3f;
  Frames(2);
  win = s.winController.TryGet();
  win->lineWinShowTime = 1;
  Controls().SetLineBet(2);

  std::vector<std::string> path;
  // Idle, loose and normal spin are watched although the test expects none of them, so entering
  // one would appear in path and fail the comparison.
  for (StateT* st : std::vector<StateT*>{
           s.iddleState.get(), s.preSpinState.get(), s.winState.get(), s.freeInputWinState.get(), s.looseState.get(),
           s.spinState->normalSpinState.get(), s.spinState->autoSpinState.get(), s.spinState->freeSpinState.get()})
    st->EnterFromEvent = [&path, st](StateT*) { path.push_back(st->ToString()); };
  std::vector<std::string> events;
  s.WinCoinsEvent.Add([&](double c) { events.push_back("WinCoins " + std::to_string(static_cast<int>(c))); });
  s.FreeSpinWinEvent.Add([&](int n) { events.push_back("FreeSpinWin " + std::to_string(n)); });
  s.EndWinCalcEvent.Add([&](bool w) { events.push_back(w ? "EndWinCalc true" : "EndWinCalc false"); });
  s.AnyWinShowEvent.Add([&] { events.push_back("AnyWinShow"); });
  s.CoinsWinShowEvent.Add([&](double c) { events.push_back("CoinsWinShow " + std::to_string(static_cast<int>(c))); });
  s.EndWinShowEvent_3.Add([&] { events.push_back("EndWinShow3"); });
  s.EndCalcPayoutEvent.Add([&](float) { events.push_back("Payout"); });

  // The first spin lands on icon 0 in the middle row; the middle line finds its win on it.
  ASSERT_TRUE(s.SetForcedSymbols({10, 10, 10}, 1));
  s.SetSideWinFlag();
  bool first = true;
  // The event is raised at the end of every spin. The flag limits the search to the forced one,
  // and the win has to be on the line before the payout is calculated.
  s.EndSpinEvent.Add([&] {
    if (!first) return;
    first = false;
    L(2).FindWin(win->payTable);
  });
  autoSpin.ClickEvent.Invoke();
  // The second entry into the pre-spin state marks the first spin as fully paid and the next one
  // as begun.
  ASSERT_TRUE(RunUntil([&] { return std::count(path.begin(), path.end(), "PreSpinState") == 2; }, 20));
  // The next spin is one of the free spins won.
  EXPECT_EQ(path, (std::vector<std::string>{"PreSpinState", "AutoSpinState", "WinState", "FreeInputWinState",
                                            "PreSpinState", "FreeSpinState"}));
  // The win state hears the end of the calculation before this test does and starts its show.
  EXPECT_EQ(events, (std::vector<std::string>{"WinCoins 42", "FreeSpinWin 8", "AnyWinShow", "EndWinCalc true",
                                              "CoinsWinShow 42", "EndWinShow3", "Payout"}));
  // The spin's statistic record carries a copy of the line's win.
  const auto& records = Kestrom::SlotStatistic::Get();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].winCoins, 42);
  ASSERT_EQ(records[0].lineWins.size(), 1u);
  // The record keeps the line's bare pay of 7, while its coins of 42 include the multiplier and
  // the line bet.
  EXPECT_EQ(records[0].lineWins[0].Pay(), 7);
  // The pre-spin state has cleared the win for the next spin; the free spins stay won.
  EXPECT_FALSE(L(2).IsWinningLine());
  // Eight spins were won, and the free spin that has just begun may already have used one.
  EXPECT_GE(Controls().FreeSpins, 7);
}

}  // namespace
