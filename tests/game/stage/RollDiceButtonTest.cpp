#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/stage/RollDiceButton.h"
#include "game/stage/StageScene.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "tests/game/stage/StageTestSupport.h"

namespace {

using S = RollDiceButtonState;

class RollDiceButtonTest : public stage_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    sm = &MakeStage();
    eng::GameObject& go = eng::GameObject::Create("RollDiceButton");
    button = &go.AddComponent<RollDiceButton>();
    button->nextRegenDiceText = &eng::GameObject::Create("Timer").AddComponent<eng::Text>();
    Frames(1);
  }
  void Down() { button->OnPointerDown(pointer); }
  void Up() { button->OnPointerUp(pointer); }
  void Tap() {
    Down();
    Up();
  }
  void InitPopups() {
    PopupPrefabs::RegisterAll(Engine().Service<eng::Assets>());
    StageScene::RegisterAssets(Engine().Service<eng::Assets>());
    // Plain popups under the shortage keys: what is tested here is which one the button opens.
    for (const char* key : {RollDiceButton::REVIEW_POPUP_KEY, RollDiceButton::DICE_AD_POPUP_KEY})
      Engine().Service<eng::Assets>().RegisterPrefab(key, [key](eng::Transform* parent) -> eng::GameObject& {
        eng::GameObject& root = PopupPrefabs::PopupRootObject(key, parent, true);
        root.AddComponent<PopupRoot>();
        return root;
      });
    eng::Task<void> init = PopupManager::Instance()->Init();
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 5));
  }

  StageManager* sm = nullptr;
  RollDiceButton* button = nullptr;
  eng::PointerEventData pointer;
};

TEST_F(RollDiceButtonTest, PointerTimeline) {
  // A tap rolls once and the button waits for the whole roll, then refuses taps for 0.2 s.
  Down();
  EXPECT_EQ(button->State(), S::Pressed);
  Advance(0.5);
  Up();
  EXPECT_EQ(button->State(), S::Wait);
  ASSERT_TRUE(RunUntil([&] { return button->State() == S::Normal; }));
  EXPECT_EQ(drill->jumps.size(), 1u);
  EXPECT_FALSE(button->CanClick());
  Down();  // within the 0.2 s gate: ignored
  EXPECT_EQ(button->State(), S::Normal);
  Advance(0.25);
  EXPECT_TRUE(button->CanClick());

  // Held 0.75 s with auto-roll locked: no roll at all.
  rules->autoRoll = false;
  Down();
  Advance(0.8);
  EXPECT_EQ(button->State(), S::Normal);
  Up();
  Advance(1);
  EXPECT_EQ(drill->jumps.size(), 1u);

  // Held with auto-roll unlocked: rolls at once, keeps rolling after the release, every 750 ms
  // after a roll; the next tap stops it after the running roll.
  rules->autoRoll = true;
  Down();
  Advance(0.76);
  EXPECT_EQ(button->State(), S::Hold);
  Frames(2);
  EXPECT_EQ(drill->jumps.size(), 2u);
  Up();
  EXPECT_EQ(button->State(), S::Hold);
  Advance(0.5);
  EXPECT_EQ(drill->jumps.size(), 2u);
  Advance(0.5);
  EXPECT_EQ(drill->jumps.size(), 3u);
  Tap();
  EXPECT_EQ(button->State(), S::Wait);
  ASSERT_TRUE(RunUntil([&] { return button->State() == S::Normal; }));
  Advance(2);
  EXPECT_EQ(drill->jumps.size(), 3u);
}

TEST_F(RollDiceButtonTest, ShortageChainAndTheStageEnd) {
  InitPopups();
  SetDice(2);
  UDS().SavedDiceResultMultiplier = 3;
  auto tapAndSettle = [&] {
    Advance(0.25);
    Tap();
    ASSERT_TRUE(RunUntil([&] { return button->State() == S::Normal; }));
  };
  tapAndSettle();
  EXPECT_TRUE(PopupManager::Instance()->IsShowDialog("PopupReview"));
  PopupManager::Instance()->CloseAllPopup();
  Advance(1);

  record->HasReceivedReviewDiceReward = true;
  tapAndSettle();
  EXPECT_TRUE(PopupManager::Instance()->IsShowDialog("PopupLack_Dice_Ad"));
  PopupManager::Instance()->CloseAllPopup();
  Advance(1);

  UDS().AddAdRewardRecord(E_AdReward::Refill_Dice, E_ResetType::Daily);
  UDS().AddAdRewardRecord(E_AdReward::Refill_Dice, E_ResetType::Daily);
  tapAndSettle();
  ASSERT_TRUE(RunUntil([&] { return PopupManager::Instance()->PopupCount() == 1; }, 3));
  EXPECT_FALSE(PopupManager::Instance()->IsShowDialog("PopupLack_Dice_Ad"));
  EXPECT_TRUE(drill->jumps.empty());
  PopupManager::Instance()->CloseAllPopup();
  Advance(1);

  // Auto-roll stops by itself at the shortage, with the same popup.
  SetDice(4);
  Advance(0.25);
  Down();
  ASSERT_TRUE(RunUntil([&] { return button->State() == S::Normal; }, 5));
  Up();
  EXPECT_EQ(drill->jumps.size(), 1u);
  EXPECT_EQ(Dice(), 1);

  // While the stage is End every press is ignored.
  sm->gameState = E_GameState::End;
  Advance(0.25);
  Down();
  EXPECT_EQ(button->State(), S::Normal);
}

TEST_F(RollDiceButtonTest, Texts) {
  auto& timer = *button->nextRegenDiceText;
  SetDice(30);
  button->UpdateTimerText();
  EXPECT_EQ(timer.GetText(), "Let's Roll The Dice!");
  EXPECT_EQ(RollDiceButton::RegenText(7, 5, 1), "07:05 <sprite name=Item_Dice>+1");
  SetDice(3);
  button->UpdateTimerText();
  EXPECT_NE(timer.GetText().find("<sprite name=Item_Dice>+"), std::string::npos);
}

}  // namespace
