/*
 * Drives the update, reward and dialogue popups through PopupManager, as the game would open them,
 * and then calls their click handlers directly. Opening takes a few frames, so the tests run
 * frames before they fetch the front popup and read its public fields. Dialogue tests also advance
 * time, because what a click does depends on how far the typing has come.
 */
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/RewardData.h"
#include "game/ui/DialoguePopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Q.h"
#include "game/ui/RewardPopup.h"
#include "game/ui/UpdatePopup.h"
#include "tests/game/core/PlayerDataTestSupport.h"
#include "tests/game/ui/UiFrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PopupFrontEndsTest : public ui_test::GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    MakeMainCamera();
    InitPopupLayer();
  }
  // The hooks are set on the class and outlive a test. One of them holds a reference to a local
  // vector, so leaving it in place would let a later test call into a dead object.
  void TearDown() override {
    UpdatePopup::SetForceUpdateProvider({});
    UpdatePopup::SetUpdateUrlProvider({});
    UpdatePopup::SetUrlOpener({});
  }
  PopupManager& Layer() { return *PopupManager::Instance(); }
  template <class T>
  T* Front() {
    // Gives null both for an empty layer and for a front popup without a T, so callers check the
    // result before using it.
    eng::GameObject* go = Layer().GetFrontPopup();
    return go ? go->GetComponent<T>() : nullptr;
  }
};

TEST_F(PopupFrontEndsTest, TheUpdatePopupShowsItsRewardHidesCloseWhenForcedAndOpensOnlyHttps) {
  player_test::FillRewards({{"90001", "Coin_A", "1500", ""}});
  std::vector<std::string> opened;
  UpdatePopup::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
  UpdatePopup::SetForceUpdateProvider([] { return true; });
  bool closed = false;
  Layer().ShowUpdate([&] { closed = true; });
  Frames(3);
  auto* popup = Front<UpdatePopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->updateRewardAmountText->GetText(), "+1,500");
  EXPECT_FALSE(popup->closeBtn->ActiveSelf());

  // The addresses fail in different ways: a wrong scheme, a script, no host, a space in the host,
  // and nothing at all. None may reach the opener.
  for (const char* url : {"http://store.example/app", "javascript:alert(1)", "https:///nohost", "https://a b", ""}) {
    UpdatePopup::SetUpdateUrlProvider([url] { return std::string(url); });
    popup->OnClickUpdate();
  }
  EXPECT_TRUE(opened.empty());
  // The provider is asked again at each click, so changing it affects the popup that is already
  // open.
  UpdatePopup::SetUpdateUrlProvider([] { return std::string("https://store.example/app?id=1"); });
  popup->OnClickUpdate();
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/app?id=1"});
  // Opening the store leaves the popup up, as the close action has not run.
  EXPECT_FALSE(closed);
}

TEST_F(PopupFrontEndsTest, ARewardListWithCardPacksRunsThePackFlowBeforeTheCloseAction) {
  ui_test::LogCapture log;
  GameData::RewardData packs;
  packs.type = E_ItemType::CardPack_A;
  packs.amount = 2;
  bool closed = false;
  Layer().ShowRewardPopup(std::vector<GameData::RewardData>{packs}, [&] { closed = true; });
  // The close button appears some time after the popup, and the next steps depend on it.
  Advance(1.0);
  auto* reward = Front<RewardPopup>();
  ASSERT_NE(reward, nullptr);
  ASSERT_TRUE(reward->IsCloseButtonShown());
  reward->OnClickClose();
  Frames(2);
  // Without star rewards the collection counts as unlocked: the packs stay packs.
  EXPECT_TRUE(log.Contains("[PopupManager] CardPackList captured: 2 packs"));
  EXPECT_TRUE(log.Contains("[PopupManager] Showing 2 card packs"));
  // One line for each pack in the amount, although the list had a single entry of 2.
  EXPECT_EQ(log.Count("[PopupManager] Card pack CardPack_A is not opened"), 2);
  EXPECT_TRUE(closed);
  Advance(1.0);
  EXPECT_TRUE(Q::IsEmpty());
}

TEST_F(PopupFrontEndsTest, ADialogueWithoutNameOrPictureCompletesWhenThePlayerClosesIt) {
  eng::Task<void> dialogue = Layer().ShowDialogueAsync("Hello {player_name}", "", "");
  Frames(2);
  auto* popup = Front<DialoguePopup>();
  ASSERT_NE(popup, nullptr);
  // The placeholder is replaced by an empty name here, which leaves the space at the end.
  EXPECT_EQ(popup->currentMessage, "Hello ");
  EXPECT_FALSE(popup->isTypingComplete);
  Advance(DialoguePopup::CLICK_GUARD_SECONDS);
  popup->OnClickDialogue();  // completes the typing
  EXPECT_TRUE(popup->isTypingComplete);
  EXPECT_EQ(popup->messageText->GetText(), "Hello ");
  // Finishing the text does not finish the task; that waits for the second click and the frame
  // after it.
  EXPECT_FALSE(dialogue.IsCompleted());
  popup->OnClickDialogue();  // requests the close
  Frames(1);
  EXPECT_TRUE(dialogue.IsCompletedSuccessfully());
}

TEST_F(PopupFrontEndsTest, ADialogueSequenceShowsOneEntryPerTap) {
  std::vector<DialoguePopup::DialogueData> lines{{"one", "Guide", ""}, {"two", "", ""}};
  eng::Task<void> sequence = Layer().ShowDialogueSequenceAsync(lines);
  Frames(2);
  auto* popup = Front<DialoguePopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->currentMessage, "one");
  EXPECT_TRUE(popup->characterNameText->GetGameObject().ActiveSelf());
  // Gives the three letters time to be typed. A click during typing would just complete the text
  // and stay on this entry.
  Advance(0.5);
  popup->OnClickDialogue();
  // The same popup object carries the whole sequence, so the pointer fetched for the first entry
  // stays good for the second.
  EXPECT_EQ(popup->currentMessage, "two");
  // The second entry has no name, so the name shown for the first must be hidden again.
  EXPECT_FALSE(popup->characterNameText->GetGameObject().ActiveSelf());
  Advance(0.5);
  popup->OnClickDialogue();
  Frames(2);
  EXPECT_TRUE(sequence.IsCompletedSuccessfully());
}

TEST_F(PopupFrontEndsTest, AQueuedDialogueBlocksTouchesOutsideItsPopup) {
  Layer().ShowDialogue("queued", "", "");
  Frames(2);
  EXPECT_TRUE(Q::Manager().IsTouchBlockingShown());
  auto* popup = Front<DialoguePopup>();
  ASSERT_NE(popup, nullptr);
  Advance(DialoguePopup::CLICK_GUARD_SECONDS);
  // The first click completes the typing and the second asks for the close.
  popup->OnClickDialogue();
  popup->OnClickDialogue();
  Frames(2);
  EXPECT_TRUE(Q::IsEmpty());
  EXPECT_FALSE(Q::Manager().IsTouchBlockingShown());
}

}  // namespace
