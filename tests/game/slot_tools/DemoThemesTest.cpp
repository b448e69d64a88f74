// The demo themes' controls and the Shopping theme's info board, on a built machine.
#include "engine/core/GameObject.h"
#include "engine/ui/WorldText.h"
#include "game/slot/kestrom/SlotPlayer.h"
#include "game/slot_tools/ShoppingSlotInfoScreenHelper.h"
#include "game/slot_tools/SlotControlsRealistic.h"
#include "tests/game/slot/kestrom/SlotMachineFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kestrom::ShoppingSlotInfoScreenHelper;

// Drives an info board through its machine's events and simulated time. Board wires the parts
// before a frame runs; the tests then fire the start and end-of-win events on slot and compare
// screen name, texts and vertical scales. A screen's name changes before its picture does, so the
// two are checked at separate moments.
class ShoppingBoardTest : public slot_machine_test::SlotMachineTest {
 protected:
  // With false, slotController and slotControls stay unassigned and slot is not built, so such a
  // test must not touch slot.
  ShoppingSlotInfoScreenHelper& Board(bool withMachine = true) {
    if (withMachine) Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
    auto& b = eng::GameObject::Create("Board").AddComponent<ShoppingSlotInfoScreenHelper>();
    if (withMachine) {
      b.slotController = slot;
      b.slotControls = slot->controls;
    }
    b.infoPanel = &eng::GameObject::Create("Panel", &b.GetTransform());
    b.infoText = &eng::GameObject::Create("Info", &b.GetTransform()).AddComponent<eng::WorldText>();
    b.winCoinsText = &eng::GameObject::Create("Coins", &b.GetTransform()).AddComponent<eng::WorldText>();
    b.freeSpinsText = &eng::GameObject::Create("Free", &b.GetTransform()).AddComponent<eng::WorldText>();
    return b;
  }
  // The vertical scale tells whether the panel is shown: 0 is closed, 1 is fully open.
  static float PanelY(const ShoppingSlotInfoScreenHelper& b) { return b.infoPanel->GetTransform().LocalScale().y; }
};

TEST_F(ShoppingBoardTest, TheInfoScreenOpensHalfASecondAfterTheStartAndARepeatIsDropped) {
  auto& b = Board();
  Frames(1);
  EXPECT_EQ(b.infoText->GetText(), "CLICK TO SPIN TO START!");
  EXPECT_EQ(b.screen, "infoscreen");  // named at once, shown after the delay
  EXPECT_FLOAT_EQ(PanelY(b), 0.f);
  slot->StartSpinEvent.Invoke();  // the info screen again: dropped
  // Stops just short of the half second; the next step reaches about 0.65 s, which covers the
  // delay and the opening.
  Advance(0.45);
  EXPECT_FLOAT_EQ(PanelY(b), 0.f);
  Advance(0.2);
  EXPECT_FLOAT_EQ(PanelY(b), 1.f);
  // An empty stack shows that the repeat was not queued, although the same event did change the
  // text.
  EXPECT_TRUE(b.screensToShowStack.empty());
  EXPECT_EQ(b.infoText->GetText(), "GOOD LUCK!");
}

TEST_F(ShoppingBoardTest, ALosingSpinStillBringsUpTheCoinsScreenAfterTheInfoScreenCloses) {
  auto& b = Board();
  // Lets the info screen open fully, so the event below has to close it first.
  Advance(1);
  slot->EndWinCalcEvent.Invoke(false);
  Frames(1);
  EXPECT_EQ(b.screen, "none");  // the info screen is closing
  Advance(0.15);
  EXPECT_FLOAT_EQ(b.infoText->GetTransform().LocalScale().y, 0.f);
  Advance(0.1);
  EXPECT_EQ(b.screen, "wincoinscreen");
  Advance(0.2);
  EXPECT_FLOAT_EQ(b.winCoinsText->GetTransform().LocalScale().y, 1.f);
}

// With free spins left, the start event does not write "GOOD LUCK!", unlike in the first test.
TEST_F(ShoppingBoardTest, FreeSpinsLeftQueueTheFreeSpinScreenAndKeepTheInfoText) {
  auto& b = Board();
  Advance(1);
  slot->controls->SetFreeSpinsCount(2);
  slot->StartSpinEvent.Invoke();
  EXPECT_EQ(b.infoText->GetText(), "CLICK TO SPIN TO START!");
  Advance(0.5);
  EXPECT_EQ(b.screen, "freespinsscreen");
}

TEST_F(ShoppingBoardTest, WithoutAMachineTheBoardOnlyShowsItsFirstScreen) {
  auto& b = Board(false);
  Advance(1);
  EXPECT_EQ(b.screen, "infoscreen");
  EXPECT_FLOAT_EQ(PanelY(b), 1.f);
  EXPECT_TRUE(b.screensToShowStack.empty());
}

class RealisticControlsTest : public testing_support::EngineTest {
 protected:
  RealisticControlsTest() {
    player = &eng::GameObject::Create("Player").AddComponent<Kestrom::SlotPlayer>();
    player->saveData = false;
    controls = &eng::GameObject::Create("Controls").AddComponent<Kestrom::SlotControlsRealistic>();
    controls->saveData = false;
    controls->balanceAmountText = &eng::GameObject::Create("Balance").AddComponent<eng::WorldText>();
    Frames(2);
  }
  // Seconds until the balance text reads the amount.
  double RollTime(int64_t to) {
    // Measured on the engine's clock. If the text never arrives, RunUntil gives up after 5 s and
    // the returned time misses the expected one.
    const double start = Clock().Now();
    controls->ChangeBalanceHandler(to);
    const std::string expected = controls->AmountText(to);
    RunUntil([&] { return controls->balanceAmountText->GetText() == expected; }, 5);
    return Clock().Now() - start;
  }
  Kestrom::SlotPlayer* player = nullptr;
  Kestrom::SlotControlsRealistic* controls = nullptr;
};

TEST_F(RealisticControlsTest, ARisingBalanceRollsWithinOneToTwoSecondsAndADropIsWrittenAtOnce) {
  ASSERT_TRUE(controls->Initialized());
  controls->LoadBalanceHandler(1000);
  // Brings the display to a known 1000; this time is not checked.
  RollTime(1000);
  // Each case starts from the one before. The rises are 150, 50 and 1000: at 100 a second they
  // would take 1.5, 0.5 and 10 s, and the last two are held to 1 and 2 s.
  const struct {
    int64_t to;
    double seconds;
  } cases[] = {{1150, 1.5}, {1200, 1.0}, {2200, 2.0}};
  for (const auto& c : cases) EXPECT_NEAR(RollTime(c.to), c.seconds, 0.05) << c.to;
  controls->ChangeBalanceHandler(2190);
  // No frame has run since the drop from 2,200, so the text was written inside the call.
  EXPECT_EQ(controls->balanceAmountText->GetText(), "2,190");
}

TEST(SlotControlsRealisticTest, AmountsAndTheAutoSpinLimits) {
  Kestrom::SlotControlsRealistic c;
  EXPECT_EQ(c.AmountText(0), "0");
  EXPECT_EQ(c.AmountText(-5), "0");
  EXPECT_EQ(c.AmountText(1234567), "1,234,567");
  // The maximum is raised to 1 and the default of 5 is cut down to that raised maximum, so both
  // end at 1.
  c.maxAutoSpins = 0;
  c.defAutoSpins = 5;
  c.OnValidateAdd();
  EXPECT_EQ(c.maxAutoSpins, 1);
  EXPECT_EQ(c.defAutoSpins, 1);
}

}  // namespace
