/*
 * Checks what the raid result popup shows for a success, a failure and a dice multiplier. Each
 * test opens a popup through Open, hands it a result with SetResult, and reads the labels and
 * active flags. With a multiplier of 2 the amount is animated, so that test steps the manual clock
 * and samples each stage.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/ItemTypeExtensions.h"
#include "game/raids/ResultPopup.h"
#include "tests/game/raids/RaidsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using raids_test::RaidsTest;

class RaidResult : public RaidsTest {
 protected:
  ResultPopup& Open(int multiplier, const char* key = ResultPopup::ATTACK_KEY) {
    // Stored before the popup is built, so the value is in place whenever the popup reads it.
    record->DiceResultMultiplier = multiplier;
    eng::GameObject& go = std::string(key) == ResultPopup::ATTACK_KEY ? ResultPopup::BuildAttack(nullptr)
                                                                      : ResultPopup::BuildSteal(nullptr);
    Frames(1);
    return *go.GetComponent<ResultPopup>();
  }
  static std::string Coins(ResultPopup& p) { return p.coinText->GetText(); }
};

TEST_F(RaidResult, WithoutMultiplierTheAmountShowsAtOnce) {
  // A stored 0 behaves like 1: no badge, and the full amount without any time passing.
  for (int m : {1, 0}) {
    SCOPED_TRACE(m);
    ResultPopup& popup = Open(m);
    popup.SetResult(true, E_ItemType::Coin_A, LargeNumber(1234));
    EXPECT_EQ(Coins(popup), "1,234");
    EXPECT_FALSE(popup.diceMultContainer->ActiveSelf());
    EXPECT_TRUE(popup.successObj->ActiveSelf());
    EXPECT_FALSE(popup.failObj->ActiveSelf());
    EXPECT_EQ(popup.resultText->GetText(), "Success!");
    // Removed at once, so the next round does not run beside the old popup.
    eng::DestroyImmediate(popup.GetGameObject());
  }
}

TEST_F(RaidResult, FailureStillShowsItsAmount) {
  ResultPopup& popup = Open(1, ResultPopup::STEAL_KEY);
  popup.SetResult(false, E_ItemType::Coin_A, LargeNumber(15));
  EXPECT_EQ(popup.resultText->GetText(), "Failed");
  EXPECT_EQ(Coins(popup), "15");
  EXPECT_TRUE(popup.failObj->ActiveSelf());
  EXPECT_FALSE(popup.successObj->ActiveSelf());
}

TEST_F(RaidResult, DoubleCountsToTheBaseThenThroughTheBadgeToTheWhole) {
  ResultPopup& popup = Open(2);
  // 1000 is already the multiplied total, so the count first runs to the base 1000 / 2 = 500.
  popup.SetResult(true, E_ItemType::Coin_A, LargeNumber(1000));
  // The badge is hidden again until its pop-in.
  EXPECT_FALSE(popup.diceMultContainer->ActiveSelf());
  EXPECT_EQ(popup.diceMultText->GetText(), "x2");
  Advance(0.3);
  // Below 1,000 the label has no comma, where stod would stop reading.
  const double midway = std::stod(Coins(popup));
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 500);
  // Now at 0.62 s: the base is reached, but the badge waits for the bounce to end.
  Advance(0.32);
  EXPECT_EQ(Coins(popup), "500");
  EXPECT_FALSE(popup.diceMultContainer->ActiveSelf());
  Advance(0.26);  // the end bounce
  EXPECT_TRUE(popup.diceMultContainer->ActiveSelf());
  Advance(0.5);  // the badge, then into the rainbow step's hold
  EXPECT_EQ(Coins(popup), "500");
  // Now at 2.18 s, with the whole amount shown; the further half second checks that it stays and
  // that the text is back at normal size.
  Advance(0.8);
  EXPECT_EQ(Coins(popup), "1,000");
  Advance(0.5);
  EXPECT_EQ(Coins(popup), "1,000");
  EXPECT_NEAR(popup.coinText->GetTransform().LocalScale().x, 1.f, 1e-4f);
}

TEST_F(RaidResult, ClosingDuringTheCountEndsIt) {
  ResultPopup& popup = Open(3);
  popup.SetResult(true, E_ItemType::Coin_A, LargeNumber(900));
  Advance(0.3);
  eng::Destroy(popup.GetGameObject());
  // Runs well past the length of the doubled count above, so any step still working on the
  // destroyed popup would get its turn.
  Advance(3.0);
  EXPECT_EQ(eng::GameObject::Find(ResultPopup::ATTACK_KEY), nullptr);
}

TEST_F(RaidResult, MultiplierAmountIsShownInCoins) {
  ResultPopup& popup = Open(1);
  // This overload takes no item type: the 2 is a multiplier amount that must appear converted to
  // coins, so the expected text goes through the same conversion instead of a fixed number.
  popup.SetResult(true, LargeNumber(2));
  EXPECT_EQ(Coins(popup),
            AlphabeticNotationExtension::ToAlphabetFrom100B(
                ItemTypeExtensions::ResolveItem(E_ItemType::Coin_A_Multyply, LargeNumber(2)).DisplayAmount));
}

}  // namespace
