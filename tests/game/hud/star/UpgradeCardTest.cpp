/*
 * Tests the upgrade cards, the unlimited upgrade and the red dot on the upgrade button against one
 * shared player record. A tap on a card spends coins, raises the level of its part, adds a star
 * and sends level events; the level of Body decides whether the other cards are open. Coins are
 * set through the fixture, which also refreshes the reactive inventory, and a frame is run where
 * the display has to follow. The red dot uses the same costs and unlock rules as the cards.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Const.h"
#include "game/data/Balancing.h"
#include "game/hud/star/StarGrade.h"
#include "game/hud/star/UnlimitedUpgradeCard.h"
#include "game/hud/star/UpgradeButton.h"
#include "game/hud/star/UpgradeCard.h"
#include "game/hud/star/UpgradePopup.h"
#include "tests/game/hud/star/StarTestSupport.h"

#include <algorithm>
#include <map>

namespace {

using star_test::StarTest;

class UpgradeCardTest : public StarTest {
 protected:
  // The four cards on a canvas, started.
  void BuildCards() {
    eng::RectTransform& canvas = eng::RectTransform::Create("Canvas");
    canvas.GetGameObject().AddComponent<eng::Canvas>();
    for (E_DrillParts part : {E_DrillParts::Body, E_DrillParts::Booster, E_DrillParts::Core, E_DrillParts::Drill}) {
      auto* card = UpgradePopup::BuildCard(&canvas).GetComponent<UpgradeCard>();
      // The part is set before the first frame, so each card starts with the level and price of
      // its own part.
      card->parts = part;
      cards[part] = card;
    }
    Frames(2);
  }
  static bool Shown(const eng::Ref<eng::GameObject>& ref) { return ref.TryGet() && ref.TryGet()->ActiveSelf(); }
  static bool PriceShown(const UpgradeCard& card) { return card.priceText.TryGet()->GetGameObject().ActiveSelf(); }
  // Counts the lit stars on screen, which checks the drawn grade separately from the level in the
  // record.
  static int Stars(const UpgradeCard& card) {
    int n = 0;
    for (const auto& s : card.grade.TryGet()->stars) n += s.TryGet()->ActiveSelf() ? 1 : 0;
    return n;
  }
  static bool Interactable(const UpgradeCard& card) { return card.button.TryGet()->Interactable(); }
  // The price of the next level, taken from the level the part has now, so it changes after each
  // purchase.
  LargeNumber Cost(E_DrillParts part) { return Balancing::GetCardUpgradeCost(static_cast<int>(part), Level(part)); }

  std::map<E_DrillParts, UpgradeCard*> cards;
};

TEST_F(UpgradeCardTest, ANewStageOpensOnlyBodyAndFiveBodyLevelsOpenTheOthersOnRedraw) {
  SetCoins(100000000);
  BuildCards();
  UpgradeCard& body = *cards[E_DrillParts::Body];
  EXPECT_TRUE(Interactable(body));
  EXPECT_TRUE(PriceShown(body));
  EXPECT_FALSE(Shown(body.lockIcon));
  EXPECT_EQ(Stars(body), 0);
  for (E_DrillParts part : {E_DrillParts::Booster, E_DrillParts::Core, E_DrillParts::Drill}) {
    SCOPED_TRACE(EnumToString(part));
    EXPECT_TRUE(Shown(cards[part]->lockIcon));
    EXPECT_FALSE(PriceShown(*cards[part]));
    EXPECT_FALSE(Interactable(*cards[part]));
  }
  std::vector<bool> maxFlags;
  // The callback gets the card's own transform and whether this purchase was the last one
  // possible.
  body.SetOnUpgrade([&](eng::RectTransform* rect, bool isMax) {
    EXPECT_EQ(rect, &body.GetTransform());
    maxFlags.push_back(isMax);
  });
  for (int i = 1; i <= 5; ++i) {
    body.OnClick();
    EXPECT_EQ(Level(E_DrillParts::Body), i);
    EXPECT_EQ(Stars(body), i == 5 ? 5 : i);
  }
  EXPECT_EQ(maxFlags, (std::vector<bool>{false, false, false, false, true}));
  // The record starts with 1 star and each of the five levels adds one.
  EXPECT_EQ(record->StarCount, 6);
  EXPECT_EQ(record->DrillRecord.TotalUpgradeLevel, 5);
  EXPECT_EQ(record->DrillRecord.GetCardUpgradesForStage(1), 5);
  // The first card bought is the starter card; later purchases leave it.
  EXPECT_EQ(record->StageRecord.StarterCard, E_DrillParts::Body);
  // Level 5: the complete mark, no price, taps ignored.
  EXPECT_TRUE(body.IsMaxLevel());
  EXPECT_TRUE(Shown(body.clear));
  EXPECT_FALSE(PriceShown(body));
  EXPECT_FALSE(Interactable(body));
  // The coins would still allow a purchase, so the unchanged star count shows that the maximum
  // level is what stops the tap.
  body.OnClick();
  EXPECT_EQ(record->StarCount, 6);
  // The other cards stay locked on screen until they are redrawn.
  EXPECT_TRUE(Shown(cards[E_DrillParts::Booster]->lockIcon));
  // A purchase redraws only the card that was tapped. Whoever shows the cards together has to call
  // UpdateUI on the others for a new unlock to appear.
  for (auto& [part, card] : cards) card->UpdateUI();
  EXPECT_FALSE(Shown(cards[E_DrillParts::Booster]->lockIcon));
  EXPECT_TRUE(Interactable(*cards[E_DrillParts::Booster]));
  cards[E_DrillParts::Booster]->OnClick();
  EXPECT_EQ(Level(E_DrillParts::Booster), 1);
  EXPECT_EQ(record->StageRecord.StarterCard, E_DrillParts::Body);
}

TEST_F(UpgradeCardTest, CoinsEqualToTheCostBuyAndLeaveNothing) {
  BuildCards();
  UpgradeCard& body = *cards[E_DrillParts::Body];
  const LargeNumber cost = Cost(E_DrillParts::Body);
  // One coin less than the price is the closest case that must fail; the exact price further down
  // is the closest that must succeed.
  SetCoins(static_cast<long long>(cost.ToDouble()) - 1);
  // The price text takes its colour from the coins once a frame has run after the change.
  Frames(1);
  EXPECT_EQ(body.priceText.TryGet()->GetColor(), Const::ParseColor("#C51F37"));
  body.OnClick();  // cannot be afforded: nothing at all
  EXPECT_EQ(Level(E_DrillParts::Body), 0);
  EXPECT_EQ(record->StarCount, 1);
  SetCoins(static_cast<long long>(cost.ToDouble()));
  Frames(1);
  EXPECT_EQ(body.priceText.TryGet()->GetColor(), Const::ParseColor("#775439"));
  body.OnClick();
  EXPECT_EQ(Level(E_DrillParts::Body), 1);
  // The purchase leaves zero coins, and the price is back in the colour for too few coins without
  // another frame, so the tap itself redraws the card.
  EXPECT_TRUE(UDS().GetItemCount(E_ItemType::Coin_A).IsZero());
  // The next level is dearer, and the colour follows the coins.
  EXPECT_EQ(body.priceText.TryGet()->GetColor(), Const::ParseColor("#C51F37"));
}

TEST_F(UpgradeCardTest, EveryTenthStarSendsItsLevelEventBeforeTheLevelEvent) {
  SetCoins(100000000);
  BuildCards();
  // The count is set just below a multiple of ten: the first tap gives 9 and sends only the plain
  // event, the second gives 10 and sends the numbered event first.
  record->StarCount = 8;
  cards[E_DrillParts::Body]->OnClick();  // 9
  cards[E_DrillParts::Body]->OnClick();  // 10
  record->StarCount = 19;
  cards[E_DrillParts::Body]->OnClick();  // 20
  Frames(3);
  std::vector<std::string> levels;
  // Keeps the names that begin with "m_level", since a purchase may send other events as well.
  for (const std::string& name : CloudEventNames())
    if (name.rfind("m_level", 0) == 0) levels.push_back(name);
  EXPECT_EQ(levels, (std::vector<std::string>{"m_level", "m_level_10", "m_level", "m_level_20", "m_level"}));
  // "m_level" carries the default parameters: the stage and the new star count.
  const auto it =
      std::find_if(cloud->events.rbegin(), cloud->events.rend(), [](const auto& e) { return e.name == "m_level"; });
  // The search runs from the end, so it finds the event of the last purchase, the one that reached
  // 20 stars.
  ASSERT_NE(it, cloud->events.rend());
  const auto level =
      std::find_if(it->parameters.begin(), it->parameters.end(), [](const auto& p) { return p.name == "level"; });
  ASSERT_NE(level, it->parameters.end());
}

TEST_F(UpgradeCardTest, TheRedDotShowsWhileAnOpenCardOrTheUnlimitedUpgradeIsAffordable) {
  struct Case {
    const char* name;
    std::map<E_DrillParts, int> levels;
    int coinDelta;  // coins = the cheapest open purchase + delta
    bool dot;
  };
  const std::vector<Case> cases = {
      {"body affordable", {}, 0, true},
      {"body one coin short", {}, -1, false},
      {"booster open after body 5", {{E_DrillParts::Body, 5}}, 0, true},
      {"booster one coin short", {{E_DrillParts::Body, 5}}, -1, false},
      {"all at 5, unlimited affordable",
       {{E_DrillParts::Body, 5}, {E_DrillParts::Booster, 5}, {E_DrillParts::Core, 5}, {E_DrillParts::Drill, 5}},
       0,
       true},
      {"all at 5, unlimited one coin short",
       {{E_DrillParts::Body, 5}, {E_DrillParts::Booster, 5}, {E_DrillParts::Core, 5}, {E_DrillParts::Drill, 5}},
       -1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the whole map, so no level carries over from the previous case and a part that is
    // not listed counts as level 0.
    record->DrillRecord.UpgradeMap = c.levels;
    LargeNumber cheapest;
    // Once every card is complete there is no card left to buy, and the unlimited upgrade is the
    // only price that matters.
    if (Balancing::IsUnlimitedUpgradeUnlocked()) {
      cheapest = Balancing::GetUnlimitedUpgradeCost();
    } else {
      // A starting value above any card price, so the first open card replaces it.
      cheapest = LargeNumber(1e300);
      for (E_DrillParts part : {E_DrillParts::Body, E_DrillParts::Booster, E_DrillParts::Core, E_DrillParts::Drill}) {
        // Body is open from the start and the others need Body at 5. In the cases with only Body
        // at 5, Body itself is skipped as complete and the cheapest of the other three counts.
        const bool open = part == E_DrillParts::Body || Level(E_DrillParts::Body) > 4;
        if (open && Level(part) <= 4) cheapest = std::min(cheapest, Cost(part));
      }
    }
    // A delta of 0 gives exactly the price, which must light the dot; -1 leaves one coin too few.
    SetCoins(static_cast<long long>(cheapest.ToDouble()) + c.coinDelta);
    EXPECT_EQ(UpgradeButton::CheckAnyUpgradeAvailable(), c.dot);
  }
}

TEST_F(UpgradeCardTest, TheButtonsRedDotFollowsTheCoins) {
  eng::RectTransform& canvas = eng::RectTransform::Create("Canvas");
  canvas.GetGameObject().AddComponent<eng::Canvas>();
  eng::GameObject& buttonObject = eng::GameObject::Create("UpgradeButton", &canvas);
  eng::GameObject& dot = eng::GameObject::Create("RedDot", &buttonObject.GetTransform());
  // The dot is assigned before any frame runs, so the button has it when it starts.
  buttonObject.AddComponent<UpgradeButton>().redDot = &dot;
  BuildCards();
  const long long cost = static_cast<long long>(Cost(E_DrillParts::Body).ToDouble());
  SetCoins(cost);
  Frames(1);
  EXPECT_TRUE(dot.ActiveSelf());
  // The coins were set to exactly this price, so nothing is left for the next level and the dot
  // must go out.
  cards[E_DrillParts::Body]->OnClick();  // spends everything
  Frames(1);
  EXPECT_FALSE(dot.ActiveSelf());
}

TEST_F(UpgradeCardTest, TheUnlimitedCardOpensWithEveryCardAtFiveAndCountsAllStages) {
  eng::RectTransform& canvas = eng::RectTransform::Create("Canvas");
  auto& card = canvas.GetGameObject().AddComponent<UnlimitedUpgradeCard>();
  auto& level = eng::RectTransform::Create("Level", &canvas).GetGameObject().AddComponent<eng::Text>();
  auto& effect = eng::RectTransform::Create("Effect", &canvas).GetGameObject().AddComponent<eng::Text>();
  card.levelText = &level;
  card.effectText = &effect;
  // Called by hand, so the locked texts can be checked without running a frame.
  card.UpdateUI();
  EXPECT_EQ(level.GetText(), "LOCKED");
  EXPECT_EQ(effect.GetText(), "Complete all cards\nto unlock");
  // Plenty of coins, so the refused tap below is due to the lock and not to the price.
  SetCoins(100000000);
  card.OnClick();
  EXPECT_EQ(record->StageRecord.UnlimitedUpgradeCount, 0);

  for (E_DrillParts part : {E_DrillParts::Body, E_DrillParts::Booster, E_DrillParts::Core, E_DrillParts::Drill})
    record->DrillRecord.UpgradeMap[part] = 5;
  record->StageRecord.Stage = 3;
  // The total and the count for this stage are separate: after one purchase the total goes from 7
  // to 8, while stage 3 has 1. The label shows the total.
  record->StageRecord.UnlimitedUpgradeCount = 7;  // bought in earlier stages
  int callbacks = 0;
  card.SetOnUpgrade([&](eng::RectTransform*) { ++callbacks; });
  card.OnClick();
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(record->StageRecord.UnlimitedUpgradeCount, 8);
  EXPECT_EQ(record->StageRecord.UnlimitedThisStage, 1);
  EXPECT_EQ(record->StageRecord.GetUnlimitedUpgradesForStage(3), 1);
  EXPECT_EQ(level.GetText(), "Lv. 8");
  // Only the leading plus sign and the unit are checked, so the bonus can be rebalanced without
  // changing this test.
  EXPECT_EQ(effect.GetText().rfind("+", 0), 0u);
  EXPECT_NE(effect.GetText().find(" ATK"), std::string::npos);
  EXPECT_EQ(record->StarCount, 1);  // no star
}

}  // namespace
