/*
 * Runs whole spins on a three-reel machine and checks the order and timing of the controller's
 * events, where the stop positions come from, and where the reels come to rest. Positions come
 * from a forced result if there is one, otherwise from an active adjuster whose answer is usable,
 * otherwise from the generator, and end up in randsCache. Record has to be called before the spin
 * whose events a test wants to read. Tests then advance the manual clock until an event or the end
 * of the spin, so times are compared in game seconds.
 */
#include "engine/core/Engine.h"
#include "game/slot/kestrom/FreeInputWinState.h"
#include "game/slot/kestrom/GameEvents.h"
#include "game/slot/kestrom/HoldFeature.h"
#include "game/slot/kestrom/IPositionAdjuster.h"
#include "game/slot/kestrom/LooseState.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SceneButton.h"
#include "game/slot/kestrom/SlotSymbol.h"
#include "game/slot/kestrom/WinState.h"
#include "game/slot_tools/RTPAdj.h"
#include "tests/game/slot/kestrom/SlotMachineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using Kestrom::SlotController;
using testing_support::LogCapture;

// An adjuster that answers with fixed positions and counts its questions.
class FixedAdjuster : public eng::Component, public Kestrom::IPositionAdjuster {
 public:
  // Switching the component off, or its object, is enough to take the adjuster out of use.
  bool AdjusterActive() const override { return IsActiveAndEnabled(); }
  // The offered positions are kept, so a test can tell whether the controller used its own
  // positions or this answer.
  std::vector<int> GetNextPositions(const std::vector<int>& fromController) override {
    ++asked;
    given = fromController;
    return answer;
  }
  std::vector<int> answer;
  std::vector<int> given;
  int asked = 0;
};

// Keeps a log of controller events as two parallel lists, so a name and its time share an index.
// Tests that run a second spin clear both lists together.
class SpinRoutineTest : public slot_machine_test::SlotMachineTest {
 protected:
  // Records the controller's events with their times.
  void Record(SlotController& s) {
    // The name is captured by value because the handlers run long after Record has returned.
    auto at = [this](std::string name) {
      return [this, name] {
        events.push_back(name);
        times.push_back(eng::Time::Scaled());
      };
    };
    s.StartSpinEvent.Add(at("Start"));
    s.EndSpinEvent.Add(at("EndSpin"));
    s.BeginWinCalcEvent.Add(at("BeginWinCalc"));
    s.EndWinSearchEvent.Add(at("EndWinSearch"));
    s.LooseEvent.Add(at("Loose"));
    s.AnyWinEvent.Add(at("AnyWin"));
    s.EndWinCalcEvent.Add([this](bool win) {
      events.push_back(win ? "EndWinCalc(true)" : "EndWinCalc(false)");
      times.push_back(eng::Time::Scaled());
    });
    // The lose state hears the end of the win calculation first and starts its show, so the payout
    // is counted apart.
    s.EndCalcPayoutEvent.Add([this](float) { ++payouts; });
    // Each reel that stops overwrites the time, so after a spin it holds the stop of the last
    // reel.
    for (const auto& reel : s.slotGroupsBeh) reel->EndSpinAction.Add([this] { lastStop = eng::Time::Scaled(); });
  }
  // Gives the time of the first event with that name, or -1 if it has not come. A later spin's
  // event is found only after the lists are cleared.
  double TimeOf(const std::string& name) const {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i] == name) return times[i];
    return -1;
  }
  int CountOf(const std::string& name) const {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
  }

  std::vector<std::string> events;
  std::vector<double> times;
  double lastStop = -1;
  int payouts = 0;
};

// The numbers are indices into the symbol table, which here holds 10 to 60, so index 4 is symbol
// 50. An index occurs once per strip, so a symbol has exactly one position on each reel.
const std::vector<std::vector<int>> kStrips = {{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {0, 2, 4, 1, 3, 5}};

TEST_F(SpinRoutineTest, EventsComeInOrderAndTheEndFollowsTheLastStopBy02To04Seconds) {
  SlotController& s = Make(kStrips);
  Record(s);
  LogCapture log;
  std::vector<std::string> hub;
  Kestrom::GameEvents::SpinEvent().Add([&](const std::string& id) { hub.push_back(id); });
  s.RunSlot();
  EXPECT_TRUE(s.ReelsSpin);
  // The payout event comes after the win calculation has ended, so by then the event list is
  // complete.
  ASSERT_TRUE(RunUntil([&] { return payouts == 1; }, 10));
  EXPECT_EQ(events, (std::vector<std::string>{"Start", "EndSpin", "BeginWinCalc", "EndWinSearch", "Loose",
                                              "EndWinCalc(false)"}));
  // Two 0.2 s waits, each ending on the first frame at or past its time.
  const double gap = TimeOf("EndSpin") - lastStop;
  // The last reel can stop partway through the first wait, so at least 0.2 s follow it. The upper
  // bound is both waits plus a frame of overshoot for each: 0.4 + 2/60, about 0.433 s.
  EXPECT_GE(gap, 0.2 - 1e-9);
  EXPECT_LE(gap, 0.4 + 2.0 / 60 + 1e-9);
  // Without an activity object the steps after the end of the spin take no time.
  EXPECT_DOUBLE_EQ(TimeOf("EndWinCalc(false)"), TimeOf("EndSpin"));
  EXPECT_FALSE(s.ReelsSpin);
  EXPECT_EQ(s.spinCount, 1u);
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Spins count from game start: 1"));
  EXPECT_EQ(hub, (std::vector<std::string>{"SlotMachine"}));
  EXPECT_EQ(s.stateMachine.CurrentState(), s.looseState.get());
}

// While the activity object exists the routine stays at its current step, and it goes on once the
// object is destroyed. The second of waiting would be ample for the steps to run, since without
// the object they take no time.
TEST_F(SpinRoutineTest, AnActivityObjectHoldsEachStep) {
  SlotController& s = Make(kStrips);
  Record(s);
  eng::GameObject& blocker = eng::GameObject::Create("Busy");
  s.ActivityObject = &blocker;
  s.RunSlot();
  ASSERT_TRUE(RunUntil([&] { return CountOf("BeginWinCalc") == 1; }, 10));
  Advance(1.0);
  EXPECT_EQ(CountOf("EndWinSearch"), 0);  // held after the start of the win calculation
  EXPECT_EQ(CountOf("Loose"), 0);
  eng::DestroyImmediate(&blocker);
  ASSERT_TRUE(RunUntil([&] { return CountOf("EndWinCalc(false)") == 1; }, 1));
}

TEST_F(SpinRoutineTest, AForcedResultIsUsedOnceOrKeptAndTheAdjusterIsAskedOnlyWithoutOne) {
  SlotController& s = Make(kStrips);
  auto& adjuster = s.GetGameObject().AddComponent<FixedAdjuster>();
  adjuster.answer = {3, 3, 3};
  LogCapture log;

  ASSERT_TRUE(s.SetForcedSymbols({10, 10, 10}, -1));
  // The positions are copied first because the spin clears a forced result that is not to be kept.
  const std::vector<int> forced = *s.forcedSymbolPositions;
  s.RunSlot();
  EXPECT_EQ(s.randsCache, forced);
  EXPECT_EQ(adjuster.asked, 0);
  EXPECT_FALSE(s.forcedSymbolPositions.has_value());
  // The forced symbols belong in the middle row, one position above the stop. Symbol 10 is index
  // 0, found at positions 0, 5 and 0 of the strips, so the stops are 5, 4 and 5, with (5 + 1) % 6
  // wrapping to 0.
  EXPECT_TRUE(log.Contains("<color=yellow>강제 결과 사용: [5, 4, 5]</color>"));
  ASSERT_TRUE(RunSpin());

  s.RunSlot();  // no forced result: the adjuster's positions
  EXPECT_EQ(adjuster.asked, 1);
  EXPECT_EQ(adjuster.given.size(), 3u);
  EXPECT_EQ(s.randsCache, (std::vector<int>{3, 3, 3}));
  ASSERT_TRUE(RunSpin());

  // A short or out-of-range answer is not used: the generator's positions are.
  for (const std::vector<int>& bad : {std::vector<int>{1}, std::vector<int>{0, 6, 0}}) {
    adjuster.answer = bad;
    s.RunSlot();
    // The positions in use are the very ones offered to the adjuster, so a refused answer changes
    // nothing.
    EXPECT_EQ(s.randsCache, adjuster.given);
    ASSERT_TRUE(RunSpin());
  }

  // An adjuster that is switched off is not asked.
  adjuster.SetEnabled(false);
  const int asked = adjuster.asked;
  s.RunSlot();
  EXPECT_EQ(adjuster.asked, asked);
  ASSERT_TRUE(RunSpin());

  // A kept result has to survive two spins, and it goes before the adjuster even though that is
  // enabled again.
  s.keepForcedResult = true;
  adjuster.SetEnabled(true);
  ASSERT_TRUE(s.SetForcedSymbols({20, 20, 20}, -1));
  for (int spin = 0; spin < 2; ++spin) {
    s.RunSlot();
    ASSERT_TRUE(RunSpin());
    EXPECT_EQ(s.GetMiddleRowSymbols(), (std::vector<int>{20, 20, 20})) << spin;
  }
  EXPECT_EQ(adjuster.asked, asked);
}

TEST_F(SpinRoutineTest, TheFullRandomAdjusterGivesBackThePositions) {
  SlotController& s = Make(kStrips);
  auto& adjuster = s.GetGameObject().AddComponent<Kestrom::RTPAdj>();
  s.RunSlot();
  // The positions used equal those handed over, so this adjuster in its default setting leaves the
  // generator's choice as it was.
  EXPECT_EQ(adjuster.fromController, s.randsCache);
  ASSERT_TRUE(RunSpin());
}

TEST_F(SpinRoutineTest, HeldReelsStayAndAllHeldCompletesAtOnce) {
  SlotController& s = Make(kStrips);
  auto& hold = s.GetGameObject().AddComponent<Kestrom::HoldFeature>();
  for (int i = 0; i < 3; ++i) {
    auto& button = eng::GameObject::Create("Hold" + std::to_string(i)).AddComponent<Kestrom::SceneButton>();
    // The first two reels are held and the third is free to turn.
    button.Pressed = i < 2;
    hold.holdButtons.emplace_back(&button);
  }
  Controls().hold = &hold;
  Record(s);
  // Read before the spin, since these are the positions the held reels must still have after it.
  const int held0 = Reel(0).NextOrderPosition, held1 = Reel(1).NextOrderPosition;
  s.debugPredictSymbols = true;
  LogCapture log;
  s.RunSlot();
  // The prediction names each reel's rows from the lowest up: held reels where they rest.
  for (int r = 0; r < 3; ++r) {
    const int at = r == 0 ? held0 : r == 1 ? held1 : s.randsCache[2];
    EXPECT_TRUE(log.Has(eng::LogLevel::Info, "------- Reel: " + std::to_string(r) + " ------- (down up)"));
    for (int row = 0; row < 3; ++row) {
      // The rows wrap past the end of the strip: from position 5 they read 5, 0 and 1, which on
      // the first strip are Slot_60, Slot_10 and Slot_20.
      const int icon = kStrips[static_cast<size_t>(r)][static_cast<size_t>((at + row) % 6)];
      EXPECT_TRUE(log.Has(eng::LogLevel::Info,
                          "NextSymb ID: " + std::to_string(icon) + " ;name : Slot_" + std::to_string((icon + 1) * 10)))
          << "reel " << r << " row " << row;
    }
  }
  // Three reels of three rows, with no line logged twice.
  EXPECT_EQ(log.Count("NextSymb ID: "), 9);
  s.debugPredictSymbols = false;
  EXPECT_FALSE(Reel(0).IsTurning());
  EXPECT_FALSE(Reel(1).IsTurning());
  EXPECT_TRUE(Reel(2).IsTurning());
  ASSERT_TRUE(RunSpin());
  EXPECT_EQ(Reel(0).NextOrderPosition, held0);
  EXPECT_EQ(Reel(1).NextOrderPosition, held1);
  // A held reel still has its entry, so the list can be indexed by reel.
  EXPECT_EQ(s.randsCache.size(), 3u);

  hold.holdButtons[2]->Pressed = true;
  // The old events go, or TimeOf would return the end of the previous spin.
  events.clear();
  times.clear();
  const double start = eng::Time::Scaled();
  s.RunSlot();
  ASSERT_TRUE(RunUntil([&] { return CountOf("EndSpin") == 1; }, 2));
  // With no reel to wait for, a single 0.2 s wait is left, ending on the first frame at or past
  // it.
  EXPECT_NEAR(TimeOf("EndSpin") - start, 0.2, 1.0 / 60 + 1e-9);
}

TEST_F(SpinRoutineTest, RunSlotMidSpinAbandonsTheFirstSpin) {
  SlotController& s = Make(kStrips);
  Record(s);
  s.RunSlot();
  Advance(0.3);
  s.RunSlot();
  ASSERT_TRUE(RunUntil([&] { return payouts == 1; }, 10));
  // The extra time would let the abandoned spin reach its end if its routine were still running.
  // Both starts are announced and counted, but a single end is.
  Advance(2.0);
  EXPECT_EQ(CountOf("Start"), 2);
  EXPECT_EQ(CountOf("EndSpin"), 1);
  EXPECT_EQ(CountOf("EndWinCalc(false)"), 1);
  EXPECT_EQ(s.spinCount, 2u);
}

// A spin restarted at any moment of the last one (its start swing, its main or endless turn, its
// swing back), or after the last one was cut short (the machine hidden, or its routines and reels
// stopped by hand), rests where its rows read: on the forced result, with the probes' tiles showing it.
TEST_F(SpinRoutineTest, ARestartedSpinRestsOnItsResult) {
  enum class Cut { None, Hidden, Stopped };
  struct Moment {
    const char* name;
    bool endless;
    // Seconds from the start of the first spin to the cut or the restart.
    double after;
    Cut cut;
  } moments[] = {{"start swing", false, 0.05, Cut::None},
                 {"end of the start swing", false, 0.2, Cut::None},
                 {"main turn", false, 0.6, Cut::None},
                 {"swing back", false, 0.9, Cut::None},
                 {"endless turn", true, 1.0, Cut::None},
                 {"hidden in the main turn", false, 0.5, Cut::Hidden},
                 {"stopped in the main turn", false, 0.5, Cut::Stopped}};
  for (const bool down : {true, false}) {
    for (const Moment& m : moments) {
      SCOPED_TRACE(std::string(m.name) + (down ? " down" : " up"));
      SlotController& s = Make(kStrips);
      // Both directions are tried, because the reel must find its stop from a half-finished turn
      // either way.
      for (int r = 0; r < 3; ++r) Reel(r).SetSpinDirDown(down);
      if (m.endless)
        s.RunSlotEndLess();
      else
        s.RunSlot();
      Advance(m.after);
      if (m.cut == Cut::Hidden) {
        s.GetGameObject().SetActive(false);
        Frames(2);
        s.GetGameObject().SetActive(true);
      } else if (m.cut == Cut::Stopped) {
        s.StopRoutines();
        // The reels' rotations are cancelled apart from the controller's routines, to leave the
        // reels between positions with nothing moving them.
        for (int r = 0; r < 3; ++r) Reel(r).CancelRotation();
      }
      Frames(2);
      // A different symbol per reel shows up a mix-up of reels. They are indices 2, 3 and 5, at
      // positions 2, 2 and 5, so the stops one below are 1, 1 and 4.
      ASSERT_TRUE(s.SetForcedSymbols({30, 40, 60}, -1));
      s.RunSlot();
      ASSERT_TRUE(RunSpin());
      EXPECT_EQ(s.GetMiddleRowSymbols(), (std::vector<int>{30, 40, 60}));
      for (int r = 0; r < 3; ++r) {
        const auto& reel = Reel(r);
        EXPECT_EQ(reel.CurrOrderPosition, s.randsCache[static_cast<size_t>(r)]) << "reel " << r;
        for (int row = 0; row < 3; ++row) {
          // The position alone could be right with the tiles out of place, so the tile each probe
          // finds is compared with the strip as well.
          const Kestrom::SlotSymbol* tile = reel.rayCasters[static_cast<size_t>(row)]->GetSymbol();
          ASSERT_NE(tile, nullptr);
          EXPECT_EQ(tile->IconID,
                    kStrips[static_cast<size_t>(r)][static_cast<size_t>((reel.CurrOrderPosition + row) % 6)])
              << "reel " << r << " row " << row;
        }
      }
      // The machine goes at once, so the next case builds its own with no other one around.
      eng::DestroyImmediate(&s.GetGameObject());
    }
  }
}

TEST_F(SpinRoutineTest, EndlessSpinTurnsUntilStopped) {
  SlotController& s = Make(kStrips);
  Record(s);
  LogCapture log;
  s.RunSlotEndLess();
  EXPECT_TRUE(log.Contains("RunSlotEndLess"));
  // Ten times the main turn of 0.5 s, so a spin of the ordinary kind would have ended.
  Advance(5.0);
  EXPECT_EQ(CountOf("EndSpin"), 0);
  // The target is fixed when the endless spin starts. The stop has to land on it and not on
  // wherever the reels happen to be.
  const std::vector<int> target = s.randsCache;
  s.StopSlot();
  ASSERT_TRUE(RunUntil([&] { return CountOf("EndSpin") == 1; }, 10));
  for (int r = 0; r < 3; ++r) EXPECT_EQ(Reel(r).NextOrderPosition, target[static_cast<size_t>(r)]);
  // Stopping while nothing spins does nothing.
  ASSERT_TRUE(RunSpin());
  s.ForceStopSlot();
  EXPECT_FALSE(Reel(0).forceStopFlag);
}

TEST_F(SpinRoutineTest, SideWinTakesTheWinStepsOnce) {
  SlotController& s = Make(kStrips);
  Record(s);
  // The flag makes the coming spin count as a win whatever the reels show. It is cleared when
  // used, so it does not carry over to the next spin.
  s.SetSideWinFlag();
  s.RunSlot();
  ASSERT_TRUE(RunUntil([&] { return CountOf("EndWinCalc(true)") == 1; }, 10));
  EXPECT_EQ(CountOf("AnyWin"), 1);
  EXPECT_FALSE(s.sideWinFlag);
  // Nothing is there to show, so the win show has handed over to the free-input state at once.
  EXPECT_EQ(s.stateMachine.CurrentState(), s.freeInputWinState.get());
}

}  // namespace
