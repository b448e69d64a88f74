#pragma once
// The card collection's rules over the record of the current collection event (the slot
// Event_Collection): the season (the `order` of the slot's current row, 1 without one), the
// seeded pack draw, saving drawn cards, duplicate points, group completion and paid group
// rewards, the album's queries and the cheat menu's fill and clear. Nothing is kept between
// calls: every call reads the record anew.
//
// The record's custom data: "CardInventory" ({"cardIndexes":[...]}, first-obtained order),
// "DuplicatedCardCount" (an int) and "ClaimedRewards" ({"rewardIndexes":[...]}, paid order).
// Reading a text: absent or empty gives an empty list; an unreadable text gives an empty list
// and an error log; card indexes that are not cards of the current season are ignored and a
// repeated index counts once (the next write drops them). Writing replaces the whole text.
//
// The draw: one seed from the player's seed queue drives a SubtractiveRandom. For each card,
// r = NextDouble() x 100 in single precision picks the first rarity k whose running rate sum
// reaches r; a value above the whole sum takes the last rarity with a positive rate (with a
// warning); then a card of that rarity not yet in this pack (or, when that rarity's cards are
// all in the pack already, any season card not yet in it) at Next(candidates). A draw that finds
// nothing ends the pack with the cards drawn so far.
//
// Writers save the record in memory (UserDataSystem::Save(false)); SaveCollectionReward leaves
// saving to its caller. Main thread only.
#include "game/core/E_ItemType.h"
#include "game/core/EnumTable.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace GameData {
class CollectionEventData;
class CollectionRewardData;
}  // namespace GameData
class EventRecord;

class Event_CollectionUtils {
 public:
  enum class E_CollectionDataKey { CardInventory = 0, DuplicatedCardCount = 1, ClaimedRewards = 2 };
  using Card = std::shared_ptr<GameData::CollectionEventData>;
  using Reward = std::shared_ptr<GameData::CollectionRewardData>;
  static constexpr int RARITY_COUNT = 5;

  // ---- Season and keys
  static int GetCurrentSeason();
  // The current row's event key; empty (with a warning) without one.
  static std::string GetCurrentEventKey();
  static std::string Key(E_CollectionDataKey key);

  // ---- Pack draw and saving
  static std::vector<Card> GetRandomCards(E_ItemType packType, int count);
  // Draws with the given seed (GetRandomCards takes it from the seed queue).
  static std::vector<Card> GetRandomCardsWithSeed(E_ItemType packType, int count, int seed);
  static void SaveCards(const std::vector<Card>& cardList);
  static std::vector<int> LoadCardInventory(const EventRecord& record);
  static void SaveCardInventory(EventRecord& record, const std::vector<int>& cardIndexes);
  static std::vector<int> LoadClaimedRewards(const EventRecord& record);
  static void SaveClaimedRewards(EventRecord& record, const std::vector<int>& rewardIndexes);

  // ---- Group rewards
  static std::vector<Reward> CheckCollectionRewards();
  static void SaveCollectionReward(const GameData::CollectionRewardData& rewardData);
  static bool IsGroupRewardClaimed(int group);
  // The first reward row of the current season for the group, or none.
  static Reward GetGroupReward(int group);

  // ---- Queries
  static bool HasCard(int cardIndex);
  static int GetCardCount();
  static std::vector<int> GetCardInventory();
  static int GetDuplicatedCardCount();
  static std::pair<int, int> GetGroupProgress(int group);
  static std::vector<Card> GetGroupCards(int group);
  static std::vector<Card> GetAllGroupCards(int group);
  // The current season's cards in table order.
  static std::vector<Card> GetSeasonCards();
  // The largest group over every card row of every season (0 without rows).
  static int GetMaxGroup();

  // ---- Points
  static void SubDuplicatedCardCount(int count);

  // ---- Cheat menu
  static void AddAllCards();
  static void ClearAllCards();

  // The rarity rates of a pack type (a list of percentages for rarity 1, 2, ...).
  static std::vector<float> GetRarityRates(E_ItemType packType);
  // The rarity that r falls on under the rates, by the running sum; none when no rate is positive.
  // `overflowed` tells that r lay above the whole sum.
  static std::optional<int> PickRarity(const std::vector<float>& rates, float r, bool* overflowed = nullptr);
  // The compact JSON texts of the two wrappers.
  static std::string CardInventoryJson(const std::vector<int>& cardIndexes);
  static std::string ClaimedRewardsJson(const std::vector<int>& rewardIndexes);
};

template <>
struct EnumTable<Event_CollectionUtils::E_CollectionDataKey> {
  using K = Event_CollectionUtils::E_CollectionDataKey;
  static constexpr std::string_view kTypeName = "E_CollectionDataKey";
  static constexpr std::array<EnumEntry<K>, 3> kEntries{{
      {K::CardInventory, "CardInventory"},
      {K::DuplicatedCardCount, "DuplicatedCardCount"},
      {K::ClaimedRewards, "ClaimedRewards"},
  }};
};
