/*
 * Puts booster buttons and their popups into a simulated scene and checks what a player would read
 * on them. In the button tests a booster is started through BoosterHelper, its button is built
 * from the asset by NewButton, and frames are run so that its timer ticks; the widgets are then
 * compared with the booster's record. State is shared through that record, so a tap, an expiry or
 * a new start shows up both in BoosterHelper and on the button. Tests that open a popup call
 * InitPopups before anything else.
 */
#include "engine/ui/Text.h"
#include "game/core/TimeSystem.h"
#include "game/data/Config.h"
#include "game/data/RewardData.h"
#include "game/hud/BoostButton.h"
#include "game/hud/BoostGoldRushPopup.h"
#include "game/hud/BoostPopup.h"
#include "game/hud/BoostTimeText.h"
#include "game/hud/BoosterEvents.h"
#include "game/hud/BoosterHelper.h"
#include "game/ui/Item_Article.h"
#include "tests/game/hud/HudTestSupport.h"

#include <string>
#include <vector>

namespace {

class BoostButtonTest : public hud_test::HudTest {
 protected:
  // The kind's button asset under a canvas of the scene.
  BoostButton& NewButton(E_BoostType type) {
    // Registration has to come before InstantiateAsync, which finds the prefab by a key equal to
    // the enum's name.
    HudPrefabs::RegisterAll(Engine().Service<eng::Assets>());
    eng::GameObject& canvas = eng::RectTransform::Create("Canvas").GetGameObject();
    eng::Task<eng::GameObject*> made =
        Engine().Service<eng::Assets>().InstantiateAsync(std::string(EnumToString(type)), &canvas.GetTransform());
    // The asset arrives asynchronously, so frames must run before Result is read.
    EXPECT_TRUE(RunUntil([&] { return made.IsCompleted(); }, 2));
    BoostButton* button = made.Result()->GetComponent<BoostButton>();
    EXPECT_NE(button, nullptr);
    Frames(1);  // its start
    return *button;
  }
  std::string LeftTime(const BoostButton& button) { return button.leftTimeText->GetText(); }
};

TEST_F(BoostButtonTest, TheTimeLeftReadsInTheLargestUnitsThatFit) {
  const std::pair<double, std::string> cases[] = {
      {90, "01m 30s"},
      {3600, "01h 00m"},
      {86400, "01d 00h"},
      {86400 + 3 * 3600 + 20 * 60, "01d 03h"},
      {59 * 60 + 59, "59m 59s"},
      {9, "00m 09s"},
      {0.5, "00m 00s"},
      {0, "00:00"},
      {-5, "00:00"},
  };
  // 86400 + 3 * 3600 + 20 * 60 seconds are 1 day, 3 hours and 20 minutes; two units are kept, so
  // the 20 minutes are dropped. Half a second still counts as running and reads "00m 00s", while
  // zero and negative times read "00:00".
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(BoostTimeText::Format(true, eng::TimeSpan::FromSeconds(seconds)), text) << seconds;
  // A false first argument wins over the time: 90 seconds still read "00:00".
  EXPECT_EQ(BoostTimeText::Format(false, eng::TimeSpan::FromSeconds(90)), "00:00");
  // The numbers fill the placeholders from the left, whatever the words around them.
  EXPECT_EQ(BoostTimeText::Fill("{0} and {0}", 1, 30), "01 and 30");
}

TEST_F(BoostButtonTest, AButtonShowsItsTimeAndEndsItsBoosterWithinASecondOfExpiry) {
  BoosterHelper::ActivateBooster(E_BoostType::Boost_CoinUp, 1);
  BoostButton& button = NewButton(E_BoostType::Boost_CoinUp);
  EXPECT_TRUE(button.GetGameObject().ActiveSelf());
  // A few frames have used a fraction of the 60 seconds, and fractions are cut, so 59.9 reads as
  // 59.
  EXPECT_EQ(LeftTime(button), "00m 59s") << "a few frames after the start";
  EXPECT_TRUE(button.IsTimerRunning());
  Advance(1.05);
  EXPECT_EQ(LeftTime(button), "00m 58s");

  std::vector<E_BoostType> ended;
  eng::Subscription sub = BoosterEvents::SubscribeDeactivated([&](E_BoostType t) { ended.push_back(t); });
  // Read before the expiry, because ending the booster overwrites this date with the moment of
  // detection.
  const eng::DateTime end = BoosterHelper::GetEndTime(E_BoostType::Boost_CoinUp);
  // IsBoosterActive turns false by the clock alone. The extra second that follows gives the
  // button's own tick time to notice and raise the event.
  ASSERT_TRUE(RunUntil([] { return !BoosterHelper::IsBoosterActive(E_BoostType::Boost_CoinUp); }, 61));
  Advance(1.0);
  EXPECT_EQ(ended, std::vector<E_BoostType>{E_BoostType::Boost_CoinUp});
  EXPECT_FALSE(button.GetGameObject().ActiveSelf());
  EXPECT_FALSE(button.IsTimerRunning());
  EXPECT_EQ(LeftTime(button), "00:00");
  // Ended at the moment of detection, within a second after the planned end.
  const eng::DateTime detected = BoosterHelper::GetEndTime(E_BoostType::Boost_CoinUp);
  EXPECT_GE(detected, end);
  EXPECT_LE((detected - end).TotalSeconds(), 1.0);
  // Further seconds would reveal a timer that kept running and ended the booster twice.
  Advance(3);
  EXPECT_EQ(ended.size(), 1u);

  // A new start shows the hidden button again, with its red dot.
  BoosterHelper::ActivateBooster(E_BoostType::Boost_CoinUp, 30);
  // No frame runs between the start and these checks, so the button must react inside
  // ActivateBooster although its object was inactive. That is also why the label shows the full 30
  // minutes.
  EXPECT_TRUE(button.GetGameObject().ActiveSelf());
  EXPECT_TRUE(button.redDot->ActiveSelf());
  EXPECT_EQ(LeftTime(button), "30m 00s");
  EXPECT_TRUE(button.IsTimerRunning());
}

TEST_F(BoostButtonTest, ATapClearsTheRedDotEvenWhenThePopupFailsToLoad) {
  InitPopups();
  BoosterHelper::ActivateBooster(E_BoostType::Boost_LuckyRoll, 60);
  BoostButton& button = NewButton(E_BoostType::Boost_LuckyRoll);
  EXPECT_TRUE(button.redDot->ActiveSelf());
  // The failure surfaces only once the load runs, so the check right after OnClick sees the state
  // before it.
  Engine().Service<eng::Assets>().FailKey("Popup_Boost_LuckyRoll", "broken asset");
  button.OnClick();
  EXPECT_FALSE(button.redDot->ActiveSelf()) << "before the popup has loaded";
  Advance(1);
  EXPECT_TRUE(logs.HasError("broken asset"));
  EXPECT_FALSE(button.redDot->ActiveSelf());
  // The seen flag is kept in the booster's record, not just in the button's widget.
  EXPECT_FALSE(BoosterHelper::ShouldShowRedDot(E_BoostType::Boost_LuckyRoll));
  // Extending the booster keeps it seen.
  BoosterHelper::ActivateBooster(E_BoostType::Boost_LuckyRoll, 10);
  EXPECT_FALSE(button.redDot->ActiveSelf());
}

TEST_F(BoostButtonTest, ATapOpensThePopupOfItsKindWhichCountsDown) {
  InitPopups();
  BoosterHelper::ActivateBooster(E_BoostType::Boost_DiceMatch, 2);
  BoostButton& button = NewButton(E_BoostType::Boost_DiceMatch);
  button.OnClick();
  ASSERT_TRUE(RunUntil([] { return OpenPopup("Popup_Boost_DiceMatch") != nullptr; }, 2));
  auto* popup = dynamic_cast<BoostPopup*>(OpenPopup("Popup_Boost_DiceMatch"));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->boostType, E_BoostType::Boost_DiceMatch);
  const std::string first = popup->leftTimeText->GetText();
  // Only the minutes are compared, since the seconds depend on how many frames the load took.
  EXPECT_EQ(first.substr(0, 3), "01m");
  Advance(1.1);
  EXPECT_NE(popup->leftTimeText->GetText(), first);
  // The popup never ends a booster: at expiry it shows "00:00".
  Close(*popup);
  EXPECT_EQ(OpenPopup("Popup_Boost_DiceMatch"), nullptr);
}

TEST_F(BoostButtonTest, TheGoldRushPopupShowsTheConfiguredReward) {
  InitPopups();
  // The configuration refers to the reward row by its index, 7, so both tables must be filled
  // before the popup is added.
  player_test::FillRewards({{"7", "Dice", "25", ""}});
  player_test::FillConfig({{"Boost_GoldRush_Rewards", "7"}});
  BoosterHelper::ActivateBooster(E_BoostType::Boost_GoldRush, 720);
  eng::Task<BoostGoldRushPopup*> open =
      PopupManager::Instance()->Add<BoostGoldRushPopup>(BoostGoldRushPopup::KEY, E_PopupType::DoNotClose);
  ASSERT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 2));
  BoostGoldRushPopup* popup = open.Result();
  ASSERT_NE(popup, nullptr);
  Advance(0.6);
  EXPECT_EQ(popup->reward->ShownType(), E_ItemType::Dice);
  EXPECT_EQ(popup->reward->ShownAmount(), LargeNumber(25));
  // 720 minutes are 12 hours; once a moment has passed, the two largest units read 11 hours and 59
  // minutes.
  EXPECT_EQ(popup->leftTimeText->GetText(), "11h 59m");

  // A configuration naming no row: an error, an empty reward, the time still follows.
  player_test::FillConfig({{"Boost_GoldRush_Rewards", "8"}});
  eng::Task<BoostGoldRushPopup*> second =
      PopupManager::Instance()->Add<BoostGoldRushPopup>(BoostGoldRushPopup::KEY, E_PopupType::DoNotClose);
  ASSERT_TRUE(RunUntil([&] { return second.IsCompleted(); }, 2));
  Advance(0.6);
  EXPECT_TRUE(logs.HasError("Boost_GoldRush_Rewards"));
  EXPECT_EQ(second.Result()->reward->ShownType(), E_ItemType::None);
  EXPECT_FALSE(second.Result()->leftTimeText->GetText().empty());
}

}  // namespace
