/*
 * Works out which cards a pack yields and books cards, duplicate points and paid rewards in the
 * saved record of the running collection event. Operations find the event's row, then its record,
 * and decode the JSON lists they need; a writer encodes the whole list back. A pack goes from
 * GetRandomCards, which takes the seed, through GetRandomCardsWithSeed to SaveCards; drawing alone
 * leaves the inventory unchanged. CheckCollectionRewards then lists the groups that are complete
 * and unpaid, and SaveCollectionReward marks one as paid. Until that mark is written, the same
 * reward is offered again.
 */
#include "game/minigames/Event_CollectionUtils.h"

#include "engine/core/Log.h"
#include "game/core/EventRecord.h"
#include "game/core/SubtractiveRandom.h"
#include "game/core/UserDataSystem.h"
#include "game/data/CollectionEventData.h"
#include "game/data/CollectionRewardData.h"
#include "game/data/ConfigHelper.h"
#include "game/data/EventData.h"
#include "game/events/EventHelper.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

using Card = Event_CollectionUtils::Card;
using Reward = Event_CollectionUtils::Reward;
using K = Event_CollectionUtils::E_CollectionDataKey;

constexpr const char* kNoRecord = "[Event_CollectionUtils] Event record not found: ";

// Falls back to a static empty list while the table pointer is null, so callers can loop without a
// check and the returned reference outlives the call. Single rows may still be null, which is why
// the loops over this list test each card.
const std::vector<Card>& AllCards() {
  static const std::vector<Card> empty;
  const auto& rows = GameData::CollectionEventData::CollectionEventDataList;
  return rows ? *rows : empty;
}

// Same fallback as AllCards. Reward rows can be null too and are tested in the loops.
const std::vector<Reward>& AllRewards() {
  static const std::vector<Reward> empty;
  const auto& rows = GameData::CollectionRewardData::CollectionRewardDataList;
  return rows ? *rows : empty;
}

// The current key without the warning of GetCurrentEventKey.
std::string QuietKey() {
  std::shared_ptr<GameData::EventData> row = EventHelper::GetCurrentEvent(E_EventType::Event_Collection, true);
  return row ? row->event_key : std::string();
}

// Null both when no collection event is current and when its key has no record, so callers need
// one check for both. It logs nothing, unlike GetCurrentEventKey and CheatRecord.
EventRecord* CurrentRecord() {
  const std::string key = QuietKey();
  return key.empty() ? nullptr : EventHelper::GetEventRecord(key);
}

// A list member of a wrapper text; empty (with the error when it does not read) otherwise.
std::vector<int> ReadList(const EventRecord& record, K key, const char* member, const char* what) {
  auto it = record.CustomData.find(Event_CollectionUtils::Key(key));
  if (it == record.CustomData.end() || it->second.empty()) return {};
  try {
    const nlohmann::json json = nlohmann::json::parse(it->second);
    if (!json.is_object()) throw std::invalid_argument("the text is not a JSON object");
    auto found = json.find(member);
    // A missing or null member counts as an empty list rather than as damaged text, so it logs no
    // error.
    if (found == json.end() || found->is_null()) return {};
    if (!found->is_array()) throw std::invalid_argument(fmt::format("\"{}\" is not an array", member));
    std::vector<int> out;
    for (const auto& item : *found) {
      // One bad entry rejects the whole list: [4,"x",7] gives an empty list, not 4 and 7. A number
      // with a fraction part, such as 4.0, is rejected as well.
      if (!item.is_number_integer()) throw std::invalid_argument(fmt::format("\"{}\" holds {}", member, item.dump()));
      out.push_back(item.get<int>());
    }
    return out;
  } catch (const std::exception& e) {
    // Parse failures land here too, because the exceptions of nlohmann::json derive from
    // std::exception. The stored text is not touched, so it stays in the record until a later save
    // replaces it.
    eng::Log::Error(fmt::format("[Event_CollectionUtils] Failed to load {}: {}", what, e.what()));
    return {};
  }
}

// Starting from an object keeps an empty list readable: no values under cardIndexes give
// {"cardIndexes":[]}, and 3 and 5 give {"cardIndexes":[3,5]}. ReadList expects exactly this shape,
// so both must change together.
std::string WriteList(const char* member, const std::vector<int>& values) {
  nlohmann::json json = nlohmann::json::object();
  json[member] = values;
  return json.dump();
}

// A record that has never stored points counts as 0.
int LoadPoints(const EventRecord& record) {
  return record.Get<int>(Event_CollectionUtils::Key(K::DuplicatedCardCount), 0);
}

// Without a current UserDataSystem the save is skipped, but the change already made to the
// EventRecord remains.
void SaveInMemory() {
  if (UserDataSystem* data = UserDataSystem::TryCurrent()) data->Save(false);
}

// Linear search, used instead of a set where the lists have to keep their order.
bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// ---- Season and keys --------------------------------------------------------------------------

int Event_CollectionUtils::GetCurrentSeason() {
  std::shared_ptr<GameData::EventData> row = EventHelper::GetCurrentEvent(E_EventType::Event_Collection, true);
  // With no current event the season falls back to 1, so table lookups still return the cards of
  // season 1 while the record lookups return nothing.
  return row ? row->order : 1;
}

std::string Event_CollectionUtils::GetCurrentEventKey() {
  const std::string key = QuietKey();
  if (key.empty()) eng::Log::Warning("[Event_CollectionUtils] No active Event_Collection found");
  return key;
}

std::string Event_CollectionUtils::Key(E_CollectionDataKey key) { return EnumToString(key); }

// ---- Tables -----------------------------------------------------------------------------------

std::vector<Card> Event_CollectionUtils::GetSeasonCards() {
  const int season = GetCurrentSeason();
  std::vector<Card> out;
  // Null rows are dropped here, so code that works on the returned list can dereference its cards
  // without a test.
  for (const Card& card : AllCards())
    if (card && card->season == season) out.push_back(card);
  return out;
}

// Filters the season's cards rather than the whole table, because a group number may occur in more
// than one season.
std::vector<Card> Event_CollectionUtils::GetAllGroupCards(int group) {
  std::vector<Card> out;
  for (const Card& card : GetSeasonCards())
    if (card->group == group) out.push_back(card);
  return out;
}

int Event_CollectionUtils::GetMaxGroup() {
  int most = 0;
  // Looks past the current season on purpose of its contract, so the result can name a group that
  // has no cards now; GetGroupProgress then gives a total of 0 for it.
  for (const Card& card : AllCards())
    if (card) most = std::max(most, card->group);
  return most;
}

Reward Event_CollectionUtils::GetGroupReward(int group) {
  const int season = GetCurrentSeason();
  for (const Reward& reward : AllRewards())
    if (reward && reward->season == season && reward->group == group) return reward;
  return nullptr;
}

// ---- Saved texts ------------------------------------------------------------------------------

std::vector<int> Event_CollectionUtils::LoadCardInventory(const EventRecord& record) {
  const std::vector<int> stored = ReadList(record, K::CardInventory, "cardIndexes", "card inventory");
  // Returns before the card table is scanned, since an empty list has nothing to filter.
  if (stored.empty()) return {};
  std::set<int> season;
  for (const Card& card : GetSeasonCards()) season.insert(card->index);
  std::vector<int> out;
  // Keeps the stored order while filtering. With season cards 2 and 7, a stored 7, 7, 99, 2
  // becomes 7, 2: the repeat and the foreign index drop out.
  for (int index : stored)
    if (season.count(index) && !Contains(out, index)) out.push_back(index);
  return out;
}

void Event_CollectionUtils::SaveCardInventory(EventRecord& record, const std::vector<int>& cardIndexes) {
  record.CustomData[Key(K::CardInventory)] = CardInventoryJson(cardIndexes);
}

// Removes repeats but, unlike LoadCardInventory, does not compare with the current season, so
// indexes of other seasons' rewards survive a load and save.
std::vector<int> Event_CollectionUtils::LoadClaimedRewards(const EventRecord& record) {
  std::vector<int> stored = ReadList(record, K::ClaimedRewards, "rewardIndexes", "claimed rewards");
  std::vector<int> out;
  for (int index : stored)
    if (!Contains(out, index)) out.push_back(index);
  return out;
}

void Event_CollectionUtils::SaveClaimedRewards(EventRecord& record, const std::vector<int>& rewardIndexes) {
  record.CustomData[Key(K::ClaimedRewards)] = ClaimedRewardsJson(rewardIndexes);
}

std::string Event_CollectionUtils::CardInventoryJson(const std::vector<int>& cardIndexes) {
  return WriteList("cardIndexes", cardIndexes);
}

std::string Event_CollectionUtils::ClaimedRewardsJson(const std::vector<int>& rewardIndexes) {
  return WriteList("rewardIndexes", rewardIndexes);
}

// ---- Pack draw --------------------------------------------------------------------------------

std::vector<float> Event_CollectionUtils::GetRarityRates(E_ItemType packType) {
  using GameData::ConfigKey;
  // Pack A is the default, so an item type that is not pack B, C or D also draws with the rates of
  // pack A.
  ConfigKey key = ConfigKey::Event_Collection_Pack_A_Rarity_Rate;
  if (packType == E_ItemType::CardPack_B) key = ConfigKey::Event_Collection_Pack_B_Rarity_Rate;
  if (packType == E_ItemType::CardPack_C) key = ConfigKey::Event_Collection_Pack_C_Rarity_Rate;
  if (packType == E_ItemType::CardPack_D) key = ConfigKey::Event_Collection_Pack_D_Rarity_Rate;
  return GameData::ConfigHelper::GetValueAsListFloat(key);
}

// Walks the running sum of the rates. With rates 60, 30, 10, a value of 60 gives rarity 1 because
// the bound is inclusive, and 75 gives rarity 2 because 60 is below it and 90 is not. The rates
// need not add up to 100.
std::optional<int> Event_CollectionUtils::PickRarity(const std::vector<float>& rates, float r, bool* overflowed) {
  if (overflowed) *overflowed = false;
  float sum = 0.f;
  // Entries past RARITY_COUNT are ignored, because the caller uses the result to index an array of
  // that many pools. A shorter list is allowed.
  const int n = std::min(static_cast<int>(rates.size()), RARITY_COUNT);
  int lastPositive = 0;
  for (int k = 1; k <= n; ++k) {
    const float rate = rates[static_cast<size_t>(k - 1)];
    sum += rate;
    if (rate > 0.f) lastPositive = k;
    if (r <= sum) return k;
  }
  if (lastPositive == 0) return std::nullopt;
  // Reached when r lies above the whole sum. Rates 50, 30, 0 and r = 90 end with a sum of 80, so
  // rarity 2 is returned; rarity 3 is passed over because its rate is 0.
  if (overflowed) *overflowed = true;
  return lastPositive;
}

std::vector<Card> Event_CollectionUtils::GetRandomCards(E_ItemType packType, int count) {
  // Checked before the seed is fetched, so an invalid request does not use one up.
  if (count < 1) {
    eng::Log::Warning("[Event_CollectionUtils] Invalid count: {0}", count);
    return {};
  }
  const int seed = UserDataSystem::Current().GetRandomSeed();
  return GetRandomCardsWithSeed(packType, count, seed);
}

// Deterministic: the same seed, pack type and tables give the same cards. Each drawn card takes
// one NextDouble and then one Next from the generator, so adding, removing or reordering these
// calls changes the result for every existing seed. For the same reason a pack of 3 equals the
// first 3 cards of a pack of 5 with the same seed.
std::vector<Card> Event_CollectionUtils::GetRandomCardsWithSeed(E_ItemType packType, int count, int seed) {
  if (count < 1) {
    eng::Log::Warning("[Event_CollectionUtils] Invalid count: {0}", count);
    return {};
  }
  const std::vector<float> rates = GetRarityRates(packType);
  if (rates.empty()) {
    const char* name = packType == E_ItemType::CardPack_B   ? "Event_Collection_Pack_B_Rarity_Rate"
                       : packType == E_ItemType::CardPack_C ? "Event_Collection_Pack_C_Rarity_Rate"
                       : packType == E_ItemType::CardPack_D ? "Event_Collection_Pack_D_Rarity_Rate"
                                                            : "Event_Collection_Pack_A_Rarity_Rate";
    eng::Log::Error("[Event_CollectionUtils] Invalid rarity rates for {0}", name);
    return {};
  }
  const std::vector<Card> season = GetSeasonCards();
  if (season.empty()) {
    eng::Log::Error("[Event_CollectionUtils] No cards found for season {0}", GetCurrentSeason());
    return {};
  }
  // Slot 0 holds rarity 1. Cards with a rarity outside 1 to RARITY_COUNT enter no pool and can
  // come up only through the fallback over the whole season.
  std::vector<Card> pools[RARITY_COUNT];
  for (const Card& card : season)
    if (card->rarity >= 1 && card->rarity <= RARITY_COUNT) pools[card->rarity - 1].push_back(card);

  SubtractiveRandom random(seed);
  // Indexes already in this pack. Cards the player owns are not excluded; SaveCards turns those
  // into points.
  std::set<int> drawn;
  std::vector<Card> result;
  // Needs a non-empty list, which both callers check first. It returns the card by value, so the
  // result does not depend on the candidate list.
  auto take = [&](const std::vector<Card>& candidates) {
    const Card& card = candidates[static_cast<size_t>(random.Next(static_cast<int>(candidates.size())))];
    drawn.insert(card->index);
    result.push_back(card);
    return card;
  };
  // Each pass either adds one card or breaks, so the loop runs at most count times and the pack
  // may come out short.
  while (static_cast<int>(result.size()) < count) {
    const float r = static_cast<float>(random.NextDouble() * 100.0);
    bool overflowed = false;
    std::optional<int> rarity = PickRarity(rates, r, &overflowed);
    bool failed = !rarity;
    if (rarity && overflowed)
      eng::Log::Warning("[Event_CollectionUtils] Drawn value {0} lies above the rarity rates' sum, taking rarity {1}",
                        r, *rarity);
    if (!failed) {
      const int k = *rarity;
      const std::vector<Card>& pool = pools[k - 1];
      // A rarity without a single card this season ends the pack, whereas a rarity whose cards are
      // merely used up goes on to the fallback below.
      if (pool.empty()) {
        eng::Log::Warning("[Event_CollectionUtils] No cards available for rarity {0}", k);
        failed = true;
      } else {
        std::vector<Card> candidates;
        for (const Card& card : pool)
          if (!drawn.count(card->index)) candidates.push_back(card);
        // With cards 4 and 9 in the pool and 4 already drawn, only 9 is a candidate, and Next(1)
        // still runs so the generator advances as usual.
        if (!candidates.empty()) {
          const Card& card = take(candidates);
          eng::Log::Info("[Event_CollectionUtils] Drew card {0}/{1}: (Rarity: {2}, Index: {3})", result.size(), count,
                         k, card->index);
        } else {
          eng::Log::Warning("[Event_CollectionUtils] No unique cards available for rarity {0}, retrying with all cards",
                            k);
          // The list is empty at this point, so it can be refilled with the undrawn cards of all
          // rarities. The fallback card may therefore be of another rarity than the one rolled.
          for (const Card& card : season)
            if (!drawn.count(card->index)) candidates.push_back(card);
          if (candidates.empty()) {
            eng::Log::Error("[Event_CollectionUtils] No more unique cards available to draw");
            failed = true;
          } else {
            const Card& card = take(candidates);
            eng::Log::Info("[Event_CollectionUtils] Drew card {0}/{1}: (Fallback, Index: {2})", result.size(), count,
                           card->index);
          }
        }
      }
    }
    if (failed) {
      // The result holds only finished draws, hence the + 1: failing after two cards of five logs
      // 3/5.
      eng::Log::Warning("[Event_CollectionUtils] Could not draw card {0}/{1}", result.size() + 1, count);
      break;
    }
  }
  return result;
}

void Event_CollectionUtils::SaveCards(const std::vector<Card>& cardList) {
  if (cardList.empty()) return;
  // Uses the warning variant of the key lookup, because cards given while no event runs are not
  // stored.
  const std::string key = GetCurrentEventKey();
  if (key.empty()) return;
  EventRecord* record = EventHelper::GetEventRecord(key);
  if (!record) {
    eng::Log::Error(kNoRecord + key);
    return;
  }
  std::vector<int> inventory = LoadCardInventory(*record);
  int points = LoadPoints(*record);
  for (const Card& card : cardList) {
    if (!card) continue;
    // The list grows during the loop, so a card that appears twice in cardList counts as new once
    // and as a duplicate after that. Owning card 3 with 2 points and receiving card 3 of rarity 4
    // and a new card 5 gives the inventory 3, 5 and 6 points.
    if (Contains(inventory, card->index)) {
      points += card->rarity;
      eng::Log::Info("[Event_CollectionUtils] Duplicate card: (Index: {0})", card->index);
    } else {
      inventory.push_back(card->index);
      eng::Log::Info("[Event_CollectionUtils] New card: (Index: {0})", card->index);
    }
  }
  // Inventory and points are both set before the single save, so that save covers the whole pack.
  SaveCardInventory(*record, inventory);
  record->Set(Key(K::DuplicatedCardCount), points);
  SaveInMemory();
}

// ---- Group rewards ----------------------------------------------------------------------------

std::vector<Reward> Event_CollectionUtils::CheckCollectionRewards() {
  EventRecord* record = CurrentRecord();
  if (!record) return {};
  const std::vector<int> inventory = LoadCardInventory(*record);
  const std::vector<int> claimed = LoadClaimedRewards(*record);
  const int season = GetCurrentSeason();
  std::vector<Reward> out;
  for (const Reward& reward : AllRewards()) {
    if (!reward || reward->season != season || Contains(claimed, reward->index)) continue;
    const std::vector<Card> cards = GetAllGroupCards(reward->group);
    // Required because std::all_of is true for an empty range; without this line a reward whose
    // group has no cards would count as complete.
    if (cards.empty()) continue;
    const bool complete =
        std::all_of(cards.begin(), cards.end(), [&](const Card& c) { return Contains(inventory, c->index); });
    if (!complete) continue;
    out.push_back(reward);
    eng::Log::Info("[Event_CollectionUtils] Collection completed for group {0}, reward available: {1}", reward->group,
                   reward->index);
  }
  return out;
}

// Marks the reward as paid without checking that its group is complete, so pass a reward that
// CheckCollectionRewards returned. A second call with the same reward changes nothing.
void Event_CollectionUtils::SaveCollectionReward(const GameData::CollectionRewardData& rewardData) {
  EventRecord* record = CurrentRecord();
  if (!record) return;
  std::vector<int> claimed = LoadClaimedRewards(*record);
  if (Contains(claimed, rewardData.index)) return;
  claimed.push_back(rewardData.index);
  SaveClaimedRewards(*record, claimed);
  eng::Log::Info("[Event_CollectionUtils] Claimed reward: {0} for group {1}", rewardData.index, rewardData.group);
}

bool Event_CollectionUtils::IsGroupRewardClaimed(int group) {
  EventRecord* record = CurrentRecord();
  if (!record) return false;
  // Looks at the first reward row of the group in the current season; further rows for the same
  // group do not affect the answer.
  Reward reward = GetGroupReward(group);
  if (!reward) {
    eng::Log::Warning("[Event_CollectionUtils] No reward data found for group {0} in season {1}", group,
                      GetCurrentSeason());
    return false;
  }
  return Contains(LoadClaimedRewards(*record), reward->index);
}

// ---- Queries ----------------------------------------------------------------------------------

bool Event_CollectionUtils::HasCard(int cardIndex) { return Contains(GetCardInventory(), cardIndex); }

// Counts distinct cards of the current season, since loading has already removed repeats and
// foreign indexes.
int Event_CollectionUtils::GetCardCount() { return static_cast<int>(GetCardInventory().size()); }

std::vector<int> Event_CollectionUtils::GetCardInventory() {
  EventRecord* record = CurrentRecord();
  return record ? LoadCardInventory(*record) : std::vector<int>{};
}

int Event_CollectionUtils::GetDuplicatedCardCount() {
  EventRecord* record = CurrentRecord();
  return record ? LoadPoints(*record) : 0;
}

// Returns owned first, then total. A group of cards 1, 2 and 3 with 2 and 9 in the inventory gives
// 1 and 3. Without a record both are 0, even if the group has cards.
std::pair<int, int> Event_CollectionUtils::GetGroupProgress(int group) {
  EventRecord* record = CurrentRecord();
  if (!record) return {0, 0};
  const std::vector<int> inventory = LoadCardInventory(*record);
  const std::vector<Card> cards = GetAllGroupCards(group);
  const int owned = static_cast<int>(
      std::count_if(cards.begin(), cards.end(), [&](const Card& c) { return Contains(inventory, c->index); }));
  return {owned, static_cast<int>(cards.size())};
}

// The result follows the card table's order, not the order in which the cards were obtained.
std::vector<Card> Event_CollectionUtils::GetGroupCards(int group) {
  EventRecord* record = CurrentRecord();
  if (!record) return {};
  const std::vector<int> inventory = LoadCardInventory(*record);
  std::vector<Card> out;
  for (const Card& card : GetAllGroupCards(group))
    if (Contains(inventory, card->index)) out.push_back(card);
  return out;
}

// ---- Points and cheats ------------------------------------------------------------------------

void Event_CollectionUtils::SubDuplicatedCardCount(int count) {
  const std::string key = GetCurrentEventKey();
  if (key.empty()) return;
  EventRecord* record = EventHelper::GetEventRecord(key);
  if (!record) {
    eng::Log::Error(kNoRecord + key);
    return;
  }
  record->Set(Key(K::DuplicatedCardCount), LoadPoints(*record) - count);
  SaveInMemory();
}

namespace {

// The record the cheat operations change; none (logged) without key or record.
EventRecord* CheatRecord() {
  const std::string key = QuietKey();
  if (key.empty()) {
    eng::Log::Warning("[Event_CollectionUtils] No active collection event");
    return nullptr;
  }
  EventRecord* record = EventHelper::GetEventRecord(key);
  if (!record) eng::Log::Error(kNoRecord + key);
  return record;
}

}  // namespace

void Event_CollectionUtils::AddAllCards() {
  EventRecord* record = CheatRecord();
  if (!record) return;
  const std::vector<Card> cards = GetSeasonCards();
  if (cards.empty()) {
    eng::Log::Warning("[Event_CollectionUtils] No cards found for season {0}", GetCurrentSeason());
    return;
  }
  std::vector<int> indexes;
  // The inventory is rebuilt from the table, so the earlier obtained order is replaced by table
  // order. Points and claimed rewards stay as they were.
  for (const Card& card : cards)
    if (!Contains(indexes, card->index)) indexes.push_back(card->index);
  SaveCardInventory(*record, indexes);
  eng::Log::Info("[Event_CollectionUtils] Added all {0} cards to inventory", indexes.size());
  SaveInMemory();
}

void Event_CollectionUtils::ClearAllCards() {
  EventRecord* record = CheatRecord();
  if (!record) return;
  // Cards, points and claims are reset together; if the claims were kept, groups completed again
  // would not offer their rewards.
  SaveCardInventory(*record, {});
  record->Set(Key(K::DuplicatedCardCount), 0);
  SaveClaimedRewards(*record, {});
  eng::Log::Info("[Event_CollectionUtils] Cleared all cards and rewards");
  SaveInMemory();
}
