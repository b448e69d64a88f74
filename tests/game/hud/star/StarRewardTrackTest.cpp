/*
 * Checks how star rewards are paid and how the reward track shows them. Payment belongs to the
 * player data: a purchase or a load pays the rows between StarRewardPaidCount and StarCount, then
 * raises the mark so that they are not paid again. The track popup reads the same two tables,
 * picks the cards to show, places the slider and plays the opening of new rows without granting
 * items. Tests therefore set the rows and the record first and open the popup afterwards.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/Balancing.h"
#include "game/hud/star/StarGrade.h"
#include "game/hud/star/StarRewardCard.h"
#include "game/hud/star/StarRewardGrant.h"
#include "game/hud/star/StarRewardPopup.h"
#include "game/hud/star/UpgradeCard.h"
#include "game/hud/star/UpgradePopup.h"
#include "game/tutorial/ContentsOpenPopup.h"
#include "game/ui/Item_Article.h"
#include "game/ui/RewardPopup.h"
#include "tests/game/hud/star/StarTestSupport.h"

namespace {

using star_test::StarRow;
using star_test::StarTest;

class StarRewardTrackTest : public StarTest {
 protected:
  // Builds one card on its own canvas without setting its part, so it keeps the part it was built
  // with. The frame lets the card start before a test taps it.
  UpgradeCard& BodyCard() {
    eng::RectTransform& canvas = eng::RectTransform::Create("Canvas");
    canvas.GetGameObject().AddComponent<eng::Canvas>();
    auto* card = UpgradePopup::BuildCard(&canvas).GetComponent<UpgradeCard>();
    Frames(1);
    return *card;
  }
  // Reads the cards in the order the popup created them, so a comparison covers both which rows
  // were chosen and their order.
  std::vector<int> CardCounts(const StarRewardPopup& popup) {
    std::vector<int> counts;
    for (const auto& ref : popup.createdCards) counts.push_back(ref.TryGet()->GetStarCount());
    return counts;
  }
};

TEST_F(StarRewardTrackTest, ThePurchaseThatReachesAThresholdPaysItsRowsInTheSameSave) {
  // The first purchase goes from 6 to 7 stars and meets two rows at once: reward 11 gives 100
  // coins and reward 12 gives 5 dice.
  SetStarRows({{7, 11}, {7, 12}, {9, 99}, {12, 13}});
  record->StarCount = 6;
  record->StarRewardPaidCount = 6;
  SetCoins(100000000);
  UpgradeCard& body = BodyCard();
  const LargeNumber coinsBefore = UDS().GetItemCount(E_ItemType::Coin_A);
  const LargeNumber diceBefore = UDS().GetItemCount(E_ItemType::Dice);
  // The cost is taken before the tap, because the level it depends on rises with the purchase.
  const LargeNumber cost = Balancing::GetCardUpgradeCost(0, 0);
  body.OnClick();
  // Both rows of 7 stars are paid by the purchase itself.
  EXPECT_EQ(record->StarRewardPaidCount, 7);
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Coin_A), coinsBefore - cost + LargeNumber(100));
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Dice), diceBefore + LargeNumber(5));
  Frames(2);
  const nlohmann::json stored = StoredRecord();
  ASSERT_FALSE(stored.is_null());
  EXPECT_EQ(stored.at("StarCount"), 7);
  EXPECT_EQ(stored.at("StarRewardPaidCount"), 7);
  // A row without a valid reward is skipped with its warning; the mark still moves on.
  body.OnClick();
  // The purchase before this one reaches 8 stars, which has no row. This one reaches 9, whose
  // reward 99 is not among the rewards 11 to 13 that the fixture fills in.
  body.OnClick();
  EXPECT_EQ(record->StarRewardPaidCount, 9);
  EXPECT_TRUE(logs.Contains("[StarRewardPopup] Invalid reward_idx (99) for star_count: 9"));
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Shield), LargeNumber(0));
}

TEST_F(StarRewardTrackTest, ALoadedSaveWhoseMarkLagsIsSettledOnce) {
  SetStarRows({{7, 11}, {12, 12}, {20, 13}});
  record->StarCount = 12;
  // With the mark at 6 and 12 stars, the rows at 7 and 12 are owed, while the row at 20 is not
  // reached. The 5 dice expected below come from the row at 12.
  record->StarRewardPaidCount = 6;
  record->Inventory[E_ItemType::Dice] = LargeNumber(0);
  ASSERT_TRUE(UDS().SaveNow());
  // Dropping the object in memory makes Load build it again from the save. From here on the test
  // reads through GetUD() and no longer through the fixture's record pointer.
  UDS().userData.reset();
  UDS().Load();
  ASSERT_TRUE(UDS().userData);
  EXPECT_EQ(UDS().GetUD().StarRewardPaidCount, 12);
  EXPECT_EQ(UDS().GetUD().Inventory[E_ItemType::Dice], LargeNumber(5));
  EXPECT_TRUE(logs.Contains("[StarRewardGrant] Settled the star rewards of star counts 7 to 12"));
  ASSERT_TRUE(UDS().SaveNow());
  UDS().userData.reset();
  UDS().Load();
  EXPECT_EQ(UDS().GetUD().Inventory[E_ItemType::Dice], LargeNumber(5));  // not paid twice

  // A record from before the mark existed counts as paid up to its star count.
  nlohmann::json old = nlohmann::json(UDS().GetUD());
  // With the key missing, the conversion has to fall back to the star count. A fallback of 0 would
  // make every row up to 20 stars look unpaid and pay it on the next load.
  old.erase("StarRewardPaidCount");
  old["StarCount"] = 20;
  EXPECT_EQ(old.get<UserData>().StarRewardPaidCount, 20);
}

TEST_F(StarRewardTrackTest, CardSelectionShowsUpToFourReachedRowsAndNineCards) {
  struct Case {
    int reached, pending;
    std::vector<int> expected;  // star counts shown
  };
  // Builds n rows at 2, 4, 6 and so on up to 2n stars, so the expected lists can be worked out by
  // hand.
  auto rows = [](int n) {
    std::vector<StarRewardPopup::Row> list;
    for (int i = 1; i <= n; ++i) {
      auto row = std::make_shared<GameData::StarRewardData>();
      row->star_count = i * 2;
      list.push_back(row);
    }
    return list;
  };
  // At most four reached rows come first, then pending rows fill up to nine cards. With 10 reached
  // and 10 pending, that is 14 to 20 and then 22 to 30. With 3 reached, six pending rows follow;
  // with none pending, the four stay alone and no older rows fill the gap.
  const std::vector<Case> cases = {
      {0, 12, {2, 4, 6, 8, 10, 12, 14, 16, 18}},
      {3, 20, {2, 4, 6, 8, 10, 12, 14, 16, 18}},
      {10, 10, {14, 16, 18, 20, 22, 24, 26, 28, 30}},
      {10, 0, {14, 16, 18, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reached << " reached, " << c.pending << " pending");
    std::vector<int> shown;
    // The odd star count falls between two rows: 3 reached gives 7 stars, so 6 is reached and 8 is
    // still pending.
    for (const auto& row : StarRewardPopup::SelectCardsToShow(rows(c.reached + c.pending), c.reached * 2 + 1))
      shown.push_back(row->star_count);
    EXPECT_EQ(shown, c.expected);
  }
}

TEST_F(StarRewardTrackTest, AmountTextsSpritesAndGradeStars) {
  GameData::StarRewardData row;
  row.bonus_type = E_AccountBonusType::Inc_MaxDice;
  for (auto [value, text] :
       std::vector<std::pair<int, std::string>>{{0, "+0"}, {1500, "+1,500"}, {1234567, "+1,234,567"}}) {
    row.value = value;
    EXPECT_EQ(StarRewardCard::AmountText(row), text);
  }
  EXPECT_EQ(StarRewardCard::BonusSpriteName(row), "Inc_MaxDice");
  // Custom data replaces the amount with "NEW", although the value from the loop is still set.
  row.custom_data = "UpgradeButton#Move";
  EXPECT_EQ(StarRewardCard::AmountText(row), "NEW");
  // The custom data is still set here, yet the text is empty, so this bonus type takes precedence
  // over "NEW". Its value appears in the sprite name instead.
  row.bonus_type = E_AccountBonusType::Inc_MaxRollMult;
  row.value = 10;
  EXPECT_EQ(StarRewardCard::AmountText(row), "");
  EXPECT_EQ(StarRewardCard::BonusSpriteName(row), "Inc_MaxRollMult_10");

  eng::GameObject& go = eng::GameObject::Create("Grade");
  auto& grade = go.AddComponent<StarGrade>();
  for (int i = 0; i < 5; ++i) {
    grade.stars.emplace_back(&eng::GameObject::Create("Star", &go.GetTransform()));
    grade.starBgs.emplace_back(&eng::GameObject::Create("Bg", &go.GetTransform()));
  }
  // A grade of 3 lights the stars at index 0 to 2, while all five backgrounds stay visible behind
  // them.
  grade.SetGrade(3, false);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(grade.stars[static_cast<size_t>(i)].TryGet()->ActiveSelf(), i < 3) << i;
    EXPECT_TRUE(grade.starBgs[static_cast<size_t>(i)].TryGet()->ActiveSelf()) << i;
  }
}

TEST_F(StarRewardTrackTest, ThePlainViewShowsTheTrackAndPaysNothing) {
  SetStarRows({{2, 11}, {4, 11}, {7, 11}, {12, 12}, {20, 13}});
  record->StarCount = 7;
  record->StarRewardPaidCount = 3;  // behind: the plain view still pays nothing
  UsePopupLayer();
  const LargeNumber coins = UDS().GetItemCount(E_ItemType::Coin_A);
  StarRewardPopup* track = Open<StarRewardPopup>(StarRewardPopup::KEY);
  ASSERT_NE(track, nullptr);
  Frames(5);
  EXPECT_EQ(CardCounts(*track), (std::vector<int>{2, 4, 7, 12, 20}));
  // With 7 stars the next row is the one at 12, hence 5 to go.
  EXPECT_EQ(track->untilNextStarCountText.TryGet()->GetText(), "Stars to the next reward: 5");
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Coin_A), coins);
  EXPECT_EQ(record->StarRewardPaidCount, 3);
  // The fill ends on the icon of a card whose count equals the star count, moves linearly
  // between icons, starts proportionally above the first and is full from the last card on.
  const float at4 = track->CalculateSliderProgressFor(4), at7 = track->CalculateSliderProgressFor(7);
  const float at12 = track->CalculateSliderProgressFor(12);
  EXPECT_GT(at4, 0.f);
  EXPECT_LT(at4, at7);
  // 9 stars lie 2 of the 5 steps from the card at 7 to the card at 12, so the fill covers two
  // fifths of the distance between their icons.
  EXPECT_NEAR(track->CalculateSliderProgressFor(9), at7 + (at12 - at7) * 2.f / 5.f, 1e-4);
  // Below the first card the fill is a share of that card's position: 1 star of 2 gives half.
  EXPECT_NEAR(track->CalculateSliderProgressFor(1), track->CalculateSliderProgressFor(2) * 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(track->CalculateSliderProgressFor(20), 1.f);
  EXPECT_FLOAT_EQ(track->CalculateSliderProgressFor(25), 1.f);
  EXPECT_NEAR(track->starSlider.TryGet()->Value(), at7, 1e-4);
  EXPECT_EQ(track->GetStarIconForExactStarCount(12), track->createdCards[3].TryGet()->GetStarIcon());
  // The lookup does not fall back to a neighbouring card; a count without its own card gives null
  // and a log entry.
  EXPECT_EQ(track->GetStarIconForExactStarCount(9), nullptr);
  EXPECT_TRUE(logs.Contains("[StarRewardPopup] No card found with exact star_count: 9"));

  // Every row reached: the last four rows, a full slider and the label.
  track->OnClickClose();
  // Gives the closing popup time to go before the same key is opened again.
  Frames(30);
  // 25 stars pass all five rows, so the row at 2 drops out and four cards remain.
  record->StarCount = 25;
  track = Open<StarRewardPopup>(StarRewardPopup::KEY);
  Frames(5);
  EXPECT_EQ(CardCounts(*track), (std::vector<int>{4, 7, 12, 20}));
  EXPECT_EQ(track->untilNextStarCountText.TryGet()->GetText(), "All Rewards Unlocked!");
  EXPECT_FLOAT_EQ(track->starSlider.TryGet()->Value(), 1.f);
}

TEST_F(StarRewardTrackTest, TheOpeningShowsBothRowsOfTheCountThenTheNewContentClosesTheTrack) {
  SetStarRows({{3, 11}, {7, 12}, {7, 13, "UpgradeButton#Move"}, {12, 11}});
  record->StarCount = 7;
  record->StarRewardPaidCount = 7;  // the purchase has paid them
  UsePopupLayer();
  // Carries the name that stands before the "#" in the new row's custom data, so that the content
  // popup has a matching object in the scene.
  eng::GameObject& hudTarget = eng::RectTransform::Create("UpgradeButton").GetGameObject();
  hudTarget.AddComponent<eng::Canvas>();
  const LargeNumber dice = UDS().GetItemCount(E_ItemType::Dice);
  // Added directly because the Open helper runs two more frames after completion, and the previous
  // star count has to be set before those.
  eng::Task<StarRewardPopup*> open = Layer().Add<StarRewardPopup>(StarRewardPopup::KEY, E_PopupType::Default, true, 0);
  ASSERT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 3));
  StarRewardPopup* track = open.Result();
  // Going from 6 to 7 makes both cards at 7 new, while the card at 3 counts as already opened.
  track->SetPreviousStarCount(6);
  Frames(5);
  // The reached rows above the previous reward look locked until they open.
  ASSERT_EQ(CardCounts(*track), (std::vector<int>{3, 7, 7, 12}));
  EXPECT_TRUE(track->createdCards[1].TryGet()->lockIcon.TryGet()->ActiveSelf());
  EXPECT_FALSE(track->createdCards[0].TryGet()->lockIcon.TryGet()->ActiveSelf());
  track->ShowNewStarAnimation();
  // Both cards of 7 open, each showing its own reward in turn; nothing is granted again.
  double closeRequestedAt = 0;
  // Each pass waits until its reward popup is gone. Otherwise the next pass could find the old
  // popup still open and check it a second time.
  for (int shown = 0; shown < 2; ++shown) {
    SCOPED_TRACE(shown);
    ASSERT_TRUE(RunUntil([&] { return IsOpen(RewardPopup::KEY); }, 5));
    auto* rewards = Layer().GetPopup(RewardPopup::KEY)->GetComponent<RewardPopup>();
    ASSERT_TRUE(RunUntil([&] { return rewards->IsCloseButtonShown(); }, 5));
    EXPECT_EQ(rewards->Rows()[0].TryGet()->GetItemType(), shown == 0 ? E_ItemType::Dice : E_ItemType::Shield);
    // The reference turns empty once the popup is destroyed, which the raw pointer cannot show.
    eng::Ref<RewardPopup> closing(rewards);
    // Overwritten in each pass, so after the loop it holds the time at which the second reward
    // popup was asked to close.
    closeRequestedAt = Engine().Time();
    rewards->OnClickClose();
    ASSERT_TRUE(RunUntil([&] { return !closing; }, 3));
  }
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Dice), dice);
  EXPECT_FALSE(track->createdCards[1].TryGet()->lockIcon.TryGet()->ActiveSelf());
  // The row with new content: "PopupContentsOpen" 250 ms after its reward popup, and the track
  // closes a second after that.
  ASSERT_TRUE(RunUntil([&] { return IsOpen(ContentsOpenPopup::KEY); }, 1));
  const double contentsAt = Engine().Time();
  EXPECT_GE(contentsAt - closeRequestedAt, 0.25);
  EXPECT_LT(contentsAt - closeRequestedAt, 0.25 + 0.1);
  ASSERT_TRUE(RunUntil([&] { return !IsOpen(StarRewardPopup::KEY); }, 2));
  // The close request comes 1 s later; the track's hide animation follows it.
  EXPECT_GE(Engine().Time() - contentsAt, 1.0);
  // The upper limit adds the length of the hide animation and a small margin for whole frames to
  // the one second wait.
  EXPECT_LT(Engine().Time() - contentsAt, 1.0 + PopupPrefabs::HIDE_SECONDS + 0.05);
  EXPECT_TRUE(logs.Contains("[StarRewardPopup] ShowNewStarAnimation completed"));
}

}  // namespace
