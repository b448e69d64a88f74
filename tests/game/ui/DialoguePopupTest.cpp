/*
 * Plays dialogue popups through the popup manager and steps simulated time to check what a click
 * does at a given moment. Soon after opening a click is ignored; later it completes a line still
 * being typed, or moves on to the next entry, and after the last one closes the popup. Typing
 * takes 0.02 s per unit, so message lengths are chosen to end before or after a click. The two
 * frames spent on opening count towards these times.
 */
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/ui/DialoguePopup.h"
#include "game/ui/PopupManager.h"
#include "tests/game/ui/UiFrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class DialoguePopupTest : public ui_test::GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    MakeMainCamera();
    // Registers the one portrait that can be found; a name outside this atlas, such as
    // "Npc_Nobody", takes the not-found path.
    eng::SpriteAsset guide;
    guide.key = "Npc_Guide";
    guide.width = guide.height = 64;
    Engine().Service<eng::Assets>().RegisterAtlas("Atlas_Npc", {guide});
    InitPopupLayer();
  }
  // Opens a sequence and gives its popup once it shows.
  DialoguePopup* OpenSequence(std::vector<DialoguePopup::DialogueData> lines) {
    // The task is kept in the fixture so that a test can check later whether the sequence has
    // finished.
    sequence = PopupManager::Instance()->ShowDialogueSequenceAsync(std::move(lines));
    Frames(2);
    eng::GameObject* go = PopupManager::Instance()->GetFrontPopup();
    return go ? go->GetComponent<DialoguePopup>() : nullptr;
  }
  eng::Task<void> sequence;
  ui_test::LogCapture logs;
};

TEST_F(DialoguePopupTest, ClicksInTheFirstHalfSecondAreIgnored) {
  // 40 units: typing lasts 0.8 s.
  DialoguePopup* popup = OpenSequence({{std::string(40, 'a'), "", ""}});
  ASSERT_NE(popup, nullptr);
  // OpenSequence has already run two frames, so they are taken off to put the click at 0.3 s after
  // opening.
  Advance(0.3 - 2 * testing_support::EngineHarness::kFrame);
  popup->OnClickDialogue();
  EXPECT_FALSE(popup->isTypingComplete) << "0.3 s: ignored while typing";
  // Now 0.6 s: past the half second but before the typing ends at 0.8 s, so this click has a line
  // to complete.
  Advance(0.3);
  popup->OnClickDialogue();
  EXPECT_TRUE(popup->isTypingComplete) << "0.6 s: the typing completes";
  EXPECT_EQ(popup->messageText->GetText(), std::string(40, 'a'));
  EXPECT_FALSE(popup->IsClosing());
  // No time passes between the two clicks: with the line complete and no entry left, the second
  // one closes the popup.
  popup->OnClickDialogue();
  EXPECT_TRUE(popup->IsClosing());
}

TEST_F(DialoguePopupTest, AThreeEntrySequenceTakesSixClicks) {
  // Each line types for 1.2 s.
  const std::string one(60, '1'), two(60, '2'), three(60, '3');
  DialoguePopup* popup = OpenSequence({{one, "Guide", "Npc_Guide"}, {two, "", ""}, {three, "Rival", ""}});
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->currentNpcSpriteName, std::optional<std::string>("Npc_Guide"));
  // Waited once for the whole sequence. The clicks that follow come without a pause, so the half
  // second counts from opening and does not start again with each line.
  Advance(0.5);
  // State after each of the first five clicks. Odd clicks complete the line being typed and even
  // ones start the next; the sixth, below the loop, closes the popup.
  const std::vector<std::pair<std::string, bool>> shown{
      {one, true}, {two, false}, {two, true}, {three, false}, {three, true}};
  for (size_t i = 0; i < shown.size(); ++i) {
    popup->OnClickDialogue();
    EXPECT_EQ(popup->currentMessage, shown[i].first) << "click " << i + 1;
    EXPECT_EQ(popup->isTypingComplete, shown[i].second) << "click " << i + 1;
    if (shown[i].first == two) {
      // The second entry has no speaker, so the name label is hidden and the first entry's "Guide"
      // does not linger.
      EXPECT_FALSE(popup->characterNameText->GetGameObject().ActiveSelf());
    }
  }
  EXPECT_EQ(popup->characterNameText->GetText(), "Rival");
  EXPECT_TRUE(popup->characterImage->GetGameObject().ActiveSelf()) << "an entry without a sprite keeps the portrait";
  EXPECT_FALSE(popup->IsClosing());
  popup->OnClickDialogue();
  EXPECT_TRUE(popup->IsClosing());
  // The sequence's task is checked one frame after closing, not at the click itself.
  Frames(1);
  EXPECT_TRUE(sequence.IsCompletedSuccessfully());
}

TEST_F(DialoguePopupTest, AMessageThatTypedItselfIsNotCompletedAgain) {
  DialoguePopup* popup = OpenSequence({{"short", "", ""}, {"next", "", ""}});
  // Five units type in 0.1 s, so after 1 s both the typing and the ignored half second are over.
  Advance(1.0);
  EXPECT_TRUE(popup->isTypingComplete);
  popup->OnClickDialogue();
  EXPECT_EQ(popup->currentMessage, "next") << "the first click advances at once";
}

TEST_F(DialoguePopupTest, ThePlayerNameIsTheSavedOneOnceTheRootIsInitialised) {
  EXPECT_EQ(DialoguePopup::ReplacePlayerName("{player_name}!"), "!") << "before the root is initialised";
  // The placeholder becomes an empty string at this stage, which leaves nothing to type.
  DialoguePopup* popup = OpenSequence({{"{player_name}", "", ""}});
  EXPECT_TRUE(popup->isTypingComplete) << "an empty text counts as typed at once";
  GameServices::UDS().userData = std::make_unique<UserData>();
  GameServices::UDS().userData->userName = "Kim";
  GameServices::Get().SetInitialized(true);
  // Setting the message again replaces the placeholder with "Kim" and starts typing anew, so the
  // completed state is cleared.
  popup->SetMessage("{player_name}");
  EXPECT_FALSE(popup->isTypingComplete);
  // Three units take 0.06 s; one extra 1 ms frame lets the last one appear. Default frames would
  // be too coarse for this limit.
  Advance(0.06 + 0.001, 0.001);
  EXPECT_TRUE(popup->isTypingComplete) << "three units in 0.06 s";
  EXPECT_EQ(popup->messageText->GetText(), "Kim");
}

TEST_F(DialoguePopupTest, PortraitsNeedAutoLoadAndAKnownSprite) {
  DialoguePopup* popup = OpenSequence({{"a", "", "Npc_Nobody"}, {"b", "", "Npc_Guide"}});
  EXPECT_FALSE(popup->characterImage->GetGameObject().ActiveSelf());
  EXPECT_TRUE(logs.HasWarning("[DialoguePopup] NPC sprite not found: Npc_Nobody"));
  EXPECT_FALSE(popup->currentNpcSpriteName.has_value());
  // Passes the half second and the 0.02 s of typing for "a", so one click is enough to reach the
  // entry with the known sprite.
  Advance(0.5);
  popup->OnClickDialogue();
  Frames(2);
  EXPECT_TRUE(popup->characterImage->GetGameObject().ActiveSelf());

  popup->autoLoad = false;
  popup->currentNpcSpriteName.reset();
  // When loading is on, this unknown name hides the portrait, as seen above. With it off, the task
  // is complete on return and the portrait stays visible, so no lookup took place.
  eng::Task<void> load = popup->SetCharacterSpriteAsync("Npc_Nobody");
  EXPECT_TRUE(load.IsCompletedSuccessfully());
  EXPECT_TRUE(popup->characterImage->GetGameObject().ActiveSelf()) << "autoLoad off: the portrait stays as it is";
}

TEST_F(DialoguePopupTest, AnEmptyFirstMessageLetsTheNextClickClose) {
  DialoguePopup* popup = OpenSequence({{"", "", ""}});
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(logs.HasWarning("[DialoguePopup] Message is null or empty!"));
  Advance(0.5);
  // An empty message counts as typed, so one click closes the popup without a first one to
  // complete the line.
  popup->OnClickDialogue();
  EXPECT_TRUE(popup->IsClosing());
}

}  // namespace
