// The all-match popup: the symbol's picture by name, the reward texts, and its own close after one
// second of game time.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/data/Balancing.h"
#include "game/slot/AllMatchPopup.h"
#include "tests/game/slot/LuckySlotTestSupport.h"

namespace lucky_test {
namespace {

class AllMatchPopupTest : public LuckySlotTest {
 protected:
  // Runs the clock for at most five seconds until the popup's task completes, because Add only
  // returns the pending task and the popup exists once it has a result.
  AllMatchPopup& Open() {
    eng::Task<AllMatchPopup*> open =
        PopupManager::Instance()->Add<AllMatchPopup>(AllMatchPopup::KEY, E_PopupType::DoNotClose);
    EXPECT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 5));
    return *open.Result();
  }
  // Reads the first label only, so the list must not be empty. "(hidden)" keeps an inactive label
  // apart from an active one with an empty text.
  static std::string Shown(const AllMatchPopup& popup) {
    const eng::Text& label = *popup.rewardAmounts.front();
    return label.GetGameObject().ActiveSelf() ? label.GetText() : "(hidden)";
  }
};

TEST_F(AllMatchPopupTest, TheSymbolPictureIsTheOneNamedWithTwoDigitsAtLeast) {
  MakeSlot();  // registers the popup
  AllMatchPopup& popup = Open();
  // Slot_7 is a decoy that a lookup by the unpadded number would pick. Symbol 7 becomes "07",
  // while 123 keeps its three digits.
  popup.slotIcons = {eng::Sprite::Make("Slot_7", {1, 1}), eng::Sprite::Make("Slot_07", {1, 1}),
                     eng::Sprite::Make("Slot_123", {1, 1})};
  popup.SetSymbol(7);
  EXPECT_EQ(popup.eventIcon->GetSprite()->name, "Slot_07");
  popup.SetSymbol(123);
  EXPECT_EQ(popup.eventIcon->GetSprite()->name, "Slot_123");
  // No sprite is named Slot_12, so the picture left by symbol 123 has to go as well.
  popup.SetSymbol(12);
  EXPECT_EQ(popup.eventIcon->GetSprite(), nullptr);
}

TEST_F(AllMatchPopupTest, RewardTextsFollowTheKind) {
  MakeSlot();
  AllMatchPopup& popup = Open();
  popup.SetRewards(E_SlotEventType::Coin_3, 900);
  EXPECT_EQ(Shown(popup),
            "+" + AlphabeticNotationExtension::ToAlphabet(Balancing::GetCoinAmountFromMultiplier(LargeNumber(900))));
  // Pins the amount without the balancing helper: 900 x 14 = 12600 coins.
  EXPECT_EQ(Shown(popup), "+" + AlphabeticNotationExtension::ToAlphabet(LargeNumber(900 * COIN_UNIT)));
  popup.SetRewards(E_SlotEventType::Dice, 9);
  EXPECT_EQ(Shown(popup), "+9");
  // The amount 3 is ignored for a raid. The Shield call that follows proves that a hidden label
  // comes back.
  popup.SetRewards(E_SlotEventType::Attack, 3);
  EXPECT_EQ(Shown(popup), "(hidden)");
  popup.SetRewards(E_SlotEventType::Shield, 12);
  EXPECT_EQ(Shown(popup), "+12");
  // No labels: nothing is shown and nothing fails.
  popup.rewardAmounts.clear();
  EXPECT_NO_THROW(popup.SetRewards(E_SlotEventType::Dice, 9));
  EXPECT_NO_THROW(popup.SetRewards(E_SlotEventType::Steal, 9));
}

TEST_F(AllMatchPopupTest, ItClosesItselfAfterOneSecondOfGameTime) {
  MakeSlot();
  AllMatchPopup& popup = Open();
  int willClose = 0;
  popup.SetOnWillCloseListener([&] { ++willClose; });
  Advance(0.9);
  EXPECT_EQ(willClose, 0);
  EXPECT_FALSE(popup.doNotClose);
  // The clock now stands at 1.1 s, just past the popup's one second.
  Advance(0.2);
  EXPECT_EQ(willClose, 1);
  Advance(2);
  EXPECT_FALSE(PopupManager::Instance()->IsShowDialog(AllMatchPopup::KEY));
  EXPECT_EQ(willClose, 1);
}

}  // namespace
}  // namespace lucky_test
