// The level display and its level-up window, the progress slider, and the ad control with the
// lose state's interstitial option.
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/slot/kestrom/GuiController.h"
#include "game/slot/kestrom/ProgressSlider.h"
#include "game/slot/kestrom/SlotPlayer.h"
#include "game/slot/kestrom/WarningMessController.h"
#include "game/slot_tools/AdsControl.h"
#include "game/slot_tools/LevelGUIController.h"
#include "tests/game/slot_tools/SlotToolsFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kestrom::LevelGUIController;
using Kestrom::SlotPlayer;
using testing_support::LogCapture;

// Sets up a GUI and a player, lets them start, and then has each test add the widget it needs.
// Level and progress changes go in through the player and are read back from the display's text,
// its slider and the window opened in the GUI. The last recorded level and the started flag belong
// to the display class, not to one display, which is how levels gained between two displays can be
// noticed.
class LevelWidgetsTest : public slot_tools_test::SlotToolsTest {
 protected:
  LevelWidgetsTest() {
    eng::RectTransform& rt = eng::RectTransform::Create("GUI");
    rt.GetGameObject().AddComponent<eng::Canvas>();
    gui = &rt.GetGameObject().AddComponent<Kestrom::GuiController>();
    player = &eng::GameObject::Create("Player").AddComponent<SlotPlayer>();
    Frames(1);
  }
  // Fills in the display's parts before a frame runs; the caller may still change fields, but must
  // run frames before reading the display.
  LevelGUIController& Display() {
    eng::RectTransform& rt = eng::RectTransform::Create("Level", &gui->GetTransform());
    auto& display = rt.GetGameObject().AddComponent<LevelGUIController>();
    display.LevelNumberText = &eng::RectTransform::Create("Number", &rt).GetGameObject().AddComponent<eng::Text>();
    display.progressSlider =
        &eng::RectTransform::Create("Slider", &rt).GetGameObject().AddComponent<Kestrom::ProgressSlider>();
    display.levelNumberPrefix = "Lv ";
    return display;
  }
  // Returns the first open window of the warning type, or null when there is none. The GUI may
  // hold other kinds of window, hence the cast.
  Kestrom::WarningMessController* Window() const {
    for (Kestrom::PopUpsController* w : gui->OpenWindows())
      if (auto* m = dynamic_cast<Kestrom::WarningMessController*>(w)) return m;
    return nullptr;
  }
  Kestrom::GuiController* gui = nullptr;
  SlotPlayer* player = nullptr;
};

TEST_F(LevelWidgetsTest, LevelsGainedWithoutADisplayAreOfferedWhenTheNextStarts) {
  // Makes it look as if an earlier display had started and recorded level 3; without the flag the
  // new display would only record the level.
  LevelGUIController::gameStarted() = true;
  LevelGUIController::level() = 3;
  player->SetLevel(5);
  LevelGUIController& display = Display();
  Frames(2);
  EXPECT_EQ(display.LevelNumberText->GetText(), "Lv 5");
  Kestrom::WarningMessController* window = Window();
  ASSERT_NE(window, nullptr);
  // Two levels were gained, from 3 to 5, so the default reward comes to 3000 for each.
  EXPECT_EQ(window->caption->GetText(), "6000");
  EXPECT_EQ(window->message->GetText(), "5");
  EXPECT_EQ(LevelGUIController::level(), 5);
  // Read before the button is pressed, since the press pays the reward.
  const int64_t coins = player->Coins();
  window->yesButton->Press();
  EXPECT_EQ(player->Coins(), coins + 6000);
}

TEST_F(LevelWidgetsTest, TheFirstDisplayOnlyRecordsAndALevelUpOffersItsReward) {
  player->SetLevel(2);
  LevelGUIController& display = Display();
  // A negative reward is raised to 0 when the display starts, so the real reward is set only
  // afterwards.
  display.levelUpReward = -5;
  Frames(2);
  EXPECT_EQ(display.levelUpReward, 0);
  EXPECT_TRUE(LevelGUIController::gameStarted());
  EXPECT_EQ(Window(), nullptr);
  display.levelUpReward = 100;
  player->AddLevel(2);
  ASSERT_NE(Window(), nullptr);
  // Two levels at 100 each. No frame runs after AddLevel, so the window opens within the call.
  EXPECT_EQ(Window()->caption->GetText(), "200");
  EXPECT_EQ(display.LevelNumberText->GetText(), "Lv 4");
}

TEST_F(LevelWidgetsTest, RisingProgressIsTweenedAndADropJumps) {
  LevelGUIController& display = Display();
  Frames(2);
  player->SetLevelProgress(40);
  Advance(0.5);
  EXPECT_FLOAT_EQ(display.progressSlider->FillAmount(), 0.4f);
  player->SetLevelProgress(70);
  // Part of the way from 0.4 to 0.7. The wide bounds only require that the slider has left the old
  // value and not reached the new one.
  Advance(0.15);
  const float midway = display.progressSlider->FillAmount();
  EXPECT_GT(midway, 0.45f);
  EXPECT_LT(midway, 0.65f);
  Advance(0.3);
  EXPECT_FLOAT_EQ(display.progressSlider->FillAmount(), 0.7f);
  player->SetLevelProgress(10);
  EXPECT_FLOAT_EQ(display.progressSlider->FillAmount(), 0.1f) << "at once";
}

TEST_F(LevelWidgetsTest, TheSliderClampsAndReportsChanges) {
  auto& slider = eng::GameObject::Create("S").AddComponent<Kestrom::ProgressSlider>();
  std::vector<float> reported;
  slider.ChangeValueEvent.Add([&](float v) { reported.push_back(v); });
  // Four calls give three reports: the repeated 0.5 is silent, 2 is cut to 1 and -1 is raised to
  // 0.
  for (float v : {0.5f, 0.5f, 2.f, -1.f}) slider.SetFillAmount(v);
  EXPECT_EQ(reported, (std::vector<float>{0.5f, 1.f, 0.f}));
}

TEST_F(LevelWidgetsTest, TheAdControlOnlyLogsAndTheLoseStateAsksOnEverySecondLoss) {
  auto& ads = eng::GameObject::Create("Ads").AddComponent<Kestrom::AdsControl>();
  eng::GameObject& second = eng::GameObject::Create("Ads2");
  second.AddComponent<Kestrom::AdsControl>();
  Frames(1);
  EXPECT_EQ(Kestrom::AdsControl::Instance(), &ads);
  EXPECT_EQ(eng::GameObject::Find("Ads2"), nullptr);
  LogCapture log;
  int called = 0;
  // Both callbacks raise the same counter, so a count of 0 means neither ran.
  ads.ShowInterstitial([&] { ++called; }, [&] { ++called; });
  EXPECT_EQ(log.Count(Kestrom::AdsControl::kHint), 1);
  EXPECT_EQ(called, 0);

  Machine(R"({"icons": 3, "reels": [{"strip": [0, 1, 2]}, {"strip": [0, 1, 2]}, {"strip": [0, 1, 2]}]})");
  slot->loseInterstitial = true;
  slot->mainRotateTime = 0.5f;
  Frames(2);
  // A fresh capture keeps the hint of the direct call above out of the count.
  LogCapture spins;
  for (int i = 0; i < 4; ++i) {
    slot->RunSlot();
    ASSERT_TRUE(RunUntil([this] { return !slot->ReelsSpin; }, 10));
    // Gives the machine time to pass through its lose state before the next spin; four losses then
    // give two hints.
    Frames(2);
  }
  EXPECT_EQ(spins.Count(Kestrom::AdsControl::kHint), 2);
}

}  // namespace
