/*
 * Pins down the rules of the card album: how a seed and a rate list become cards, how saved cards
 * turn into an inventory and duplicate points, and when a finished group pays. The draw tests fix
 * the seed and compare exact cards, while the album tests read both the results and the JSON text
 * kept in the event record. Many checks also look for a log line, because a failed draw or load
 * reports itself there and returns an empty or short result.
 */
#include "game/core/UserDataSystem.h"
#include "game/minigames/Event_CollectionUtils.h"
#include "tests/game/minigames/CollectionTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using U = Event_CollectionUtils;
using T = E_ItemType;

class CollectionUtilsTest : public collection_test::CollectionTest {};

TEST_F(CollectionUtilsTest, KnownDrawsOfTheSubtractiveGenerator) {
  struct Case {
    int seed;
    T pack;
    std::vector<int> cards;
    bool fallback;
  };
  // In the first case the third draw falls back: rarity 2 has lost its one card, 13, while rarity
  // 1 still has 11, so the draw moves on to 14 of rarity 3. In the third case rarity 3 is used up
  // by 14, and 15 of rarity 4 is taken.
  const Case cases[] = {
      {777, T::CardPack_A, {13, 12, 14}, true},
      {777, T::CardPack_D, {15, 13, 14}, false},
      {2025, T::CardPack_A, {14, 11, 15}, true},
      {2025, T::CardPack_D, {15, 11, 16}, false},
  };
  for (const Case& c : cases) {
    // Without this the second case would fail: its third card is 14 with no fallback, and the
    // first case has just logged a fallback to 14.
    logs.lines.clear();
    EXPECT_EQ(Indexes(U::GetRandomCardsWithSeed(c.pack, 3, c.seed)), c.cards) << c.seed;
    EXPECT_EQ(logs.Contains("(Fallback, Index: " + std::to_string(c.cards[2]) + ")"), c.fallback) << c.seed;
  }
  // The seed comes from the player's queue, and the same seed gives the same cards.
  record->RandomSeeds = {777, 777};
  EXPECT_EQ(Indexes(U::GetRandomCards(T::CardPack_A, 3)), (std::vector<int>{13, 12, 14}));
  // Seed 777 gives 15, 13, 14 with pack D's rates, so this result shows which rate list was read.
  EXPECT_EQ(Indexes(U::GetRandomCards(T::Coin_A, 3)), (std::vector<int>{13, 12, 14})) << "other types use pack A";
  // Two seeds were queued and two draws made, so each draw must have taken one seed off the queue.
  EXPECT_TRUE(record->RandomSeeds.empty());
}

// PickRarity adds up the rates in order and stops at the first sum that reaches r. With 50 and 50,
// r = 99.9 passes 50 and stops at 100, giving rarity 2. When no sum reaches r it takes the last
// positive rate and sets the overflow flag.
TEST_F(CollectionUtilsTest, RarityFollowsTheRunningSum) {
  struct Case {
    std::vector<float> rates;
    float r;
    std::optional<int> rarity;
    bool overflowed;
  };
  // In the last row the five rates that count sum to 50, so 60 lies beyond them and rarity 5 is
  // the overflow answer. A list of zeros gives no rarity at all, and that does not count as an
  // overflow.
  const Case cases[] = {
      {{50, 50}, 99.9f, 2, false},
      {{50, 30, 15, 4, 1}, 50.f, 1, false},  // a boundary takes the lower rarity
      {{0, 30, 15, 4, 51}, 0.f, 1, false},   // 0 takes rarity 1 even at rate 0
      {{30, 30, 30, 0, 0}, 95.f, 3, true},   // sum 90: the last positive rate
      {{0, 0, 0, 0, 0}, 10.f, std::nullopt, false},
      {{10, 10, 10, 10, 10, 50}, 60.f, 5, true},  // a sixth rate is never read
  };
  for (const Case& c : cases) {
    bool overflowed = false;
    EXPECT_EQ(U::PickRarity(c.rates, c.r, &overflowed), c.rarity) << c.r;
    EXPECT_EQ(overflowed, c.overflowed) << c.r;
  }
  // Two rates of 50: a draw always finds rarity 1 or 2 (only the fallback of a used-up rarity
  // reaches further).
  SetRates({{"Event_Collection_Pack_A_Rarity_Rate", "[50,50]"}});
  // One card per draw keeps the fallback out of this loop: cards 11 and 12 have rarity 1 and 13
  // has rarity 2, so neither rarity can be used up.
  for (int seed = 1; seed <= 20; ++seed)
    for (const auto& card : U::GetRandomCardsWithSeed(T::CardPack_A, 1, seed)) EXPECT_LE(card->rarity, 2) << seed;
}

TEST_F(CollectionUtilsTest, DrawsThatEndEarly) {
  EXPECT_TRUE(U::GetRandomCardsWithSeed(T::CardPack_A, 0, 1).empty());
  EXPECT_TRUE(logs.HasWarning("[Event_CollectionUtils] Invalid count: 0"));

  // With no rates configured, the pack's own key must appear in the error and no card may be
  // drawn.
  SetRates({});
  EXPECT_TRUE(U::GetRandomCardsWithSeed(T::CardPack_B, 2, 1).empty());
  EXPECT_TRUE(logs.HasError("[Event_CollectionUtils] Invalid rarity rates for Event_Collection_Pack_B_Rarity_Rate"));

  // Only rarity 5 can be drawn, and no card has it.
  collection_test::FillCards({{11, 1, 1, 1}, {12, 1, 1, 2}});
  SetRates({{"Event_Collection_Pack_A_Rarity_Rate", "[0,0,0,0,100]"}});
  // Cards 11 and 12 are still free, yet the draw gives up: a rarity that no card in the season has
  // is not replaced by another.
  EXPECT_TRUE(U::GetRandomCardsWithSeed(T::CardPack_A, 1, 1).empty());
  EXPECT_TRUE(logs.HasWarning("[Event_CollectionUtils] No cards available for rarity 5"));
  EXPECT_TRUE(logs.HasWarning("[Event_CollectionUtils] Could not draw card 1/1"));

  // Three cards from a season of two.
  SetRates({{"Event_Collection_Pack_A_Rarity_Rate", "[50,50,0,0,0]"}});
  // The table still holds the two cards filled above. A card is not repeated within one draw, so
  // the third attempt fails and the two already drawn are returned.
  EXPECT_EQ(U::GetRandomCardsWithSeed(T::CardPack_A, 3, 7).size(), 2u);
  EXPECT_TRUE(logs.HasError("[Event_CollectionUtils] No more unique cards available to draw"));
  EXPECT_TRUE(logs.HasWarning("[Event_CollectionUtils] Could not draw card 3/3"));

  // The one card left belongs to season 2 while the current event is in season 1, so the season
  // filter leaves nothing to draw from.
  collection_test::FillCards({{11, 2, 1, 1}});
  EXPECT_TRUE(U::GetRandomCardsWithSeed(T::CardPack_A, 1, 1).empty());
  EXPECT_TRUE(logs.HasError("[Event_CollectionUtils] No cards found for season 1"));
}

TEST_F(CollectionUtilsTest, SavingCardsAppendsNewOnesAndTurnsOwnedOnesIntoPoints) {
  const auto& map = *GameData::CollectionEventData::CollectionEventDataMap;
  // The first 13 is new, and the second is a duplicate that adds its rarity, 2, to the points. The
  // inventory keeps the order of saving, so 13 stands before 11.
  U::SaveCards({map.at(13), map.at(13), map.at(11)});
  EXPECT_EQ(U::GetCardInventory(), (std::vector<int>{13, 11}));
  EXPECT_EQ(U::GetDuplicatedCardCount(), 2) << "the second 13 adds its rarity";
  EXPECT_EQ(Album().CustomData.at("CardInventory"), "{\"cardIndexes\":[13,11]}");
  EXPECT_EQ(Album().CustomData.at("DuplicatedCardCount"), "2");
  U::SaveCards({map.at(16)});
  // The pair is owned cards, then cards in the group: 16 is owned out of 14, 15 and 16.
  EXPECT_EQ(U::GetGroupProgress(2), (std::pair<int, int>{1, 3}));
  EXPECT_EQ(Indexes(U::GetGroupCards(1)), (std::vector<int>{11, 13})) << "table order";
  EXPECT_TRUE(U::HasCard(16));
  EXPECT_EQ(U::GetCardCount(), 3);
  U::SubDuplicatedCardCount(2);
  EXPECT_EQ(U::GetDuplicatedCardCount(), 0);

  // With no event record there is nowhere to save. The reads that follow must answer with empty
  // values, and progress is 0 of 0 rather than 0 of 3.
  DropRecord();
  U::SaveCards({map.at(11)});
  EXPECT_TRUE(logs.HasError("[Event_CollectionUtils] Event record not found: Event_CozyNights"));
  EXPECT_EQ(U::GetGroupProgress(1), (std::pair<int, int>{0, 0}));
  EXPECT_FALSE(U::IsGroupRewardClaimed(1));
}

TEST_F(CollectionUtilsTest, SavedTextsReadBackAndBadOnesCountAsEmpty) {
  // This reference points into the record map, so it stays usable as long as the test does not
  // drop the record.
  EventRecord& album = Album();
  U::SaveCardInventory(album, {12, 14});
  U::SaveClaimedRewards(album, {3});
  EXPECT_EQ(U::LoadCardInventory(album), (std::vector<int>{12, 14}));
  EXPECT_EQ(U::LoadClaimedRewards(album), (std::vector<int>{3}));
  EXPECT_EQ(album.CustomData.at("ClaimedRewards"), "{\"rewardIndexes\":[3]}");
  U::SaveCardInventory(album, {});
  EXPECT_EQ(album.CustomData.at("CardInventory"), "{\"cardIndexes\":[]}");

  struct Case {
    const char* text;
    std::vector<int> cards;
    bool error;
  };
  // Unknown and repeated indexes are filtered out without an error, and a missing list reads as
  // empty. A wrong type is an error that discards the whole list, so 12 is lost along with "x" in
  // the last row.
  const Case cases[] = {
      {"", {}, false},
      {"{}", {}, false},
      {"{\"cardIndexes\":[12,999,12,11]}", {12, 11}, false},  // outside the season, repeated
      {"{\"cardIndexes\":", {}, true},
      {"[1,2]", {}, true},
      {"{\"cardIndexes\":\"12\"}", {}, true},
      {"{\"cardIndexes\":[12,\"x\"]}", {}, true},
  };
  for (const Case& c : cases) {
    // The failing rows expect the same message, so a line left over from one would let the next
    // pass without logging anything.
    logs.lines.clear();
    album.CustomData["CardInventory"] = c.text;
    EXPECT_EQ(U::LoadCardInventory(album), c.cards) << c.text;
    EXPECT_EQ(logs.HasError("[Event_CollectionUtils] Failed to load card inventory: "), c.error) << c.text;
  }
  album.CustomData["ClaimedRewards"] = "nope";
  EXPECT_TRUE(U::LoadClaimedRewards(album).empty());
  EXPECT_TRUE(logs.HasError("[Event_CollectionUtils] Failed to load claimed rewards: "));
  // Text that is not a number must read as zero points and not stop the caller.
  album.CustomData["DuplicatedCardCount"] = "many";
  EXPECT_EQ(U::GetDuplicatedCardCount(), 0);
}

TEST_F(CollectionUtilsTest, CompletedGroupsPayOnceUntilTheAlbumIsCleared) {
  collection_test::FillGroupRewards({{1, 1, 1, "[1]"}, {2, 1, 2, "[2]"}, {3, 1, 2, "[3]"}, {4, 1, 7, "[4]"}});
  EXPECT_TRUE(U::CheckCollectionRewards().empty());
  U::AddAllCards();
  EXPECT_TRUE(logs.Contains("[Event_CollectionUtils] Added all 6 cards to inventory"));
  EXPECT_EQ(U::GetCardInventory(), (std::vector<int>{11, 12, 13, 14, 15, 16}));
  // The check lists the rewards that are due but does not mark them. They stay due until
  // SaveCollectionReward records them, which the empty result further down confirms.
  auto rewards = U::CheckCollectionRewards();
  ASSERT_EQ(rewards.size(), 3u) << "group 7 has no cards and never completes; both rows of group 2 pay";
  EXPECT_EQ(rewards[2]->index, 3);
  for (const auto& r : rewards) U::SaveCollectionReward(*r);
  // Saving the same reward again must do nothing, so its claim line is still logged once.
  U::SaveCollectionReward(*rewards[0]);
  EXPECT_EQ(logs.Count("[Event_CollectionUtils] Claimed reward: 1 for group 1"), 1);
  EXPECT_TRUE(U::CheckCollectionRewards().empty());
  EXPECT_TRUE(U::IsGroupRewardClaimed(2));
  EXPECT_FALSE(U::IsGroupRewardClaimed(3));
  EXPECT_TRUE(logs.HasWarning("[Event_CollectionUtils] No reward data found for group 3 in season 1"));

  // Clearing removes the claims along with the cards. If the claims stayed, the refilled album
  // below would pay nothing.
  U::ClearAllCards();
  EXPECT_EQ(U::GetCardCount(), 0);
  EXPECT_FALSE(U::IsGroupRewardClaimed(1));
  U::AddAllCards();
  EXPECT_EQ(U::CheckCollectionRewards().size(), 3u) << "a cleared album pays again";

  // With no service the season falls back to 1 but the event key is empty, so adding cards ends in
  // a warning.
  IEventService::Use(nullptr);
  EXPECT_EQ(U::GetCurrentSeason(), 1);
  U::AddAllCards();
  EXPECT_TRUE(logs.HasWarning("[Event_CollectionUtils] No active collection event"));
  EXPECT_TRUE(U::GetCurrentEventKey().empty());
  EXPECT_TRUE(logs.HasWarning("[Event_CollectionUtils] No active Event_Collection found"));
}

}  // namespace
