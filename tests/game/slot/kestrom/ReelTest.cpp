/*
 * Tests a reel built as a ring of 30 tiles that shows a strip of icon numbers: geometry, targeted
 * and endless spins, nudges, strip edits and cancellation. The fixture supplies a controller, a
 * tile template and reels with three probes each. A typical test starts a spin, runs frames until
 * the end event, lets two more frames pass and calls ExpectRests, which checks that strip, window
 * tiles and probes agree. The tape counts tiles, rising when a reel spins down and falling when it
 * spins up, while CurrOrderPosition is the strip index in the lowest row.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotIcon.h"
#include "game/slot/kestrom/SlotSymbol.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using Kestrom::EaseAnim;
using Kestrom::RayCaster;
using Kestrom::SlotController;
using Kestrom::SlotGroupBehavior;
using Kestrom::SlotIcon;
using Kestrom::SlotIconArray;
using Kestrom::SlotSymbol;

// 30 tiles on a full circle make 12 degrees per tile, the factor used for angles throughout the
// tests.
constexpr int kTiles = 30;
constexpr int kRows = 3;

class ReelTest : public testing_support::EngineTest {
 protected:
  // Gives the reels eight icons, numbered 0 to 7, each with distinct sharp and blurred sprites, so
  // that a resting tile can be told from one that still shows its blur.
  ReelTest() {
    for (int i = 0; i < 8; ++i) {
      auto icon = std::make_shared<SlotIcon>();
      icon->iconSprite = eng::Sprite::Placeholder("icon" + std::to_string(i));
      icon->iconBlur = eng::Sprite::Placeholder("blur" + std::to_string(i));
      icons.push_back(icon);
    }
    tileTemplate = &eng::GameObject::Create("Tile");
    tileTemplate->AddComponent<eng::SpriteRenderer>();
    tileTemplate->AddComponent<SlotSymbol>().debug = false;
    tileTemplate->SetActive(false);
    machine = &eng::GameObject::Create("Machine");
    controller = &machine->AddComponent<SlotController>();
  }

  // A reel of 30 tiles and three probes under the machine, built.
  SlotGroupBehavior& MakeReel(std::vector<int> strip, bool down = true, bool build = true) {
    // The running number keeps reel names distinct, so an error in the log can be matched to the
    // reel that caused it.
    eng::GameObject& go = eng::GameObject::Create("Reel" + std::to_string(++reels), &machine->GetTransform());
    auto& reel = go.AddComponent<SlotGroupBehavior>();
    reel.SetSymbOrder(std::move(strip));
    reel.SetSpinDirDown(down);
    for (int j = 0; j < kRows; ++j) {
      eng::GameObject& probe = eng::GameObject::Create("Probe" + std::to_string(j), &go.GetTransform());
      reel.rayCasters.emplace_back(&probe.AddComponent<RayCaster>());
    }
    // Passing false lets a test change settings that are read while the ring is built, such as
    // randomStartPosition, and call Build itself.
    if (build) Build(reel);
    return reel;
  }
  // The ring must come first: the probe positions are worked out from the radius, which is not
  // known until the cylinder exists.
  void Build(SlotGroupBehavior& reel) {
    reel.CreateSlotCylinder(icons, kTiles, *tileTemplate);
    // Probes at the front of rows -12, 0 and +12 degrees.
    for (int j = 0; j < kRows; ++j) {
      // The origin lies at the front of the ring, so the middle probe gets no offset. With a
      // radius of 14.89, a probe 12 degrees up sits about 3.10 higher and 0.33 further along z,
      // following the curve.
      const double a = (j - 1) * 12.0 * M_PI / 180.0;
      reel.rayCasters[static_cast<size_t>(j)]->GetTransform().SetLocalPosition(eng::Vector3(
          0, static_cast<float>(reel.radius * std::sin(a)), static_cast<float>(reel.radius * (1 - std::cos(a)))));
    }
  }

  // Tallies the events of a reel. In order, S is the start of the main rotation, C a run of symbol
  // changes and E the end; repeated changes fold into one C, so a normal spin reads SCE however
  // many tiles pass.
  struct Spin {
    int starts = 0, changes = 0, ends = 0, callbacks = 0;
    std::string order;
  };
  // The handlers hold s by reference, so s has to outlive them, or the reel's events must be
  // cleared first.
  void Listen(SlotGroupBehavior& reel, Spin& s) {
    reel.StartMainRotationAction.Add([&s] {
      ++s.starts;
      s.order += 'S';
    });
    reel.SymbolChangeAction.Add([&s] {
      ++s.changes;
      if (s.order.empty() || s.order.back() != 'C') s.order += 'C';
    });
    reel.EndSpinAction.Add([&s] {
      ++s.ends;
      s.order += 'E';
    });
  }
  // Starts a spin that swings 7 degrees against its direction, turns to the target and swings back
  // from an overshoot. A target of -1 makes the spin endless until it is stopped or given a
  // position.
  void StartSpin(SlotGroupBehavior& reel, int target, Spin& s, float mainTime = 1.f) {
    reel.NextRotateCylinderEase(EaseAnim::EaseLinear, EaseAnim::EaseOutQuad, EaseAnim::EaseOutBack, mainTime, 0.1f,
                                0.3f, 0.3f, 7.f, 7.f, target, [&s] { ++s.callbacks; });
  }

  // Rows from the lowest: the tiles the window shows and the probes' tiles agree with the strip.
  void ExpectRests(SlotGroupBehavior& reel, int p, const std::string& where) {
    const auto& strip = *reel.symbOrder;
    const int n = static_cast<int>(strip.size());
    const auto window = reel.GetWindowSymbols(false);
    // The window may hold more tiles than there are rows, but fewer would make the indexing below
    // run out of range.
    ASSERT_GE(window.size(), static_cast<size_t>(kRows)) << where;
    for (int j = 0; j < kRows; ++j) {
      // The remainder of a negative number is negative in C++, so n is added before a second
      // remainder: with n = 5, -1 becomes 4.
      const int expected = strip[static_cast<size_t>(((p + j) % n + n) % n)];
      EXPECT_EQ(window[static_cast<size_t>(j)]->IconID, expected) << where << " row " << j;
      SlotSymbol* probed = reel.rayCasters[static_cast<size_t>(j)]->GetSymbol();
      EXPECT_EQ(probed, window[static_cast<size_t>(j)]) << where << " probe " << j;
      // The sharp sprite must be back. It returns a frame after the tiles stop, so spins need a
      // few frames before this check.
      EXPECT_EQ(window[static_cast<size_t>(j)]->GetComponent<eng::SpriteRenderer>()->GetSprite(),
                icons[static_cast<size_t>(expected)]->iconSprite)
          << where << " row " << j;
    }
  }

  SlotIconArray icons;
  eng::GameObject* tileTemplate = nullptr;
  eng::GameObject* machine = nullptr;
  SlotController* controller = nullptr;
  int reels = 0;
};

TEST_F(ReelTest, RingGeometryWindowAndLabels) {
  auto& reel = MakeReel({0, 1, 2, 3, 4, 5, 6});
  EXPECT_DOUBLE_EQ(reel.anglePerTileDeg, 12.0);
  EXPECT_NEAR(reel.radius, 14.89, 0.005);
  // The window runs from 336 through 0 to 24 degrees, two tiles to either side of the middle.
  EXPECT_DOUBLE_EQ(reel.reelWindowAngleBot, 336.0);
  EXPECT_DOUBLE_EQ(reel.reelWindowAngleTop, 24.0);
  ASSERT_EQ(reel.slotSymbols.size(), 30u);
  // Tile 0 is in the lowest row, one step below the middle, so tile i starts at (i - 1) * 12
  // degrees.
  EXPECT_DOUBLE_EQ(reel.slotSymbols[0]->initialAngle, 348.0);
  EXPECT_DOUBLE_EQ(reel.slotSymbols[1]->initialAngle, 0.0);
  EXPECT_DOUBLE_EQ(reel.slotSymbols[2]->initialAngle, 12.0);
  EXPECT_EQ(reel.slotSymbols[3]->GetGameObject().Name(), "SlotSymbol: 03");
  // The last tile lies just below tile 0, at tape position -1, which wraps to the end of the
  // seven-entry strip and shows icon 6.
  EXPECT_DOUBLE_EQ(reel.slotSymbols[29]->tape, -1.0);
  EXPECT_EQ(reel.slotSymbols[29]->IconID, 6);
  // The links close the ring: the last tile is the one before the first.
  EXPECT_EQ(reel.slotSymbols[0]->Next, eng::Ref<SlotSymbol>(reel.slotSymbols[1]));
  EXPECT_EQ(reel.slotSymbols[0]->Prev, eng::Ref<SlotSymbol>(reel.slotSymbols[29]));
  ExpectRests(reel, 0, "built");
  // The tile at angle 0 sits at the reel's origin.
  EXPECT_NEAR(glm::length(reel.slotSymbols[1]->GetTransform().Position() - reel.GetTransform().Position()), 0, 1e-4);
  // Icon 7 is not on the strip but still has an entry, as the list has one value per icon.
  EXPECT_EQ(reel.SymbProbabilities().size(), icons.size());
  EXPECT_NEAR(reel.SymbProbabilities()[3], 1.0 / 7, 1e-12);
}

TEST_F(ReelTest, TargetedSpinsTurnExactlyTheDistancePlusWholeTurnsAndRestOnTheTarget) {
  // A fixed seed keeps the cases identical between runs, so a failure can be repeated from its
  // case number.
  std::mt19937 rng(20240611);
  for (int c = 0; c < 24; ++c) {
    // Lengths from 1 to 40 cover strips both shorter and longer than the 30 tiles.
    const int n = 1 + static_cast<int>(rng() % 40);
    std::vector<int> strip(static_cast<size_t>(n));
    for (int& s : strip) s = static_cast<int>(rng() % icons.size());
    const bool down = c % 2 == 0;
    auto& reel = MakeReel(strip, down);
    reel.spinSpeedMultiplier = static_cast<int>(rng() % 3);
    reel.spinStartDelay = rng() % 2 == 0 ? 0.f : 0.2f;
    for (int spin = 0; spin < 2; ++spin) {
      const int p = static_cast<int>(rng() % static_cast<unsigned>(n));
      const std::string where = "case " + std::to_string(c) + " N=" + std::to_string(n) + (down ? " down" : " up") +
                                " spin " + std::to_string(spin) + " to " + std::to_string(p);
      // Read before the spin starts, because the distance depends on the current position.
      // Dividing by 12 turns degrees into tiles.
      const double distance = reel.GetAngleToNextSymb(p) / 12.0;
      const double tapeBefore = reel.tape;
      Spin s;
      Listen(reel, s);
      StartSpin(reel, p, s);
      // Jittered frame times.
      const double dt = 0.01 + static_cast<double>(rng() % 40) * 0.001;
      ASSERT_TRUE(RunUntil([&] { return s.ends > 0; }, 10, dt)) << where;
      Frames(2);
      // s ends with this pass while the reel spins again in the next one, so the handlers that
      // refer to s have to go first.
      reel.EndSpinAction.Clear();
      reel.StartMainRotationAction.Clear();
      reel.SymbolChangeAction.Clear();
      const double turned = (reel.tape - tapeBefore) * (down ? 1 : -1);
      // Each step of the multiplier adds a full strip: a distance of 18 on a strip of 20 with a
      // multiplier of 2 turns 18 + 40 = 58 tiles.
      EXPECT_NEAR(turned, distance + reel.spinSpeedMultiplier * n, 1e-6) << where;
      EXPECT_EQ(reel.CurrOrderPosition, p) << where;
      EXPECT_EQ(s.order, "SCE") << where;
      EXPECT_EQ(s.callbacks, 1) << where;
      ExpectRests(reel, p, where);
    }
  }
}

TEST_F(ReelTest, ASpinCreatesNoObjects) {
  auto& reel = MakeReel({0, 1, 2, 3, 4, 5, 6, 7});
  Spin s;
  Listen(reel, s);
  StartSpin(reel, 3, s);  // the first spin may start the package's tween object
  ASSERT_TRUE(RunUntil([&] { return s.ends == 1; }));
  Frames(2);
  const size_t resting = Engine().ComponentCount();
  StartSpin(reel, 6, s);
  // Half a second in, the reel is still turning, so an object created for the spin would be
  // counted.
  Advance(0.5);
  EXPECT_EQ(Engine().ComponentCount(), resting);
  ASSERT_TRUE(RunUntil([&] { return s.ends == 2; }));
  Frames(2);
  EXPECT_EQ(Engine().ComponentCount(), resting);
}

TEST_F(ReelTest, StopArithmetic) {
  auto& down = MakeReel(std::vector<int>(20, 0));
  auto& up = MakeReel(std::vector<int>(20, 0), false);
  down.CurrOrderPosition = up.CurrOrderPosition = 5;
  // Going down, the position rises, so 5 to 3 has to wrap: 15 tiles to the end and 3 more. Going
  // up it is just 2 tiles. A target equal to the current position counts as a full strip of 20,
  // not 0.
  EXPECT_FLOAT_EQ(down.GetAngleToNextSymb(3), 18 * 12.f);
  EXPECT_FLOAT_EQ(up.GetAngleToNextSymb(3), 2 * 12.f);
  EXPECT_FLOAT_EQ(up.GetAngleToNextSymb(5), 20 * 12.f);
  EXPECT_FLOAT_EQ(down.GetAngleToNextSymb(5), 20 * 12.f);
  // A forced stop at tape 41.3 lands two to three tiles ahead, on a boundary.
  down.tape = 41.3;
  down.SetStopPosition();
  // From 41.3 the next boundary is 42, and two more tiles give 44, which is position 4 and 2.7
  // tiles away.
  EXPECT_EQ(down.NextOrderPosition, (42 + 2) % 20);
  EXPECT_NEAR(down.forceStopAngle, 2.7 * 12, 1e-9);
  up.tape = -41.3;
  up.SetStopPosition();
  // The mirrored case stops at -44; the added 20 turns the remainder of -4 into position 16.
  EXPECT_EQ(up.NextOrderPosition, ((-44 % 20) + 20) % 20);
  EXPECT_NEAR(up.forceStopAngle, 2.7 * 12, 1e-9);
  // Already on a boundary, so nothing is rounded and the stop is exactly two tiles on, at -43,
  // which is position 17.
  up.tape = -41;
  up.SetStopPosition();
  EXPECT_EQ(up.NextOrderPosition, ((-43 % 20) + 20) % 20);
  EXPECT_NEAR(up.forceStopAngle, 2 * 12, 1e-9);
}

TEST_F(ReelTest, SpinToTheCurrentPositionTurnsWholeStrips) {
  for (int k : {0, 2}) {
    auto& reel = MakeReel({1, 2, 3, 4, 5});
    reel.spinSpeedMultiplier = k;
    Spin s;
    Listen(reel, s);
    StartSpin(reel, 0, s);
    ASSERT_TRUE(RunUntil([&] { return s.ends > 0; }));
    // The zero distance becomes one strip of 5 and each step of the multiplier adds another, so
    // the tape ends at 5 for k = 0 and 15 for k = 2.
    EXPECT_NEAR(reel.tape, 5.0 * (k + 1), 1e-6);
    ExpectRests(reel, 0, "k " + std::to_string(k));
  }
}

TEST_F(ReelTest, SettingsAreClampedWhenASpinStarts) {
  auto& reel = MakeReel({0, 1, 2, 3});
  // A negative delay is accepted here and becomes 0 once the spin starts, whereas the randomize
  // setter limits 50 to 20 straight away.
  reel.spinStartDelay = -1;
  reel.SetSpinStartRandomize(50);
  EXPECT_EQ(reel.spinStartRandomize, 20);
  double lowest = 0;
  // The main rotation starts where the backward swing ends, so the tape is at its lowest when this
  // handler reads it.
  reel.StartMainRotationAction.Add([&] { lowest = reel.tape; });
  reel.NextRotateCylinderEase(EaseAnim::EaseLinear, EaseAnim::EaseLinear, EaseAnim::EaseLinear, 1.f, 0.1f, 0.3f, 2.f,
                              15.f, 15.f, 2, nullptr);
  EXPECT_EQ(reel.spinStartDelay, 0.f);
  bool ended = false;
  reel.EndSpinAction.Add([&] { ended = true; });
  double endedAt = 0;
  const double start = Engine().Time();
  // The end time is noted in the frame in which the end is first seen. An unlimited swing back of
  // 2 s would bring the total to about 3.3 s, beyond the bound below.
  ASSERT_TRUE(RunUntil([&] {
    if (ended && endedAt == 0) endedAt = Engine().Time();
    return ended;
  }));
  // The swing against the spin is 10 degrees, not 15.
  EXPECT_NEAR(lowest, -10.0 / 12, 1e-6);
  // In-rotation 0.3 s, main about 1 s, overshoot, swing back at most 1 s (not 2).
  EXPECT_LT(endedAt - start, 2.9);
  Frames(2);
  ExpectRests(reel, 2, "clamped");
}

TEST_F(ReelTest, ALongStepRaisesOneSymbolChangeAndCarriesTheRest) {
  auto& reel = MakeReel({0, 1, 2, 3, 4, 5, 6, 7});
  int changes = 0;
  reel.SymbolChangeAction.Add([&] { ++changes; });
  // A single step of 30 degrees passes 2.5 tiles. One of them is reported, and the other 1.5 stay
  // in accumulatedTiles for later steps.
  reel.RotateReelStep(-2.5 * reel.anglePerTileDeg, true);
  EXPECT_EQ(changes, 1);
  EXPECT_NEAR(reel.accumulatedTiles, 1.5, 1e-9);
}

TEST_F(ReelTest, EndlessSpinsStopByForceOrByANextPosition) {
  std::vector<int> strip{0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2};
  for (bool down : {true, false}) {
    // A forced stop asked at once waits for the in-rotation angle, then lands on a boundary.
    auto& forced = MakeReel(strip, down);
    Spin s;
    Listen(forced, s);
    // Asked one frame into the main rotation, before the in-rotation angle is made up: the reel
    // first makes it up (tape back above 0), then stops two to three tiles on, at tape 3.
    bool mainStarted = false, asked = false;
    forced.StartMainRotationAction.Add([&] { mainStarted = true; });
    StartSpin(forced, -1, s);
    EXPECT_EQ(forced.NextOrderPosition, -1);
    ASSERT_TRUE(RunUntil([&] {
      // The flag limits the request to one frame, since this condition runs again on each frame
      // until the spin ends.
      if (mainStarted && !asked) {
        asked = true;
        // Confirms that the request comes early, while the tape is still within the 7 degree
        // swing.
        EXPECT_LT(std::fabs(forced.tape), 7.0 / 12);
        forced.ForceStopInfiniteSpin();
      }
      return s.ends > 0;
    }));
    Frames(2);
    EXPECT_EQ(s.order, "SCE");
    // Once the tape is just past 0, the next boundary is 1 and two more tiles lead to 3; an upward
    // spin mirrors this to -3.
    EXPECT_NEAR(forced.tape, down ? 3.0 : -3.0, 1e-6);
    ExpectRests(forced, forced.CurrOrderPosition, down ? "forced down" : "forced up");

    // SetNextOrder during an endless spin: the reel turns on to that position and rests on it.
    auto& endless = MakeReel(strip, down);
    Spin e;
    Listen(endless, e);
    StartSpin(endless, -1, e);
    // Twice the main time given to StartSpin, so a spin that was not endless would have ended by
    // now.
    Advance(2.0);
    EXPECT_EQ(e.ends, 0);
    endless.SetNextOrder(7);
    endless.SetNextOrder(3);  // only while endless
    ASSERT_TRUE(RunUntil([&] { return e.ends > 0; }));
    Frames(2);
    EXPECT_EQ(endless.CurrOrderPosition, 7);
    ExpectRests(endless, 7, down ? "endless down" : "endless up");
    endless.SetNextOrder(2);  // resting: nothing
    EXPECT_EQ(endless.NextOrderPosition, 7);
  }
}

TEST_F(ReelTest, NudgesAndRandomStarts) {
  auto& reel = MakeReel({0, 1, 2, 3, 4, 5});
  int done = 0, ends = 0;
  reel.EndSpinAction.Add([&] { ++ends; });
  reel.ReelNudge(EaseAnim::EaseLinear, true, [&] { ++done; });
  ASSERT_TRUE(RunUntil([&] { return done == 1; }));
  Frames(2);  // the blur follows the tiles' speed one frame later
  // A nudge raises the same end event as a full spin, besides its own callback.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(reel.CurrOrderPosition, 5);  // up from 0: N - 1, never the endless sentinel
  EXPECT_EQ(reel.NextOrderPosition, 5);
  ExpectRests(reel, 5, "nudged up");
  reel.ReelNudge(EaseAnim::EaseLinear, false, [&] { ++done; });
  ASSERT_TRUE(RunUntil([&] { return done == 2; }));
  Frames(2);
  EXPECT_EQ(reel.CurrOrderPosition, 0);
  ExpectRests(reel, 0, "nudged down");

  for (uint32_t seed = 1; seed <= 12; ++seed) {
    // Seeding the engine's generator makes each random start repeatable, and twelve seeds sample
    // the range.
    eng::Random::InitState(seed);
    for (bool down : {true, false}) {
      auto& r = MakeReel(std::vector<int>(20, 1), down, false);
      // The start position is chosen while the ring is built, so the flag has to be set before
      // Build.
      r.randomStartPosition = true;
      Build(r);
      if (down) {
        EXPECT_GE(r.CurrOrderPosition, 1);
        EXPECT_LE(r.CurrOrderPosition, 4);
      } else {
        EXPECT_GE(r.CurrOrderPosition, 15);
        EXPECT_LE(r.CurrOrderPosition, 19);
      }
      // A reel that spins up starts on the negative side of the tape: position 17 of 20 means a
      // tape of -3.
      EXPECT_NEAR(r.tape, down ? r.CurrOrderPosition : r.CurrOrderPosition - 20, 1e-9);
    }
  }
}

TEST_F(ReelTest, ProbesTakeTheirTileAtEverySpinEnd) {
  auto& reel = MakeReel({3, 1, 4, 1, 5, 2, 6});
  Frames(1);  // the probes start and subscribe to the controller
  // The event is raised by hand, with no spin, to test the probes' subscription alone.
  controller->EndSpinEvent.Invoke();
  ASSERT_TRUE(reel.rayCasters[1]->Symbol);
  // At rest on position 0 the middle probe faces strip entry 1, which happens to hold icon 1.
  EXPECT_EQ(reel.rayCasters[1]->Symbol->IconID, 1);
  std::vector<SlotSymbol*> found;
  EXPECT_TRUE(reel.HasSymbolInAnyRayCaster(1, found));
  // Icon 1 occurs twice on the strip, but the probes face 3, 1 and 4, so one symbol is found.
  EXPECT_EQ(found.size(), 1u);
  EXPECT_TRUE(reel.GetRCSymbols(7).empty());
  // The start of a spin clears the probes' symbols, so no result from the last spin is left in
  // them.
  controller->StartSpinEvent.Invoke();
  EXPECT_FALSE(reel.rayCasters[1]->Symbol);
  EXPECT_EQ(reel.GetRaycasterIndex(reel.rayCasters[2].TryGet()), 2);
  EXPECT_EQ(reel.GetRaycasterIndex(nullptr), -1);
  EXPECT_EQ(reel.CheckRaycasters(), "0)Probe0; 1)Probe1; 2)Probe2; ");
}

TEST_F(ReelTest, StripEditsAndJson) {
  testing_support::LogCapture log;
  auto& reel = MakeReel({2, 0, 1});
  EXPECT_EQ(reel.OrderToJsonString(), R"({"list":[2,0,1]})");
  // A second owner of the list, used below to see whether the reel keeps this list or takes a new
  // one.
  auto strip = reel.symbOrder;
  reel.SetOrderFromJson(R"({"list":[]})");
  reel.SetOrderFromJson("not json");
  // 99 is not one of the eight icons, so the list is refused as a whole, although its first entry
  // is valid.
  reel.SetOrderFromJson(R"({"list":[1,99]})");
  EXPECT_TRUE(log.HasError("99"));
  // This compares pointers: after the refused inputs the reel still holds the very same list.
  EXPECT_EQ(reel.symbOrder, strip);
  reel.SetOrderFromJson("");
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "json string : empty"));
  reel.orderJsonString = R"({"list":[4,4,5,5]})";
  reel.SetOrderFromJson();
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, R"(old reel symborder json: {"list":[2,0,1]})"));
  EXPECT_EQ(*reel.symbOrder, (std::vector<int>{4, 4, 5, 5}));
  EXPECT_EQ(*strip, (std::vector<int>{2, 0, 1}));  // whoever shares the old list keeps it

  // Replace one tile's position, then restore the strip from creation.
  SlotSymbol* middle = reel.GetWindowSymbols(false)[1];
  // The reel rests on position 0, so the middle tile belongs to strip entry 1; both the entry and
  // the tile's icon change.
  reel.ReplaceOrder(*middle, 7);
  EXPECT_EQ((*reel.symbOrder)[1], 7);
  EXPECT_EQ(middle->IconID, 7);
  // There is no icon 42, so entry 1 keeps the 7.
  reel.ReplaceOrder(*middle, 42);
  EXPECT_EQ((*reel.symbOrder)[1], 7);
  // Goes back to the strip from creation, not to the one loaded from JSON in between.
  reel.RestoreOrder();
  EXPECT_EQ(*reel.symbOrder, (std::vector<int>{2, 0, 1}));
  ExpectRests(reel, 0, "restored");

  reel.UpdateSlotIcons(nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "UpdateSlotIcons: newSprites is null!"));
  // Icons 0 to 3 still cover the strip {2, 0, 1}, and the probability list shrinks to the new icon
  // count.
  SlotIconArray fewer(icons.begin(), icons.begin() + 4);
  reel.UpdateSlotIcons(&fewer);
  EXPECT_EQ(reel.SymbProbabilities().size(), 4u);
  EXPECT_TRUE(log.Contains("슬롯 아이콘 배열 업데이트 (총 4개, symbOrder: 3개)"));
}

TEST_F(ReelTest, AnUnusableStripBuildsNoRingAndSpinsEndAtOnce) {
  testing_support::LogCapture log;
  // One strip has no entries; the other holds 8, just past the last icon number, 7.
  for (std::vector<int> strip : {std::vector<int>{}, std::vector<int>{0, 8}}) {
    auto& reel = MakeReel(strip);
    EXPECT_TRUE(log.HasError(reel.GetGameObject().Name()));
    EXPECT_FALSE(reel.canUpdate);
    EXPECT_TRUE(reel.slotSymbols.empty());
    Spin s;
    Listen(reel, s);
    StartSpin(reel, 1, s);
    // No frame has run yet: without a ring, the spin reports its end and its callback during the
    // call itself, so whoever waits for this reel is not left hanging.
    EXPECT_EQ(s.callbacks, 1);
    EXPECT_EQ(s.ends, 1);
    // Some frames must also pass with the ringless reel in the scene.
    Frames(3);
  }
}

TEST_F(ReelTest, CancelledAndDestroyedReelsStopCleanly) {
  auto& reel = MakeReel({0, 1, 2, 3, 4});
  Spin s;
  Listen(reel, s);
  StartSpin(reel, 3, s);
  // The swing takes 0.3 s and the main rotation about 1 s, so the reel is stopped in mid-turn.
  Advance(0.6);
  reel.CancelRotation();
  Advance(3);
  // A cancelled spin raises no end event, even long after it would have finished, so a caller that
  // cancels must not wait for one.
  EXPECT_EQ(s.ends, 0);
  // Cancelling leaves the reel usable: a new spin can start from where it stopped.
  StartSpin(reel, 2, s);
  Advance(0.7);
  // Destroyed while turning; from here on the reel must not be touched, and its running spin must
  // not raise the end event.
  eng::Destroy(reel.GetGameObject());
  Advance(3);
  EXPECT_EQ(s.ends, 0);
}

}  // namespace
