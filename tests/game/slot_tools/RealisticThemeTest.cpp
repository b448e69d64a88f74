// The Realistic theme's manual-stop lock, win messages, fortune wheel, lamps and panels.
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/slot/kestrom/GuiController.h"
#include "game/slot/kestrom/SpinButtonBehavior.h"
#include "game/slot/kestrom/WarningMessController.h"
#include "game/slot_tools/BlinkLampsRealistic.h"
#include "game/slot_tools/IFortuneWheel.h"
#include "game/slot_tools/LightPanelsControl.h"
#include "game/slot_tools/ManualStopBehaviorRealistic.h"
#include "game/slot_tools/SlotEventsRealistic.h"
#include "game/slot_tools/SlotEventsShopping.h"
#include "tests/game/slot/kestrom/SlotMachineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Kestrom::WarningMessController;

// A wheel add-on that makes wheels on plain objects and raises results on demand.
class FakeWheels : public Kestrom::IFortuneWheelInstantiator {
 public:
  // Only records what it is told: no wheel turns here, and a result comes from the test raising
  // the add-on's event.
  class Wheel : public Kestrom::IFortuneWheel {
   public:
    // Dereferences the pointer without a check, so Create has to set object before the wheel is
    // handed out.
    eng::GameObject& WheelObject() override { return *object; }
    void SetBlocked(bool spin, bool background) override { blocked = {spin, background}; }
    eng::GameObject* object = nullptr;
    std::pair<bool, bool> blocked{false, false};
  };
  // The returned pointer points into the wheels vector, which owns the wheel. It stays valid only
  // while the vector does not grow past its reserved capacity, since a reallocation would move
  // every wheel.
  Kestrom::IFortuneWheel* Create(bool autoStart) override {
    autoStarts.push_back(autoStart);
    wheels.emplace_back();
    wheels.back().object = &eng::GameObject::Create("Wheel");
    return &wheels.back();
  }
  // One event serves all wheels of this add-on, so a raised result reaches each subscriber no
  // matter which wheel it is meant for. The payment test depends on that.
  Kestrom::Notification<int64_t, bool>& SpinResultEvent() override { return results; }
  std::vector<Wheel> wheels = std::vector<Wheel>();
  std::vector<bool> autoStarts;
  Kestrom::Notification<int64_t, bool> results;
};

class RealisticThemeTest : public slot_machine_test::SlotMachineTest {
 protected:
  RealisticThemeTest() {
    eng::RectTransform& rt = eng::RectTransform::Create("GUI");
    rt.GetGameObject().AddComponent<eng::Canvas>();
    gui = &rt.GetGameObject().AddComponent<Kestrom::GuiController>();
    // Both keys build the same default window, so the tests tell a big win from a plain one by
    // caption and text, not by the kind of window.
    for (const char* key : {"kx_big", "kx_win"})
      Engine().Service<eng::Assets>().RegisterPrefab(key, [](eng::Transform* parent) -> eng::GameObject& {
        return WarningMessController::BuildDefault(parent).GetGameObject();
      });
    // Room for eight wheels keeps the pointers given out by Create valid; a test that makes more
    // has to raise this number.
    wheels.wheels.reserve(8);
  }
  // The reactions leave the wheel add-on's event before the add-on goes.
  ~RealisticThemeTest() override {
    // A destructor's body runs before the members are destroyed, so wheels and its event still
    // exist while the reactions are torn down. The pointer stays null in tests that create no
    // reactions.
    if (events) eng::DestroyImmediate(events);
  }
  // Builds the machine first because slot is assigned to the reactions, and fills every field
  // before the one frame that lets the component start. The pointer is also kept in events for the
  // destructor.
  Kestrom::SlotEventsRealistic& Events() {
    Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
    auto& e = eng::GameObject::Create("Events").AddComponent<Kestrom::SlotEventsRealistic>();
    e.slotController = slot;
    e.winCoinsMessage = "kx_win";
    e.bigWinMessageTemplate = "kx_big";
    e.Instantiator = &wheels;
    events = &e;
    Frames(1);
    return e;
  }
  // (caption, message) of every open message window.
  std::vector<std::pair<std::string, std::string>> Messages() const {
    // Windows of another type fail the cast and are left out, so an empty list means no message
    // window, not that no window is open at all.
    std::vector<std::pair<std::string, std::string>> out;
    for (auto* w : gui->OpenWindows())
      if (auto* m = dynamic_cast<WarningMessController*>(w))
        out.emplace_back(m->caption->GetText(), m->message->GetText());
    return out;
  }

  Kestrom::GuiController* gui = nullptr;
  FakeWheels wheels;
  Kestrom::SlotEventsRealistic* events = nullptr;
};

using MessageList = std::vector<std::pair<std::string, std::string>>;

TEST_F(RealisticThemeTest, EachManualStopPressBlocksTheControlsForOneSecond) {
  Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
  auto& button = eng::GameObject::Create("Spin").AddComponent<Kestrom::SpinButtonBehavior>();
  Controls().spinButton = &button;
  Controls().manualStop = true;
  auto& stop = eng::GameObject::Create("ManualStop").AddComponent<Kestrom::ManualStopBehaviorRealistic>();
  stop.slotController = slot;
  Frames(1);
  // Timeline of the presses: the first at 0 s holds until 1.0, the second at 0.5 until 1.5. At 1.1
  // s one blocker is left, at 1.6 s none, so a later press neither extends nor cancels an earlier
  // one.
  button.ClickEvent.Invoke();
  EXPECT_EQ(Controls().externalActivityBlockers.size(), 1u);
  Advance(0.5);
  button.ClickEvent.Invoke();
  EXPECT_EQ(Controls().externalActivityBlockers.size(), 2u);
  Advance(0.6);
  EXPECT_EQ(Controls().externalActivityBlockers.size(), 1u) << "the second press still holds";
  Advance(0.5);
  EXPECT_TRUE(Controls().externalActivityBlockers.empty());
  // With manual stop off the same click must add no blocker, so the lock depends on the flag at
  // the time of the press.
  Controls().manualStop = false;
  button.ClickEvent.Invoke();
  EXPECT_TRUE(Controls().externalActivityBlockers.empty());
}

TEST_F(RealisticThemeTest, BigWinsFromTwoHundredUseTheBigWinWindowAndNothingShowsForNoWin) {
  auto& e = Events();
  // 200 and 199 sit on both sides of the limit. The big window gets an empty caption and the bare
  // number, the plain one a caption and the word COINS.
  const struct {
    double coins;
    MessageList shown;
  } cases[] = {
      {200, {{"", "200"}}},
      {199, {{"YOUR WIN", "199 COINS"}}},
      {0, {}},
  };
  for (const auto& c : cases) {
    slot->CoinsWinShowEvent.Invoke(c.coins);
    EXPECT_EQ(Messages(), c.shown) << c.coins;
    // Each case has to leave no window open, or the next one would list two messages.
    Advance(3.2);
    EXPECT_TRUE(Messages().empty()) << c.coins << ": closed after 3 s";
  }
  (void)e;
}

TEST_F(RealisticThemeTest, ASecondBonusPaysEachLaterWheelResultOnce) {
  auto& e = Events();
  auto* player = Kestrom::SlotPlayer::Instance();
  ASSERT_NE(player, nullptr);
  // Two bonuses make two wheels, yet the single result of 50 raised below must add 50 and not 100,
  // so the second bonus may not leave a second paying subscription behind.
  e.Bonus_5();
  e.Bonus_5();
  ASSERT_EQ(wheels.wheels.size(), 2u);
  EXPECT_EQ(wheels.wheels[1].blocked, std::make_pair(true, true));
  EXPECT_FALSE(slot->ActivityObject) << "the pay-table reaction holds no spin";
  // Read after both bonuses, so the difference holds nothing but the wheel result.
  const int64_t before = player->Coins();
  wheels.results.Invoke(50, false);
  EXPECT_EQ(player->Coins(), before + 50);
  // Passing false leaves the wheel unblocked, while the call without an argument makes the wheel's
  // object the slot's activity object.
  e.ShowFortuneWheel(false);
  EXPECT_EQ(wheels.wheels.back().blocked, std::make_pair(false, false));
  e.ShowFortuneWheel();
  EXPECT_EQ(slot->ActivityObject.TryGet(), wheels.wheels.back().object);
}

TEST_F(RealisticThemeTest, TheShoppingReactionsSkipThePreWinShowAndAlwaysUseTheDefaultWindowForScatters) {
  Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
  auto& e = eng::GameObject::Create("Events").AddComponent<Kestrom::SlotEventsShopping>();
  e.slotController = slot;
  // The assignment compiles because the shopping reactions derive from the realistic ones, so the
  // fixture's destructor removes them in the same way.
  events = &e;
  Frames(1);
  EXPECT_TRUE(slot->AvoidShowPreWin);
  auto* player = Kestrom::SlotPlayer::Instance();
  ASSERT_NE(player, nullptr);
  // Level and progress are compared as a pair: added points can cross into a new level, where the
  // progress alone says little.
  const auto before = std::make_pair(player->Level(), player->LevelProgress());
  e.Scatter_5();
  EXPECT_EQ(Messages(), (MessageList{{"Congratulation!!!", "You have won 100 level experience points!"}}));
  EXPECT_NE(std::make_pair(player->Level(), player->LevelProgress()), before) << "100 experience points added";
}

TEST_F(RealisticThemeTest, StoptBlinkDuringALitPhaseEndsDarkAfterTheOffTime) {
  auto& lamps = eng::GameObject::Create("Lamps").AddComponent<Kestrom::BlinkLampsRealistic>();
  auto& lamp = eng::GameObject::Create("Lamp");
  lamps.objects.emplace_back(&lamp);
  Frames(1);
  EXPECT_TRUE(lamp.ActiveSelf());
  // Stopping at 0.2 s does not cut the lit phase short: the lamp is still on right after the call,
  // dark by 0.55 s and dark again at 1.15 s, when the routine has finished.
  Advance(0.2);
  lamps.StoptBlink();
  EXPECT_TRUE(lamp.ActiveSelf()) << "the lit phase runs out";
  Advance(0.35);
  EXPECT_FALSE(lamp.ActiveSelf());
  Advance(0.6);
  EXPECT_FALSE(lamp.ActiveSelf());
  EXPECT_EQ(lamps.stopFlag, Kestrom::BlinkLampsRealistic::StopFlag::None) << "the routine has ended";
  // The lamp is dark when blinking starts again, so being lit at the end shows that the restored
  // state is the one from the first start, not the one found by StartBlink.
  lamp.SetActive(false);
  lamps.StartBlink();
  Advance(0.1);
  lamps.StoptAndRestoreState();
  Advance(1.1);
  EXPECT_TRUE(lamp.ActiveSelf()) << "restored to its state at start";
}

TEST_F(RealisticThemeTest, PanelsBlinkAfterAWinAndGoDarkWhenASpinStarts) {
  Make({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
  auto& panels = eng::GameObject::Create("Panels").AddComponent<Kestrom::LightPanelsControl>();
  auto& panel = eng::GameObject::Create("Panel");
  // Starts dark, so the light after the win can only come from the blinking.
  panel.SetActive(false);
  panels.panels.emplace_back(&panel);
  panels.slotController = slot;
  Frames(1);
  slot->AnyWinEvent.Invoke();
  EXPECT_TRUE(panel.ActiveSelf());
  Advance(0.6);
  EXPECT_FALSE(panel.ActiveSelf());
  Advance(0.5);
  EXPECT_TRUE(panel.ActiveSelf());
  // The panel is lit at this moment, so the dark state right after shows that the spin start acts
  // at once. The 1.5 s that follow are longer than the dark phase seen above, so blinking that
  // went on would have had time to light it again.
  slot->StartSpinEvent.Invoke();
  EXPECT_FALSE(panel.ActiveSelf());
  Advance(1.5);
  EXPECT_FALSE(panel.ActiveSelf());
}

}  // namespace
