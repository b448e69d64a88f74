/*
 * Runs the hold, nudge and wild features on a slot machine with fixed strips and checks what they
 * do to the reels, the tiles, the bet and the controls. The hold and nudge tests start spins
 * through the machine itself. The wild tests raise its end and start events by hand, so no reel
 * turns and the tiles under the probes are known from the strips. Features are given their fields
 * first and a frame afterwards, because they read those fields when they start.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/slot/kestrom/ExpandingWildFeature.h"
#include "game/slot/kestrom/ExpandingWildSymbol.h"
#include "game/slot/kestrom/HoldFeature.h"
#include "game/slot/kestrom/NudgeFeature.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SceneButton.h"
#include "game/slot/kestrom/SlotSymbol.h"
#include "game/slot/kestrom/WildFeature.h"
#include "tests/game/slot/kestrom/SlotMachineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kestrom::HoldFeature;
using Kestrom::NudgeFeature;
using Kestrom::SceneButton;
using Kestrom::SlotSymbol;
using testing_support::LogCapture;

class SlotFeaturesTest : public slot_machine_test::SlotMachineTest {
 protected:
  // Latched buttons of a hold feature on the machine; they and the feature start on the next frame.
  HoldFeature& MakeHold(int buttons, int maxHold) {
    auto& hold = slot->GetGameObject().AddComponent<HoldFeature>();
    hold.maxHold = maxHold;
    for (int i = 0; i < buttons; ++i) {
      auto& b = eng::GameObject::Create("Hold" + std::to_string(i)).AddComponent<SceneButton>();
      b.canFixed = true;
      hold.holdButtons.emplace_back(&b);
    }
    label = &eng::GameObject::Create("HoldLabel").AddComponent<eng::WorldText>();
    hold.multiplierText.emplace_back(label);
    hold.ChangeBetMultiplierEvent.Add([this](int m) { heard.push_back(m); });
    Controls().hold = &hold;
    // The listener is attached before this frame, so an event raised by the start itself would
    // also end up in the heard list.
    Frames(1);
    return hold;
  }
  // Calls the pointer handlers directly, so no camera, collider or screen position is needed. As
  // the buttons are latched, one click toggles the hold, and the feature follows within the call,
  // without a frame.
  static void Click(HoldFeature& hold, int i) {
    eng::PointerEventData data;
    hold.holdButtons[static_cast<size_t>(i)]->OnPointerDown(data);
    hold.holdButtons[static_cast<size_t>(i)]->OnPointerUp(data);
  }
  // The tiles under reel r's probes, lowest row first.
  std::vector<SlotSymbol*> Visible(int r) const {
    // The probes are asked anew on each call. Tests that go on to change or hide tiles take the
    // list first and keep the pointers.
    std::vector<SlotSymbol*> out;
    for (const auto& rc : Reel(r).rayCasters) out.push_back(rc->GetSymbol());
    return out;
  }

  eng::WorldText* label = nullptr;
  std::vector<int> heard;
};

// Each strip holds the symbols 0 to 5 once, in its own order. A reel therefore has six order
// positions, which is the modulus in the nudge checks.
const std::vector<std::vector<int>> kStrips = {{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {0, 2, 4, 1, 3, 5}};

TEST_F(SlotFeaturesTest, AThirdHoldReleasesTheOldestAndTheMultiplierFollowsTheHeldCount) {
  Make(kStrips);
  HoldFeature& hold = MakeHold(3, 2);
  EXPECT_EQ(label->GetText(), "1");

  Click(hold, 0);
  Click(hold, 1);
  EXPECT_EQ(hold.multiplier, 4);
  // The limit is two, so button 0, held longest, gives way. The count stays at two and the
  // multiplier at 4.
  Click(hold, 2);
  EXPECT_FALSE(hold.holdButtons[0]->Pressed);
  EXPECT_EQ(hold.multiplier, 4);
  EXPECT_EQ(hold.holdReels, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(label->GetText(), "4");
  EXPECT_EQ(Controls().HoldMultipler(), 4);
  Controls().SetLineBet(5);
  Controls().SelectedLinesCount = 9;
  // With two reels held this is 9 x 5 x 4.
  EXPECT_EQ(Controls().TotalBet(), 180);  // lines x line bet x hold multiplier

  Click(hold, 1);  // released: at once one reel fewer
  EXPECT_EQ(hold.multiplier, 2);
  EXPECT_EQ(hold.holdReels, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(hold.GetHoldReels(), hold.holdReels);
  // One entry for each click, also when the value stays the same: 2 and 4 for the first two holds,
  // 4 again for the exchange, 2 after the release.
  EXPECT_EQ(heard, (std::vector<int>{2, 4, 4, 2}));
}

TEST_F(SlotFeaturesTest, HoldMultipliersByHeldCount) {
  Make(kStrips);
  HoldFeature& hold = MakeHold(5, 5);
  hold.betMultiplier_3 = 0;  // below 1 counts as 1
  // Indexed by held count less one. The 0 set for three reels affects that entry alone, and four
  // and five held reels share the value 8.
  const std::vector<int> expected = {2, 4, 1, 8, 8};
  for (int i = 0; i < 5; ++i) {
    Click(hold, i);
    EXPECT_EQ(hold.GetMultiplier(), expected[static_cast<size_t>(i)]) << (i + 1) << " held";
  }
}

TEST_F(SlotFeaturesTest, EveryReelHeldTurnsNoReelAndTheSpinEndsAtOnce) {
  Make(kStrips);
  HoldFeature& hold = MakeHold(3, 3);
  // The limit equals the number of reels, so none of these clicks pushes out an earlier hold.
  for (int i = 0; i < 3; ++i) Click(hold, i);
  int ends = 0;
  slot->EndSpinEvent.Add([&] { ++ends; });
  slot->RunSlot();
  for (int r = 0; r < 3; ++r) EXPECT_FALSE(Reel(r).IsTurning());
  // No reel will report a stop, so the end of the spin must not depend on one. A quarter of a
  // second has to be enough, and the end comes once.
  Advance(0.25);
  EXPECT_EQ(ends, 1);
}

TEST_F(SlotFeaturesTest, WithNoHoldAllowedAPressDoesNotLatch) {
  Make(kStrips);
  HoldFeature& hold = MakeHold(3, 0);
  Click(hold, 1);
  EXPECT_FALSE(hold.holdButtons[1]->Pressed);
  // The press is undone before it counts: no reel is held, and the multiplier is the 1 of an empty
  // hold.
  EXPECT_EQ(hold.holdReels, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(hold.GetMultiplier(), 1);
}

TEST_F(SlotFeaturesTest, NudgeStartNeedsButtonsAndAController) {
  Make(kStrips);
  {
    LogCapture log;
    // This one has a controller but no buttons; the one below has a button but no controller. Each
    // has its own log capture, so the first error cannot satisfy the second check.
    slot->GetGameObject().AddComponent<NudgeFeature>().slotController = slot;
    Frames(1);
    EXPECT_TRUE(log.HasError("Nudge buttons failed"));
  }
  LogCapture log;
  auto& nudge = eng::GameObject::Create("Nudge").AddComponent<NudgeFeature>();
  auto& button = eng::GameObject::Create("NudgeUp").AddComponent<SceneButton>();
  nudge.nudgeButtons.emplace_back(&button);
  Frames(1);
  EXPECT_TRUE(log.HasError("Slot controller failed"));
  EXPECT_FALSE(button.GetGameObject().ActiveSelf());  // hidden before the controller check
  EXPECT_FALSE(nudge.IsVisible);
}

TEST_F(SlotFeaturesTest, NudgeButtonsAppearAfterALosingOrdinarySpinAndANudgeMovesOneReelOneStep) {
  Make(kStrips);
  auto& nudge = eng::GameObject::Create("Nudge").AddComponent<NudgeFeature>();
  for (const char* name : {"NudgeUp1", "NudgeDown1"})
    nudge.nudgeButtons.emplace_back(&eng::GameObject::Create(name).AddComponent<SceneButton>());
  nudge.slotController = slot;
  int losses = 0;
  slot->LooseEvent.Add([&] { ++losses; });
  Frames(1);
  EXPECT_FALSE(nudge.IsVisible);

  slot->RunSlot();
  ASSERT_TRUE(RunSpin());
  EXPECT_EQ(losses, 1);
  EXPECT_TRUE(nudge.IsVisible);
  EXPECT_TRUE(nudge.nudgeButtons[0]->GetGameObject().ActiveSelf());

  // Taken after the spin has come to rest, as the base for both nudges. Reel 0 is not moved by the
  // nudge of reel 1, so its value still serves for the later nudge up.
  const int before0 = Reel(0).NextOrderPosition, before1 = Reel(1).NextOrderPosition;
  const int before2 = Reel(2).NextOrderPosition;
  LogCapture log;
  nudge.ReelNudgeDown(1);
  EXPECT_TRUE(log.Contains("nudge down: 1"));
  EXPECT_FALSE(nudge.IsVisible);
  EXPECT_TRUE(nudge.isNudgeSpin);
  // Already back at -1, which is no reel's index, while reel 1 is still turning. The chosen reel
  // is thus not carried over into the next spin.
  EXPECT_EQ(slot->nudge, -1);
  EXPECT_FALSE(Reel(0).IsTurning());
  EXPECT_TRUE(Reel(1).IsTurning());
  EXPECT_FALSE(Reel(2).IsTurning());
  ASSERT_EQ(Controls().externalActivityBlockers.size(), 1u);  // controls blocked during the nudge
  // Waits for the loss and not for the whole spin, so the checks see the state right after the
  // result. The spin is run to its end further down, before the next nudge.
  ASSERT_TRUE(RunUntil([&] { return losses == 2; }, 5));
  EXPECT_TRUE(Controls().externalActivityBlockers.empty());
  EXPECT_FALSE(nudge.IsVisible);  // not back after the nudge spin
  EXPECT_EQ(Reel(0).NextOrderPosition, before0);
  // A nudge down moves the order position one forward, and 5 wraps to 0.
  EXPECT_EQ(Reel(1).NextOrderPosition, (before1 + 1) % 6);
  EXPECT_EQ(Reel(2).NextOrderPosition, before2);
  ASSERT_TRUE(RunSpin());

  nudge.ReelNudgeUp(0);
  ASSERT_TRUE(RunSpin());
  // Adding 5 is one step back modulo 6 without a negative number: position 0 becomes 5.
  EXPECT_EQ(Reel(0).NextOrderPosition, (before0 + 5) % 6);  // one step up, reduced modulo N

  slot->RunSlot();  // an ordinary losing spin shows them again...
  ASSERT_TRUE(RunSpin());
  EXPECT_FALSE(nudge.isNudgeSpin);
  EXPECT_TRUE(nudge.IsVisible);

  Controls().SetFreeSpinsCount(3);  // ...unless free spins remain
  slot->RunSlot();
  const int lossesBefore = losses;
  // Looks at the moment the loss is reported, while free spins are still set.
  ASSERT_TRUE(RunUntil([&] { return losses == lossesBefore + 1; }, 5));
  EXPECT_FALSE(nudge.IsVisible);
}

TEST_F(SlotFeaturesTest, ANudgeOfAReelThatDoesNotExistIsRefused) {
  Make(kStrips);
  int starts = 0;
  slot->StartSpinEvent.Add([&] { ++starts; });
  LogCapture log;
  // The nearest indexes outside the three reels, one on each side. Two indexes in two directions
  // make the four errors, and no spin is started.
  for (int n : {-1, 3}) {
    slot->ReelNudgeUp(n);
    slot->ReelNudgeDown(n);
  }
  Frames(2);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(log.Count("nudge: no reel", eng::LogLevel::Error), 4);
  EXPECT_EQ(slot->nudge, -1);
}

// Resting on position 0, row j of a reel shows strip[j].
const std::vector<std::vector<int>> kWildStrips = {{2, 0, 1, 3}, {0, 1, 3, 4}, {2, 2, 0, 5}};

TEST_F(SlotFeaturesTest, WildsAreCollectedAtTheSpinEndWithTheirReelsOnce) {
  Make(kWildStrips, 6, false);
  auto& wild = slot->GetGameObject().AddComponent<Kestrom::WildFeature>();
  slot->useWild = true;
  slot->wild_id = 2;
  slot->wildFeature = &wild;
  // On starting, the feature takes the wild symbol's number, its icon and the controller from the
  // machine, so these are set on the machine beforehand.
  Frames(2);
  EXPECT_EQ(wild.wild_id, 2);
  EXPECT_EQ(wild.wildIcon, slot->slotIcons[2]);
  EXPECT_EQ(wild.controller.TryGet(), slot);

  // The wild, symbol 2, lies on the lowest row of reel 0 and on the two lower rows of reel 2. That
  // gives three symbols, listed by reel and then by row, but two reels, because the second find on
  // reel 2 does not list it again.
  slot->EndSpinEvent.Invoke();
  ASSERT_EQ(wild.wildSymbols.size(), 3u);
  EXPECT_EQ(wild.wildSymbols[0].TryGet(), Visible(0)[0]);
  EXPECT_EQ(wild.wildSymbols[1].TryGet(), Visible(2)[0]);
  EXPECT_EQ(wild.wildSymbols[2].TryGet(), Visible(2)[1]);
  ASSERT_EQ(wild.wildReels.size(), 2u);
  EXPECT_EQ(wild.wildReels[0].TryGet(), &Reel(0));
  EXPECT_EQ(wild.wildReels[1].TryGet(), &Reel(2));
}

TEST_F(SlotFeaturesTest, AnExpandingWildCoversItsReelUntilTheNextSpinStarts) {
  const std::vector<std::vector<int>> strips = {{0, 1, 3, 4}, {4, 2, 5, 0}, {1, 3, 4, 5}};
  Make(strips, 6, false);
  auto& feature = slot->GetGameObject().AddComponent<Kestrom::ExpandingWildFeature>();
  eng::GameObject& cover = eng::GameObject::Create("ExpandingWild");
  cover.SetActive(false);
  // A scale other than 1, so that the checks below can tell growth to the template's own scale
  // from growth to a fixed one.
  cover.GetTransform().SetLocalScale(eng::Vector3(2));
  cover.AddComponent<eng::SpriteRenderer>();
  cover.AddComponent<Kestrom::ExpandingWildSymbol>();
  eng::GameObject& winTemplate = eng::GameObject::Create("CoverWin");
  winTemplate.SetActive(false);
  cover.GetComponent<Kestrom::ExpandingWildSymbol>()->winGameObjectPrefab = &winTemplate;
  feature.expandingWildPrefab = &cover;
  slot->useWild = true;
  slot->wild_id = 2;
  slot->wildFeature = &feature;
  Frames(2);

  // Kept for the whole test, since these tiles are renamed, hidden and shown again. The wild is on
  // the middle row alone, between 4 and 5.
  const std::vector<SlotSymbol*> tiles = Visible(1);
  const std::vector<int> icons = {tiles[0]->IconID, tiles[1]->IconID, tiles[2]->IconID};
  ASSERT_EQ(icons, (std::vector<int>{4, 2, 5}));
  slot->EndSpinEvent.Invoke();
  // One wild turns the whole window of its reel wild at once. The tiles stay shown for now and are
  // hidden a little later, when the cover has begun to grow.
  for (SlotSymbol* t : tiles) {
    EXPECT_EQ(t->IconID, 2);
    EXPECT_EQ(t->Icon, slot->slotIcons[2]);
    EXPECT_TRUE(t->GetGameObject().ActiveSelf());
  }
  EXPECT_EQ(Visible(0)[0]->IconID, 0);  // other reels keep their symbols
  ASSERT_EQ(feature.ewObjects.size(), 1u);
  Kestrom::ExpandingWildSymbol& ew = *feature.ewObjects[0];
  EXPECT_EQ(ew.GetGameObject().Parent(), &Reel(1).GetGameObject());
  // The cover sits in the middle of its reel and begins at scale 0, with the size it has to reach
  // kept apart.
  EXPECT_EQ(ew.GetTransform().LocalPosition(), eng::Vector3(0));
  EXPECT_EQ(ew.GetTransform().LocalScale(), eng::Vector3(0));
  EXPECT_EQ(ew.sourceScale, eng::Vector3(2));

  Advance(0.12);
  for (SlotSymbol* t : tiles) EXPECT_FALSE(t->GetGameObject().ActiveSelf());
  Advance(0.5);
  EXPECT_EQ(ew.GetTransform().LocalScale(), eng::Vector3(2));
  EXPECT_EQ(ew.wilds.size(), 3u);
  EXPECT_EQ(ew.sGB.TryGet(), &Reel(1));

  // A win shown on one of the reel's symbols shows the cover's own win object instead.
  tiles[1]->WinShowEvent.Invoke(*tiles[1]);
  // The cover's own sprite is switched off while its win object is up, and comes back when the win
  // show is cancelled.
  ASSERT_TRUE(ew.winGameObject);
  EXPECT_FALSE(ew.sR->Enabled());
  tiles[1]->WinShowCancelEvent.Invoke(*tiles[1]);
  EXPECT_FALSE(ew.winGameObject);
  EXPECT_TRUE(ew.sR->Enabled());

  // A reference of this kind turns false once its object is destroyed, so it can be tested after
  // the cover is gone, which a plain C++ reference cannot.
  const eng::Ref<Kestrom::ExpandingWildSymbol> ewRef(&ew);
  slot->StartSpinEvent.Invoke();
  for (size_t i = 0; i < tiles.size(); ++i) {
    EXPECT_EQ(tiles[i]->IconID, icons[i]);
    EXPECT_EQ(tiles[i]->Icon, slot->slotIcons[static_cast<size_t>(icons[i])]);
    EXPECT_TRUE(tiles[i]->GetGameObject().ActiveSelf());
  }
  EXPECT_TRUE(feature.dict.empty());
  // The feature lets go of the cover at once, although the object lives on until it has shrunk:
  // still there after 0.2 s, gone after 0.4 s.
  EXPECT_TRUE(feature.ewObjects.empty());
  Advance(0.2);
  EXPECT_TRUE(ewRef);  // shrinking for 0.3 s
  Advance(0.2);
  EXPECT_FALSE(ewRef);
}

TEST_F(SlotFeaturesTest, ASpinStartBeforeTheSymbolsHideKeepsThemShown) {
  const std::vector<std::vector<int>> strips = {{2, 1, 3, 4}, {0, 1, 3, 4}, {1, 3, 4, 5}};
  Make(strips, 6, false);
  auto& feature = slot->GetGameObject().AddComponent<Kestrom::ExpandingWildFeature>();
  eng::GameObject& cover = eng::GameObject::Create("ExpandingWild");
  cover.SetActive(false);
  cover.AddComponent<Kestrom::ExpandingWildSymbol>();
  feature.expandingWildPrefab = &cover;
  slot->useWild = true;
  slot->wild_id = 2;
  slot->wildFeature = &feature;
  Frames(2);

  const std::vector<SlotSymbol*> tiles = Visible(0);
  slot->EndSpinEvent.Invoke();
  // A single frame, to stay within the delay before the tiles hide. The 0.3 s waited after the
  // start is longer than the 0.12 s after which the test above finds them hidden, so a hide still
  // pending would show up.
  Frames(1);
  slot->StartSpinEvent.Invoke();
  Advance(0.3);  // the pending hide was cancelled with the restore
  for (SlotSymbol* t : tiles) EXPECT_TRUE(t->GetGameObject().ActiveSelf());
  // The middle tile had been turned into the wild and has its strip symbol again.
  EXPECT_EQ(tiles[1]->IconID, 1);
}

}  // namespace
