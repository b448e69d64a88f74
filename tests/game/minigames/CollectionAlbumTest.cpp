/*
 * Tests the card album from its smallest view to the whole popup: a card, a page, a tab, the
 * exchange of duplicate points, and the book with its tabs. The views read the player's cards and
 * claimed rewards from the saved album, so a test stores those first and then gives the view its
 * data. The popup tests add a popup through PopupManager and advance the engine until it is ready.
 * The album builds its pages over several frames, and being added does not yet mean being usable.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageBook.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/hud/star/StarGrade.h"
#include "game/minigames/Event_CollectionCard.h"
#include "game/minigames/Event_CollectionCategoryButton.h"
#include "game/minigames/Event_CollectionChangeItem.h"
#include "game/minigames/Event_CollectionChangePopup.h"
#include "game/minigames/Event_CollectionPage.h"
#include "game/minigames/Event_CollectionPopup.h"
#include "game/ui/Item_Article.h"
#include "game/ui/Q.h"
#include "game/ui/RewardPopup.h"
#include "tests/game/minigames/CollectionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using U = Event_CollectionUtils;

// Six groups: group g holds cards g01..g09 (group 6 of 4 cards), rarities 1..5 over and over.
void FillSixGroups() {
  std::vector<std::tuple<int, int, int, int>> rows;
  // The rarity follows the card's place in its group: card 104 gets 3 % 5 + 1 = 4, and card 106
  // starts again at 1. That makes 5 * 9 + 4 = 49 cards.
  for (int g = 1; g <= 6; ++g)
    for (int i = 1; i <= (g == 6 ? 4 : 9); ++i) rows.emplace_back(g * 100 + i, 1, g, (i - 1) % 5 + 1);
  collection_test::FillCards(rows);
}

class CollectionViewsTest : public collection_test::CollectionPopupTest {
 protected:
  void SetUp() override {
    CollectionPopupTest::SetUp();
    FillSixGroups();
    player_test::FillRewards({{"1", "Dice", "30", ""}, {"2", "Coin_A", "100", ""}, {"3", "CardPack_B", "1", ""}});
    // Groups 3 to 6 get no reward row on purpose, for the page that has nothing to pay.
    collection_test::FillGroupRewards({{1, 1, 1, "[1,2]"}, {2, 1, 2, "[1]"}});
    root = &eng::RectTransform::Create("Root");
  }
  eng::RectTransform* root = nullptr;
};

TEST_F(CollectionViewsTest, ACardShowsOwnedOrMissingWithItsStarsFrameAndName) {
  // The card view is not told whether its card is owned; it finds that out from this inventory.
  U::SaveCardInventory(Album(), {104});
  Event_CollectionCard& card = Event_CollectionCard::Build(*root, "Card", {0, 0}, {100, 140}, true);
  auto shownStars = [&](bool bg) {
    int n = 0;
    // The backgrounds show the rarity for owned and missing cards alike, while the stars on top of
    // them are lit for an owned card.
    for (auto& s : bg ? card.starGrade->starBgs : card.starGrade->stars) n += s->ActiveSelf() ? 1 : 0;
    return n;
  };
  card.SetData(CardRow(104));  // rarity 4, owned
  EXPECT_TRUE(card.cardImage->GetGameObject().ActiveSelf());
  EXPECT_FALSE(card.symbolImage->GetGameObject().ActiveSelf());
  EXPECT_EQ(card.cardNameText->GetText(), "Steam Valve");
  EXPECT_EQ(shownStars(true), 4);
  EXPECT_TRUE(card.IsRareFrame());
  EXPECT_TRUE(card.rareFrameBlur->ActiveSelf());

  card.SetData(CardRow(103));  // rarity 3, missing
  EXPECT_FALSE(card.cardImage->GetGameObject().ActiveSelf());
  EXPECT_TRUE(card.symbolImage->GetGameObject().ActiveSelf());
  EXPECT_EQ(shownStars(true), 3);
  EXPECT_EQ(shownStars(false), 0) << "empty slots for a missing card";
  EXPECT_FALSE(card.IsRareFrame());
  EXPECT_FALSE(card.rareFrameBlur->ActiveSelf());
  card.OnClickCard();
  // A popup would need some frames to appear, so the count is taken after a few.
  Frames(3);
  EXPECT_EQ(PopupManager::Instance()->PopupCount(), 0) << "a missing card opens nothing";

  card.SetData(CardRow(601));  // no term shipped for a fixture card of group 6 beyond the content's
  collection_test::FillCards({{9999, 1, 1, 1}});
  card.SetData(CardRow(9999));
  // Without a name for the card, the text falls back to its number.
  EXPECT_EQ(card.cardNameText->GetText(), "Card 9999");
  // Null is refused with a warning, and the card keeps the data it had.
  card.SetData(nullptr);
  EXPECT_TRUE(logs.HasWarning("[Event_CollectionCard] SetData: data is null"));
  EXPECT_EQ(card.GetData()->index, 9999);
}

TEST_F(CollectionViewsTest, APageShowsItsGroupRewardAndPaidMarkAndATabItsProgress) {
  U::SaveCardInventory(Album(), {101, 102, 103, 104});
  // The claimed list holds reward row numbers; row 1 is the one of group 1.
  U::SaveClaimedRewards(Album(), {1});
  Event_CollectionPage& page = Event_CollectionPage::Build(root, "Page");
  // Pages count from 0 and groups from 1, so page 0 shows group 1.
  page.SetPageIndex(0);
  int shown = 0;
  for (auto& c : page.cards) shown += c->GetGameObject().ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 9) << "9 cards in 12 slots";
  EXPECT_EQ(page.cards[8]->GetData()->index, 109);
  EXPECT_EQ(page.cardSetText->GetText(), "Workshop");
  // The reward "[1,2]" fills two slots, so the third stays hidden.
  EXPECT_TRUE(page.rewardList[1]->GetGameObject().ActiveSelf());
  EXPECT_FALSE(page.rewardList[2]->GetGameObject().ActiveSelf());
  EXPECT_TRUE(page.collectionRewardClaimedObj->ActiveSelf());
  page.SetGroup(3);  // no reward row
  for (auto& r : page.rewardList) EXPECT_FALSE(r->GetGameObject().ActiveSelf());
  EXPECT_FALSE(page.collectionRewardClaimedObj->ActiveSelf());
  // A run of line breaks becomes one space, so the three characters after "Deep" leave no wider
  // gap.
  EXPECT_EQ(Event_CollectionPage::OneLine("Deep\r\n\nMine\xE2\x80\xA8Heroes\xC2\x85!"), "Deep Mine Heroes !");

  Event_CollectionCategoryButton& tab = Event_CollectionCategoryButton::Build(*root, "Tab", {0, 0}, {140, 150}, true);
  int clicked = -1;
  tab.Init(0, true, [&](int p) { clicked = p; });
  EXPECT_EQ(tab.collectCountText->GetText(), "4/9");
  EXPECT_FLOAT_EQ(tab.collectProgress->Value(), 4.f / 9.f);
  EXPECT_FLOAT_EQ(tab.canvasGroup->Alpha(), 1.f);
  tab.button->onClick.Invoke();
  EXPECT_EQ(clicked, 0);
  // Page 6 stands for group 7, which has no cards, so the count must come out as 0/0.
  tab.Init(6, true, {});
  EXPECT_EQ(tab.collectCountText->GetText(), "0/0") << "a group the season lacks";
  EXPECT_FLOAT_EQ(tab.canvasGroup->Alpha(), 0.8f);
}

TEST_F(CollectionViewsTest, AnExchangeNeedsItsCostInPointsAndAValidOffer) {
  player_test::FillConfig({{"Event_Collection_Change_Cost_1", "10"},
                           {"Event_Collection_Change_Reward_1", "[1,3]"},
                           {"Event_Collection_Change_Cost_2", "11"},
                           {"Event_Collection_Change_Reward_2", "[2]"},
                           {"Event_Collection_Change_Cost_3", "0"},
                           {"Event_Collection_Change_Reward_3", "[998]"}});
  // Ten points meet the first offer exactly and miss the second by one. The third costs nothing
  // but names a reward row that does not exist.
  Album().Set("DuplicatedCardCount", 10);
  eng::Task<Event_CollectionChangePopup*> open = PopupManager::Instance()->Add<Event_CollectionChangePopup>(
      Event_CollectionChangePopup::KEY, E_PopupType::Default);
  ASSERT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 2));
  Frames(2);
  Event_CollectionChangePopup& popup = *open.Result();
  EXPECT_EQ(popup.myDuplicateCardCountText->GetText(), "Points: 10");
  EXPECT_TRUE(popup.rewardList[0]->exchangeButton->Interactable()) << "points equal to the cost";
  EXPECT_FALSE(popup.rewardList[1]->exchangeButton->Interactable()) << "one point short";
  EXPECT_FALSE(popup.rewardList[2]->exchangeButton->Interactable()) << "no cost and a missing reward row";
  // The handler is called past the disabled button, so the offer itself has to refuse and leave
  // the points alone.
  popup.rewardList[2]->OnClickExchange();
  EXPECT_EQ(U::GetDuplicatedCardCount(), 10);
  const LargeNumber dice = UDS().GetItemCount(E_ItemType::Dice);
  popup.rewardList[0]->OnClickExchange();
  EXPECT_EQ(U::GetDuplicatedCardCount(), 0);
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Dice), dice + LargeNumber(30));
  EXPECT_TRUE(popup.IsClosing());
  // The exchange closes its own popup first, so the reward popup has to be waited for. It shows
  // two rows because the offer is "[1,3]".
  ASSERT_TRUE(RunUntil([&] { return Front<RewardPopup>() != nullptr; }, 3)) << "the reward popup is queued";
  EXPECT_EQ(Front<RewardPopup>()->RowCount(), 2);
}

class CollectionAlbumTest : public CollectionViewsTest {
 protected:
  // Returns once the popup is added, which is before its pages are built. A test that needs them
  // must wait for isInitialized.
  Event_CollectionPopup& OpenAlbum() {
    eng::Task<Event_CollectionPopup*> open =
        PopupManager::Instance()->Add<Event_CollectionPopup>(Event_CollectionPopup::KEY, E_PopupType::Default);
    EXPECT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 2));
    return *open.Result();
  }
};

TEST_F(CollectionAlbumTest, SixGroupsBuildSixPagesAndTabsAndATabJumpFlipsPageByPage) {
  U::SaveCardInventory(Album(), {109, 108, 509});
  Event_CollectionPopup& album = OpenAlbum();
  Frames(1);
  EXPECT_TRUE(album.loadingUI->ActiveSelf());
  EXPECT_FALSE(album.collectionBook->GetGameObject().ActiveSelf());
  // A click during the build is turned down with a warning, since the tabs and pages it would use
  // are not ready.
  album.OnCategoryButtonClick(2);
  EXPECT_TRUE(logs.HasWarning("[CollectionPopup] 아직 초기화가 완료되지 않았습니다."));
  ASSERT_TRUE(RunUntil([&] { return album.isInitialized; }, 3));
  EXPECT_EQ(album.GetTotalPages(), 6);
  ASSERT_EQ(album.categoryButtons.size(), 6u);
  EXPECT_EQ(album.categoryButtons[0]->collectCountText->GetText(), "2/9");
  EXPECT_EQ(album.categoryButtons[4]->collectCountText->GetText(), "1/9");
  EXPECT_FLOAT_EQ(album.categoryButtons[0]->GetTransform().LocalScale().x, 1.f);
  EXPECT_FLOAT_EQ(album.categoryButtons[3]->GetTransform().LocalScale().x, 0.8f);
  EXPECT_FLOAT_EQ(album.categoryButtons[3]->canvasGroup->Alpha(), 0.8f);
  Advance(0.3);
  EXPECT_FALSE(album.loadingUI->ActiveSelf());
  EXPECT_TRUE(logs.Contains("[CollectionPopup] 초기화 완료 - 6개 페이지, 6개 버튼"));

  // The jump from page 0 to page 4 turns four papers of 0.1875 s, about 0.75 s together. Meanwhile
  // the tabs are locked and a second jump is refused.
  album.categoryButtons[4]->OnButtonClick();
  EXPECT_TRUE(album.isAnimatingFlip);
  EXPECT_FALSE(album.categoryButtons[1]->button->Interactable());
  album.OnCategoryButtonClick(1);
  EXPECT_TRUE(logs.HasWarning("[CollectionPopup] 이미 페이지 이동 중입니다."));
  Advance(0.2);
  EXPECT_EQ(album.GetCurrentPage(), 1) << "one paper of 0.1875 s";
  EXPECT_TRUE(logs.Contains("[CollectionPopup] 애니메이션 중 플립 무시: 페이지 1"));
  ASSERT_TRUE(RunUntil([&] { return !album.isAnimatingFlip; }, 2));
  EXPECT_EQ(album.GetCurrentPage(), 4);
  // The four papers report a flip each, and the popup ignores them during a jump. The move is
  // settled once, when the last paper has landed.
  EXPECT_EQ(logs.Count("[CollectionPopup] 애니메이션 중 플립 무시"), 4);
  EXPECT_TRUE(logs.Contains("[CollectionPopup] 애니메이션 완료: 페이지 4(그룹 5)"));
  EXPECT_TRUE(album.categoryButtons[1]->button->Interactable());
  Advance(0.5);
  EXPECT_FLOAT_EQ(album.categoryButtons[4]->canvasGroup->Alpha(), 1.f);
  // The tab left behind fades to 0.5, lower than the 0.8 an unselected tab starts with.
  EXPECT_FLOAT_EQ(album.categoryButtons[0]->canvasGroup->Alpha(), 0.5f);
  auto* page = album.collectionBook->papers[4].Front->GetComponent<Event_CollectionPage>();
  EXPECT_EQ(page->cards[0]->GetData()->index, 501) << "the page reached is filled";
  // Pages are filled when they are needed: the one reached comes first, and the others follow
  // while the album is already in use.
  ASSERT_TRUE(RunUntil([&] { return album.initializedPages.size() == 6; }, 3)) << "the rest in the background";
}

TEST_F(CollectionAlbumTest, ClosingDuringTheBuildStopsIt) {
  Event_CollectionPopup& album = OpenAlbum();
  eng::Ref<Event_CollectionPopup> ref(&album);
  // Two frames are enough for the build to start but not to finish.
  Frames(2);
  eng::Destroy(album.GetGameObject());
  // The build must notice that its popup is gone. Had it carried on, the completion message would
  // be in the log after this second.
  Advance(1.0);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(logs.Contains("[CollectionPopup] 초기화 취소됨"));
  EXPECT_FALSE(logs.Contains("[CollectionPopup] 초기화 완료"));
}

}  // namespace
