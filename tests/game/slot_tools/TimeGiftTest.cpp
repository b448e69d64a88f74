// The timed coin gift on an injected device clock, its display, and the purchase message.
#include "engine/assets/Assets.h"
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/slot/kestrom/GuiController.h"
#include "game/slot/kestrom/SlotPlayer.h"
#include "game/slot/kestrom/WarningMessController.h"
#include "game/slot_tools/ShowSelfClosingMessage.h"
#include "game/slot_tools/TimeGiftController.h"
#include "game/slot_tools/TimeGiftGUIController.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using Kestrom::TimeGiftController;
using testing_support::LogCapture;

class TimeGiftTest : public testing_support::EngineTest {
 protected:
  TimeGiftTest() {
    // The folders are set before any game component exists, so whatever a component loads or saves
    // from its start on goes to the folder of this test.
    eng::DataFolderOptions options;
    options.dataDir = DataFolder();
    eng::Environment::Get().SetFolders(eng::DataFolders::Resolve(options));
    eng::RectTransform& rt = eng::RectTransform::Create("GUI");
    rt.GetGameObject().AddComponent<eng::Canvas>();
    gui = &rt.GetGameObject().AddComponent<Kestrom::GuiController>();
    player = &eng::GameObject::Create("Player").AddComponent<Kestrom::SlotPlayer>();
  }
  TimeGiftController& Gift(bool countGlobalTime = false, int minutes = 20) {
    eng::GameObject& go = eng::GameObject::Create("Gift");
    // The object stays inactive while the fields are filled, so the controller first wakes with
    // the test's clock and gift time. Added to an active object, it would start with its defaults.
    go.SetActive(false);
    auto& gift = go.AddComponent<TimeGiftController>();
    // The lambda reads now at each call, so moving that member moves the controller's time. It
    // captures the fixture, so the controller must not outlive it.
    gift.deviceClock = [this] { return now; };
    gift.countGlobalTime = countGlobalTime;
    gift.giftTime = minutes;
    go.SetActive(true);
    return gift;
  }
  // Moves the device clock on by `seconds`, a frame every second.
  void Pass(int seconds) {
    // The clock moves before the frame, so each frame sees the new time, and a long wait arrives
    // as many small steps instead of one jump.
    for (int i = 0; i < seconds; ++i) {
      now = now.AddSeconds(1);
      Frames(1);
    }
  }
  // Button and timer group are siblings, so one can be shown while the other is hidden; the text
  // lies inside the timer group and goes with it.
  Kestrom::TimeGiftGUIController& Display() {
    eng::RectTransform& rt = eng::RectTransform::Create("GiftDisplay", &gui->GetTransform());
    auto& display = rt.GetGameObject().AddComponent<Kestrom::TimeGiftGUIController>();
    display.giftButton = &eng::RectTransform::Create("Button", &rt).GetGameObject().AddComponent<eng::Button>();
    eng::RectTransform& timer = eng::RectTransform::Create("Timer", &rt);
    display.timerGroup = &timer.GetGameObject();
    display.timerText = &eng::RectTransform::Create("Text", &timer).GetGameObject().AddComponent<eng::Text>();
    return display;
  }
  // A fixed start, so no result depends on the day or hour of the run.
  eng::DateTime now{2026, 5, 1, 12, 0, 0, eng::DateTimeKind::Local};
  Kestrom::GuiController* gui = nullptr;
  Kestrom::SlotPlayer* player = nullptr;
};

TEST_F(TimeGiftTest, AfterTwentyMinutesTheButtonShowsAndCollectingPaysAndStartsAgain) {
  TimeGiftController& gift = Gift();
  auto& display = Display();
  Frames(3);
  EXPECT_FALSE(display.giftButton->GetGameObject().ActiveSelf());
  EXPECT_TRUE(display.timerGroup->ActiveSelf());
  LogCapture log;
  // One second more than the 1200 of the gift time, so the countdown is over even if it began a
  // frame late. The log pattern below takes 1200 or 1201 for the same reason.
  Pass(20 * 60 + 1);
  EXPECT_TRUE(gift.HaveGift);
  bool matched = false;
  // The pattern has to match the whole line; a fraction after the seconds is allowed but not
  // needed.
  for (const std::string& line : log.Texts(eng::LogLevel::Info))
    matched = matched || std::regex_match(line, std::regex(R"(Time Passed event : 1200 : 120[01](\.\d+)?)"));
  EXPECT_TRUE(matched);
  EXPECT_TRUE(display.giftButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(display.timerGroup->ActiveSelf());
  const int64_t before = player->Coins();
  display.ApplyReward();
  // The reward varies, so only its range is checked: 10 to 19 coins, both ends included.
  EXPECT_GE(player->Coins() - before, 10);
  EXPECT_LE(player->Coins() - before, 19);
  EXPECT_FALSE(gift.HaveGift);
  EXPECT_FALSE(display.giftButton->GetGameObject().ActiveSelf());
  // Collecting starts a new countdown of 20 minutes, so two seconds later 19:58 is left.
  Pass(2);
  EXPECT_EQ(display.timerText->GetText(), "19:58");
}

TEST_F(TimeGiftTest, ASavedCountdownContinuesOnlyWithCountGlobalTime) {
  TimeGiftController& first = Gift(true);
  Frames(1);
  Pass(15 * 60);
  // The first controller goes after 15 of its 20 minutes. The clock stands still until the next
  // one exists, so the saved countdown has five minutes left.
  eng::DestroyImmediate(&first.GetGameObject());
  TimeGiftController& again = Gift(true);
  Frames(1);
  Pass(2);
  // 5:00 less two seconds is 4:58, and RestMinutes holds the whole minutes only.
  EXPECT_EQ(again.RestMinutes, 4);
  eng::DestroyImmediate(&again.GetGameObject());
  // Without the flag the saved countdown is ignored: 20:00 less two seconds is 19:58, hence 19.
  TimeGiftController& fresh = Gift(false);
  Frames(1);
  Pass(2);
  EXPECT_EQ(fresh.RestMinutes, 19);
}

TEST_F(TimeGiftTest, TheTextShowsMinutesAndSecondsOnly) {
  Gift(false, 65);
  auto& display = Display();
  Frames(3);
  // 65 minutes less 53 seconds leave 64:07, which is 1 h 4 min 7 s.
  Pass(53);
  EXPECT_EQ(display.timerText->GetText(), "04:07") << "1 h 4 min 7 s left: hours are not shown";
}

TEST_F(TimeGiftTest, TheButtonWithoutAControllerFliesZero) {
  // No gift controller is created in this test, so collecting must add no coins but still send the
  // flyer.
  auto& display = Display();
  eng::RectTransform& flyerRt = eng::RectTransform::Create("Flyer", &gui->GetTransform());
  flyerRt.GetGameObject().AddComponent<eng::Text>();
  display.guiFlyerTemplate = &flyerRt.GetGameObject().AddComponent<Kestrom::GUIFlyer>();
  const int64_t before = player->Coins();
  display.ApplyReward();
  EXPECT_EQ(player->Coins(), before);
  bool flown = false;
  // The template is itself an object in the scene and is found by this search, so it is skipped:
  // the "0" has to stand on a copy made from it.
  for (Kestrom::GUIFlyer* f : eng::GameObject::FindObjectsOfType<Kestrom::GUIFlyer>())
    if (f != display.guiFlyerTemplate.TryGet() && f->text && f->text->GetText() == "0") flown = true;
  EXPECT_TRUE(flown);
}

TEST_F(TimeGiftTest, TheSelfClosingMessageClosesAfterThreeSeconds) {
  Engine().Service<eng::Assets>().RegisterPrefab("kx_purchase", [](eng::Transform* parent) -> eng::GameObject& {
    return Kestrom::WarningMessController::BuildDefault(parent).GetGameObject();
  });
  Kestrom::ShowSelfClosingMessage purchase;
  purchase.messageTemplate = "kx_purchase";
  purchase.ShowSelfClosingMesssage();
  auto windows = gui->OpenWindows();
  ASSERT_EQ(windows.size(), 1u);
  auto* window = dynamic_cast<Kestrom::WarningMessController*>(windows[0]);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->caption->GetText(), "Succesfull!!!");
  EXPECT_EQ(window->message->GetText(), "Product received successfull.");
  // The window may be destroyed when it closes, which would leave the raw pointer dangling. The
  // Ref turns false instead, and the last check takes both a destroyed and a hidden window as
  // closed.
  const eng::Ref<Kestrom::WarningMessController> ref(window);
  // Checked at 2.9 and 3.1 s, on both sides of the three seconds.
  Advance(2.9);
  EXPECT_TRUE(ref && ref->IsVisible());
  Advance(0.2);
  EXPECT_FALSE(ref && ref->IsVisible());

  // With no template the default window opens, and it has no closing time: it is still there after
  // 4 s. The count of one also shows that the first window has left the list.
  purchase.messageTemplate.clear();
  purchase.ShowSelfClosingMesssage();
  ASSERT_EQ(gui->OpenWindows().size(), 1u);
  Advance(4);
  EXPECT_EQ(gui->OpenWindows().size(), 1u) << "the default window stays";
}

}  // namespace
