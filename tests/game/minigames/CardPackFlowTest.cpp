/*
 * Tests how card packs are opened, from the call on PopupManager to the last closed popup, and the
 * reveal popup by itself. The first fixture starts a flow as a task, checks what was saved right
 * after the call, and then lets RunFlow advance the engine's time and close the reward popups
 * until the task completes. The second fixture opens the reveal popup directly with chosen cards
 * and measures in engine time when it closes. Results are paid and stored before the popups show
 * them, so the order of the checks matters.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UserDataSystem.h"
#include "game/minigames/CardGachaPopup.h"
#include "game/minigames/CardPackFlow.h"
#include "game/minigames/Event_CollectionCard.h"
#include "game/minigames/Event_CollectionCompleteCategory.h"
#include "game/ui/RewardPopup.h"
#include "tests/game/minigames/CollectionTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using T = E_ItemType;
using U = Event_CollectionUtils;

class CardPackFlowTest : public collection_test::CollectionPopupTest {
 protected:
  void SetUp() override {
    CollectionPopupTest::SetUp();
    // Group 5 for the first delivery's preset: 13 and 12 of group 1, then 52.
    collection_test::FillCards({{11, 1, 1, 1},
                                {12, 1, 1, 1},
                                {13, 1, 1, 2},
                                {14, 1, 2, 3},
                                {15, 1, 2, 4},
                                {16, 1, 2, 5},
                                {51, 1, 5, 1},
                                {52, 1, 5, 3}});
    // The group rewards in a later test refer to these rows by number: "[1]" pays 30 dice, "[2,4]"
    // pays 100 Coin_A and one CardPack_B.
    player_test::FillRewards({{"1", "Dice", "30", ""}, {"2", "Coin_A", "100", ""}, {"4", "CardPack_B", "1", ""}});
  }
  // Runs every pack popup and completion popup of the flow to its end; the pack popups seen.
  std::vector<CardGachaPopup*> RunFlow(eng::Task<void>& flow, std::vector<std::string>* completions = nullptr) {
    // The pointers serve for counting. The popups may be gone when the function returns, so a
    // caller must not dereference them.
    std::vector<CardGachaPopup*> packs;
    eng::Ref<CardGachaPopup> last;  // (a new popup may take a closed one's address)
    // 4000 steps of 0.05 s bound the run to 200 s of engine time, so a flow that gets stuck fails
    // its test instead of hanging it.
    for (int i = 0; i < 4000 && !flow.IsCompleted(); ++i) {
      Advance(0.05);
      if (auto* gacha = Front<CardGachaPopup>(); gacha && last.TryGet() != gacha) {
        packs.push_back(gacha);
        last = gacha;
      }
      // Waiting for the close button and skipping a popup that is already closing keeps the click
      // to one per popup. The completed group's name has to be read before that click.
      if (auto* reward = Front<RewardPopup>(); reward && reward->IsCloseButtonShown() && !reward->IsClosing()) {
        if (completions)
          if (auto* c = reward->GetGameObject().GetComponentInChildren<Event_CollectionCompleteCategory>(true))
            completions->push_back(c->cardSetTexts[0]->GetText());
        reward->OnClickClose();
      }
    }
    return packs;
  }
};

TEST_F(CardPackFlowTest, TheFirstDeliveryGivesEveryPackThePresetAndIsSavedBeforeThePopupOpens) {
  // The checks up to the first Frames call run before the test advances the engine, so they see
  // what the call itself has done.
  eng::Task<void> flow = PopupManager::Instance()->ShowCardPackPopup({T::CardPack_C, T::CardPack_A});
  EXPECT_TRUE(record->HasReceivedFirstCardPack);
  EXPECT_EQ(U::GetCardInventory(), (std::vector<int>{13, 12, 52}));
  // A duplicate is worth its rarity in points: cards 13, 12 and 52 have rarities 2, 1 and 3, which
  // makes 6. The first pack adds the cards and the second adds the points.
  EXPECT_EQ(U::GetDuplicatedCardCount(), 2 + 1 + 3) << "the second pack's preset cards are duplicates";
  EXPECT_EQ(logs.Count("[PopupManager] First card pack opened with 3 preset cards (Group 1: 2, Group 5: 1)"), 2);
  const auto stored = StoredRecord();
  EXPECT_TRUE(stored.at("HasReceivedFirstCardPack").get<bool>());
  EXPECT_EQ(stored.at("EventRecordMap").at("Event_CozyNights_v1").at("CustomData").at("CardInventory"),
            "{\"cardIndexes\":[13,12,52]}");

  Frames(2);
  auto* first = Front<CardGachaPopup>();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->skipBtn->GetGameObject().ActiveSelf());
  // The handler is called directly although its button is hidden, since the popup itself has to
  // refuse the skip.
  first->OnClickSkip();
  EXPECT_FALSE(first->isSkipping) << "no skip in the first delivery";
  EXPECT_EQ(first->packHeadImage->GetSprite()->name, "CardPack_C_Head");
  const auto packs = RunFlow(flow);
  EXPECT_TRUE(flow.IsCompletedSuccessfully());
  ASSERT_EQ(packs.size(), 2u) << "one popup per pack, one after the other";
  EXPECT_TRUE(record->RandomSeeds.empty()) << "no seed was asked for a preset";
}

TEST_F(CardPackFlowTest, LaterPacksDrawOneToThreeCardsAndAnEmptyListDoesNothing) {
  // A limit belongs to the higher count: 19.99 still gives one card and 20 gives two, 79.99 gives
  // two and 80 gives three.
  const std::pair<float, int> counts[] = {{0.f, 1}, {19.99f, 1}, {20.f, 2}, {79.99f, 2}, {80.f, 3}, {100.f, 3}};
  for (const auto& [r, n] : counts) EXPECT_EQ(CardPackFlow::CardCountFor(r), n) << r;

  // The task is complete on return, and the first delivery is not used up by an empty list.
  eng::Task<void> nothing = PopupManager::Instance()->ShowCardPackPopup({});
  EXPECT_TRUE(nothing.IsCompletedSuccessfully());
  EXPECT_FALSE(record->HasReceivedFirstCardPack);

  // With the flag set, the preset is passed over and the pack is drawn at random.
  record->HasReceivedFirstCardPack = true;
  record->RandomSeeds = {777};
  eng::Task<void> flow = PopupManager::Instance()->ShowCardPackPopup({T::CardPack_A});
  const std::vector<int> owned = U::GetCardInventory();
  ASSERT_GE(owned.size(), 1u);
  ASSERT_LE(owned.size(), 3u);
  // The number of cards is not fixed by the test, so it is taken from the result. Drawing that
  // many again with seed 777 must give the same cards in the same order.
  const auto expected = Indexes(U::GetRandomCardsWithSeed(T::CardPack_A, static_cast<int>(owned.size()), 777));
  EXPECT_EQ(owned, expected) << "the queued seed draws the pack";
  EXPECT_EQ(RunFlow(flow).size(), 1u);
}

TEST_F(CardPackFlowTest, CompletedGroupsArePaidBeforeThePopupsAndTheirPacksAreOpenedAfterwards) {
  collection_test::FillGroupRewards({{1, 1, 1, "[1]"}, {2, 1, 2, "[999]"}, {3, 1, 5, "[2,4]"}});
  EventRecord& album = Album();
  // Group 2 (14, 15, 16) is complete from the start. Group 1 lacks 12 and 13 and group 5 lacks 52,
  // which are just the three preset cards.
  U::SaveCardInventory(album, {11, 14, 15, 16, 51});
  const LargeNumber dice = UDS().GetItemCount(T::Dice);
  eng::Task<void> flow = PopupManager::Instance()->ShowCardPackPopup({T::CardPack_A});
  // The preset (13, 12, 52) completes groups 1 and 5; group 2's reward names no reward row.
  EXPECT_EQ(U::LoadClaimedRewards(album), (std::vector<int>{1, 3}));
  // Group 2 is complete too, but its reward cannot be paid, so its row 2 is left out of the
  // claimed list. That list holds row numbers: the 3 in it is group 5's row.
  EXPECT_TRUE(logs.HasError("[PopupManager] The reward of group 2 names reward 999"));
  EXPECT_EQ(UDS().GetItemCount(T::Dice), dice + LargeNumber(30));
  EXPECT_EQ(UDS().GetItemCount(T::CardPack_B), LargeNumber(1)) << "a pack reward is counted";
  EXPECT_EQ(StoredRecord().at("EventRecordMap").at("Event_CozyNights_v1").at("CustomData").at("ClaimedRewards"),
            "{\"rewardIndexes\":[1,3]}");

  std::vector<std::string> completions;
  const auto packs = RunFlow(flow, &completions);
  EXPECT_TRUE(flow.IsCompletedSuccessfully());
  EXPECT_EQ(completions, (std::vector<std::string>{"Workshop", "Heroes"})) << "in the reward table's order";
  // One popup is for the CardPack_A asked for, the other for the pack that group 5 paid.
  EXPECT_EQ(packs.size(), 2u) << "group 5's CardPack_B is opened after the completion popups";
  EXPECT_TRUE(logs.Contains("[PopupManager] Opening 1 card packs from group rewards"));
  EXPECT_EQ(U::LoadClaimedRewards(album), (std::vector<int>{1, 3})) << "groups pay once";
}

TEST_F(CardPackFlowTest, ALockedCollectionTurnsACardPackRewardIntoDiceAndOpensNothing) {
  // Placing Open_Collection at 1000 is what keeps the collection locked in this test.
  player_test::FillStarRewards({{1000, "Open_Collection", 1}});
  GameData::RewardData pack;
  pack.type = T::CardPack_C;
  pack.amount = 1;
  const LargeNumber dice = UDS().GetItemCount(T::Dice);
  // The item is added here and the popup below is given the same reward to show. Both have to
  // treat the pack as locked: the first pays 600 dice instead, the second opens no pack.
  UDS().AddItem(pack);
  EXPECT_EQ(UDS().GetItemCount(T::Dice), dice + LargeNumber(600));
  bool closed = false;
  PopupManager::Instance()->ShowRewardPopup(std::vector<GameData::RewardData>{pack}, [&] { closed = true; });
  // The assertion ends the test when no popup appears in time, so the next line never calls
  // through a null pointer.
  ASSERT_TRUE(RunUntil([&] { return Front<RewardPopup>() && Front<RewardPopup>()->IsCloseButtonShown(); }, 10));
  Front<RewardPopup>()->OnClickClose();
  ASSERT_TRUE(RunUntil([&] { return closed; }, 5));
  EXPECT_TRUE(logs.Contains("[PopupManager] No card packs to show"));
  EXPECT_FALSE(record->HasReceivedFirstCardPack);
}

TEST_F(CardPackFlowTest, TheItemTypeRewardFormOpensItsPacksToo) {
  bool closed = false;
  // The task covers the reward popup and the packs after it, so RunFlow can drive it to the end
  // once the reward popup is closed.
  eng::Task<void> shown =
      PopupManager::Instance()->ShowRewardPopupAsync(T::CardPack_A, LargeNumber(1), [&] { closed = true; });
  ASSERT_TRUE(RunUntil([&] { return Front<RewardPopup>() && Front<RewardPopup>()->IsCloseButtonShown(); }, 10));
  Front<RewardPopup>()->OnClickClose();
  EXPECT_EQ(RunFlow(shown).size(), 1u);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(logs.Contains("[PopupManager] Showing 1 card packs"));
  EXPECT_TRUE(record->HasReceivedFirstCardPack);
}

// ---- The pack-opening popup ----------------------------------------------------------------

class CardGachaPopupTest : public collection_test::CollectionPopupTest {
 protected:
  // Opens the popup without the flow around it. It waits for the popup to be added, saves the
  // cards, sets the listener and then hands over the pack, which starts the reveal.
  CardGachaPopup& Open(std::vector<int> cards, bool first = false) {
    eng::Task<CardGachaPopup*> open =
        PopupManager::Instance()->Add<CardGachaPopup>(CardGachaPopup::KEY, E_PopupType::DoNotClose);
    EXPECT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 2));
    CardGachaPopup& popup = *open.Result();
    std::vector<Event_CollectionUtils::Card> rows;
    for (int index : cards) rows.push_back(CardRow(index));
    U::SaveCards(rows);
    // The listener must be in place before SetPackList, because an empty pack closes the popup
    // within that call.
    popup.SetOnWillCloseListener([this] { closedAt = Engine().Time(); });
    opened = Engine().Time();
    popup.SetPackList({T::CardPack_B, std::deque<Event_CollectionUtils::Card>(rows.begin(), rows.end())}, first);
    return popup;
  }
  // At the time, give or take the frames that each step of the flight waits for.
  static void ExpectAfter(double seconds, double expected) {
    // The small allowance below is for rounding. With 3.1 expected, values up to just under 3.25
    // pass.
    EXPECT_GE(seconds, expected - 1e-6);
    EXPECT_LT(seconds, expected + 0.15);
  }
  bool SlotShown(CardGachaPopup& p, int i) {
    return p.packResult[static_cast<size_t>(i)]->GetGameObject().ActiveSelf();
  }
  // A negative closedAt means not closed yet. A test that opens a second popup must reset it
  // first, or the wait ends at once on the old value.
  double opened = 0, closedAt = -1;
};

TEST_F(CardGachaPopupTest, ThreeCardsAreRevealedInTurnThenFlyIntoTheBookAndThePopupCloses3350MsLater) {
  CardGachaPopup& popup = Open({11, 14, 16});
  EXPECT_EQ(popup.packBodyImage->GetSprite()->name, "CardPack_B_Body");
  // A reveal lasts 1.2 s with the card face up after 0.6 s, so three cards turn at 0.6, 1.8 and
  // 3.0 s and the last reveal ends at 3.6 s.
  Advance(0.65);
  // The index counts the cards already shown, so it is 1 while the first card is up and 3 at the
  // end.
  EXPECT_EQ(popup.currentCardIndex, 1);
  EXPECT_TRUE(SlotShown(popup, 0));
  EXPECT_EQ(popup.card->GetData()->index, 11);
  EXPECT_TRUE(popup.nextCardBack->ActiveSelf());
  EXPECT_TRUE(popup.skipBtn->Interactable());
  Advance(2.4);  // the third face up at 3.0 s
  EXPECT_EQ(popup.currentCardIndex, 3);
  EXPECT_FALSE(popup.nextCardBack->ActiveSelf()) << "no card waits";
  EXPECT_TRUE(popup.packResult[2]->IsRareFrame()) << "rarity 5";
  // The flight starts at the end of the third reveal (3.6 s) and closes 3350 ms later.
  RunUntil([&] { return closedAt >= 0; }, 10);
  ExpectAfter(closedAt - opened, 3.6 + 3.35);
  EXPECT_FALSE(SlotShown(popup, 0)) << "the cards flew into the book";
}

TEST_F(CardGachaPopupTest, SkipAfterTheFirstShowsTheRestAtOnceAndTheFlightTakes3100Ms) {
  CardGachaPopup& popup = Open({11, 12, 13});
  Advance(0.7);
  ASSERT_EQ(popup.currentCardIndex, 1);
  const double skipped = Engine().Time();
  popup.OnClickSkip();
  EXPECT_TRUE(SlotShown(popup, 1));
  EXPECT_TRUE(SlotShown(popup, 2));
  EXPECT_EQ(popup.packResult[2]->GetData()->index, 13);
  EXPECT_FALSE(popup.card->GetGameObject().ActiveSelf());
  EXPECT_FALSE(popup.nextCardBack->ActiveSelf());
  EXPECT_FALSE(popup.skipBtn->Interactable());
  popup.OnClickSkip();
  popup.OpenNextCard();  // the animation's late call starts no second flight
  RunUntil([&] { return closedAt >= 0; }, 10);
  // The sum is 0.25 s of waiting, 0.3 for the book, 0.25 more, 0.6 for each of three cards and 0.5
  // at the end. Without a skip the first wait is 0.5 s, which gives the 3.35 s of the test above.
  ExpectAfter(closedAt - skipped, 3.1);
}

TEST_F(CardGachaPopupTest, APackOfOneAnEmptyPackAndAFailedFlight) {
  CardGachaPopup& one = Open({15});
  Advance(0.65);
  EXPECT_FALSE(one.nextCardBack->ActiveSelf());
  RunUntil([&] { return closedAt >= 0; }, 10);
  ExpectAfter(closedAt - opened, 1.2 + 0.5 + 0.3 + 0.25 + 0.6 + 0.5);
  // Gives the closed popup time to go away before the next one opens.
  Advance(1.0);

  closedAt = -1;
  Open({});
  EXPECT_GE(closedAt, 0.0) << "nothing to reveal: it closes at once";
  Advance(1.0);

  closedAt = -1;
  CardGachaPopup& failing = Open({11});
  // At 1.8 s the book is in the middle of its pop-up, which runs from 1.7 to 2.0 s, so the next
  // line takes it away from a running animation.
  Advance(1.2 + 0.5 + 0.1);  // the book pops up
  eng::DestroyImmediate(*failing.bookObj);
  RunUntil([&] { return closedAt >= 0; }, 5);
  EXPECT_TRUE(logs.HasError("AnimateCardsToBook Error: "));
  EXPECT_GE(closedAt, 0.0) << "a failed flight closes the popup";
}

// The popup torn down in the middle of its flight, as a scene reload with the layer's popups
// closed does: the book's pop-up and the cards' flight end with it, and nothing of theirs is used
// afterwards (the sanitizer build sees any use of their freed memory).
TEST_F(CardGachaPopupTest, APopupTornDownInTheMiddleOfItsFlightLeavesNothingRunning) {
  // After a skip: the book pops up from 0.25 s to 0.55 s, the first card flies from 0.8 s to 1.3 s.
  for (const double into : {0.4, 1.0}) {
    SCOPED_TRACE(into);
    CardGachaPopup& popup = Open({11, 12});
    // The reference tells whether the popup still exists. The plain one above must not be used
    // after the popup is destroyed.
    eng::Ref<CardGachaPopup> ref(popup);
    popup.OnClickSkip();
    Advance(into);
    ASSERT_TRUE(ref);
    ASSERT_TRUE(popup.bookObj && popup.bookObj->ActiveSelf()) << "the flight is under way";
    Engine().RegisterScene("Reloaded", [](eng::Scene&) {});
    Engine().LoadScene("Reloaded");
    eng::DestroyImmediate(popup.GetGameObject());
    PopupManager::Instance()->CloseAllPopup();
    // Two cards after a skip need 2.5 s, so 4 s would bring out a step that had been left running.
    Advance(4.0);
    EXPECT_FALSE(ref);
    EXPECT_LT(closedAt, 0.0) << "a torn-down popup does not close itself afterwards";
    EXPECT_FALSE(logs.HasError("AnimateCardsToBook Error: "));
  }
}

}  // namespace
