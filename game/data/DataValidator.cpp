/*
 * Checks the sheets of a data file and collects the problems as Issues instead of stopping at the
 * first one. Validate builds a Checker for the call; its Run parses the tables into the checker's
 * own results, then runs the checks on values and on references between tables. A table that fails
 * to parse leaves one issue and stays out of loaded_, so checks that need it are skipped and do
 * not report its rows as missing. Columns and data rows are counted from 1, and 0 means the issue
 * belongs to no single column or row.
 */
#include "game/data/DataValidator.h"

#include "game/core/E_BoostType.h"
#include "game/core/E_ItemType.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DataTableError.h"
#include "game/data/NumberText.h"
#include "game/data/TableLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace GameData {
namespace {

// How the game reads a configuration key.
enum class Read {
  Real,
  // A chance from 0 to 1, both ends allowed.
  Rate,
  // A whole number; the exchange costs and egg counts must also be at least 1.
  Whole,
  Flag,
  RealList,
  // Exactly five percentages that add up to 100, the k-th for rarity k.
  Rarity,
  WholeList,
  RewardIdx,
  RewardList,
  // A number that is not itself looked up as a reward; the rows counted up from it are.
  RankRewardBase,
  EventKey,
  // Like EventKey, but the text must also be the name of an E_ItemType member.
  ItemEventKey,
  Colour
};

// Gives the rule by which CheckConfigValue judges a key's value. A key left out of this map has
// its name and uniqueness checked, but not its value, so a new key needs an entry here.
const std::map<ConfigKey, Read>& ConfigReads() {
  using K = ConfigKey;
  static const std::map<ConfigKey, Read> reads{
      {K::Balance_Base_Attack, Read::Real},
      {K::Balance_Base_Coin_Per_Hit, Read::Whole},  // read as a number and as a whole number
      {K::Balance_Coin_Rate, Read::Real},
      {K::Balance_Stage_HP_Multiplier, Read::Real},
      {K::Balance_Floor_HP_Growth_Rate, Read::Real},
      {K::Balance_Card_Count, Read::Whole},
      {K::Balance_Card_Max_Level, Read::Whole},
      {K::Balance_Base_Attack_Growth_Flat, Read::Real},
      {K::Balance_Base_Attack_Growth_Per_Stage, Read::Real},
      {K::Balance_Card_Attack_Multiplier, Read::Real},
      {K::Balance_Unlimited_Attack_Multiplier, Read::Real},
      {K::Balance_Card_Cost_Flat, Read::Real},
      {K::Balance_Card_Cost_Per_Attack, Read::Real},
      {K::Balance_Card_Cost_Growth_Rate, Read::Real},
      {K::Balance_Starter_Discount_Enabled, Read::Flag},
      {K::Balance_Starter_Discount_Multiplier, Read::Real},
      {K::Balance_Card_Multipliers_Enabled, Read::Flag},
      {K::Balance_Card_Multipliers, Read::RealList},
      {K::Balance_Unlimited_Cost_Flat, Read::Real},
      {K::Balance_Unlimited_Cost_Per_Attack, Read::Real},
      {K::Balance_Unlimited_Cost_Growth_Rate, Read::Real},
      {K::Balance_Unlimited_Penalty_Enabled, Read::Flag},
      {K::Balance_Unlimited_Penalty_Sigma, Read::Real},
      {K::Balance_Stage_Start_Floor_Count, Read::Whole},
      {K::Balance_Stage_Floor_Increment, Read::Whole},
      {K::Balance_Stage_Max_Floor_Count, Read::Whole},
      {K::Default_Dice_Recharge_Count, Read::Whole},
      {K::Default_Shield_Max_Count, Read::Whole},
      {K::Default_Event_Item_Drop_Rate, Read::Rate},
      {K::Default_Shield_Drop_Rate, Read::Rate},
      {K::Default_Stage_Clear_Rewards, Read::RewardList},
      {K::Event_MiniGame_Reward_Growth_Rate, Read::Real},
      {K::Event_Harvest_Reward_Growth_Rate, Read::Real},
      {K::Event_Rank_Reward_Growth_Rate, Read::Real},
      {K::Event_Collection_Pack_A_Rarity_Rate, Read::Rarity},
      {K::Event_Collection_Pack_B_Rarity_Rate, Read::Rarity},
      {K::Event_Collection_Pack_C_Rarity_Rate, Read::Rarity},
      {K::Event_Collection_Pack_D_Rarity_Rate, Read::Rarity},
      {K::Event_Collection_Pack_A_MaxCount, Read::Whole},
      {K::Event_Collection_Pack_B_MaxCount, Read::Whole},
      {K::Event_Collection_Pack_C_MaxCount, Read::Whole},
      {K::Event_Collection_Pack_D_MaxCount, Read::Whole},
      {K::Event_Collection_Change_Cost_1, Read::Whole},
      {K::Event_Collection_Change_Cost_2, Read::Whole},
      {K::Event_Collection_Change_Cost_3, Read::Whole},
      {K::Event_Collection_Change_Reward_1, Read::RewardList},
      {K::Event_Collection_Change_Reward_2, Read::RewardList},
      {K::Event_Collection_Change_Reward_3, Read::RewardList},
      {K::Boost_GoldRush_Rewards, Read::RewardIdx},
      {K::Event_EggDrop, Read::ItemEventKey},
      {K::Event_EggDrop_Rewards_Red, Read::RewardList},
      {K::Event_EggDrop_Rewards_Blue, Read::RewardList},
      {K::Event_EggDrop_Rewards_Purple, Read::RewardList},
      {K::Event_EggDrop_Rewards_Rainbow, Read::RewardList},
      {K::Event_EggDrop_Need_Egg_Count, Read::Whole},
      {K::Event_EggDrop_Need_Rainbow_Egg_Count, Read::Whole},
      {K::Event_TreasureHunter, Read::ItemEventKey},
      {K::Event_TreasureHunter_Rewards, Read::RewardList},
      {K::Event_TurkeyMayhem, Read::ItemEventKey},
      {K::Event_ShineMine, Read::ItemEventKey},
      {K::Event_PrestigeClub, Read::EventKey},
      {K::Event_PrestigeClub_Enter_Lv, Read::Whole},
      {K::Event_PrestigeClub_Enter_Tier_Cost, Read::WholeList},
      {K::Event_PrestigeClub_RankRewards_1, Read::RankRewardBase},
      {K::Event_PrestigeClub_RankRewards_2, Read::RankRewardBase},
      {K::Event_PrestigeClub_RankRewards_3, Read::RankRewardBase},
      {K::Event_PrestigeClub_RankRewards_4, Read::RankRewardBase},
      {K::Event_CozyNights, Read::EventKey},
      {K::Txt_Black, Read::Colour},
      {K::Txt_Red, Read::Colour},
      {K::Txt_White, Read::Colour},
      {K::Txt_Green, Read::Colour},
      {K::Txt_Brown, Read::Colour},
      {K::Txt_Yellow, Read::Colour},
  };
  return reads;
}

// Rank rewards use the rows base + 1 .. base + 19.
constexpr int kRankRewardBands = 19;
// Three rounds and the bonus, one reward each.
constexpr int kTreasureHunterRewards = 4;
// Rarities run from 1 to this number, which is also the length of a rarity rate list.
constexpr int kRarityCount = 5;

// Good for a single Run, which moves the collected issues out. It keeps a reference to the sheets,
// so they must outlive it.
class Checker {
 public:
  explicit Checker(const nlohmann::ordered_json& sheets) : sheets_(sheets) {}

  std::vector<DataValidator::Issue> Run() {
    // Every table is parsed before the first check, because the checks look up rows in other
    // tables. The tag serves only to carry the table's type.
    TableLoader::ForEachTable([&](auto tag) { Load<decltype(tag)>(); });
    CheckUnits();
    CheckRewards();
    CheckPrices();
    CheckStore();
    CheckStars();
    CheckEvents();
    CheckTrack<HarvestEventData>(E_EventType::Event_Harvest);
    CheckTrack<RankEventData>(E_EventType::Event_Rank);
    CheckCollection();
    CheckSlot();
    CheckConfig();
    CheckDefines();
    // A member is not moved implicitly on return, so without std::move the vector would be copied.
    return std::move(issues_);
  }

 private:
  // Fills the checker's own copy of the table (the game's tables are not touched).
  template <class T>
  void Load() {
    try {
      // The slot is found by type, which works because each table class has a LoadResult type of
      // its own. When Parse throws, the assignment never happens and the slot keeps its null list
      // and map.
      std::get<typename T::LoadResult>(results_) = T::Parse(sheets_);
      // A sheet without columns does not throw, so it counts as loaded with no rows, and
      // references into it are reported as missing.
      loaded_.insert(std::string(T::kSheetName));
    } catch (const DataTableError& e) {
      // Parse stops at a sheet's first problem, so further ones appear only once this one is
      // corrected.
      issues_.push_back({e.Table(), e.Column(), e.Header(), e.Row(), e.Problem()});
    }
  }
  // The checker's rows of a table; empty when it did not load or its sheet has no columns.
  template <class T>
  const typename T::List& Rows() const {
    // Static, so the returned reference stays valid after the call.
    static const typename T::List kNone;
    // The list keeps the sheet's row order, which lets the checks count r along with it and use it
    // as the row number.
    const auto& list = std::get<typename T::LoadResult>(results_).list;
    return list ? *list : kNone;
  }
  // The same slot read by index; a table without a map gives an empty one, so lookups need no null
  // test.
  template <class T>
  const typename T::Map& Map() const {
    static const typename T::Map kNone;
    const auto& map = std::get<typename T::LoadResult>(results_).map;
    return map ? *map : kNone;
  }
  // Tells a table that failed to parse from one that is merely empty, which Rows and Map cannot
  // do.
  bool Loaded(std::string_view table) const { return loaded_.count(std::string(table)) != 0; }

  // Finds a header by its position, counted from 1. This relies on ordered_json keeping the
  // columns in file order; a missing sheet or a position past the last column gives an empty text.
  std::string Header(std::string_view table, int column) const {
    auto sheet = sheets_.find(std::string(table));
    if (sheet == sheets_.end() || !sheet->is_object()) return {};
    int c = 1;
    for (auto it = sheet->begin(); it != sheet->end(); ++it, ++c)
      if (c == column) return it.key();
    return {};
  }

  // The checks pass column positions as literal numbers, so when a field moves to another position
  // in its table, the numbers used for it must move too.
  void Report(std::string_view table, int column, int row, std::string message) {
    issues_.push_back(
        {std::string(table), column, column ? Header(table, column) : std::string(), row, std::move(message)});
  }

  // Also false when RewardData did not load, so callers test Loaded first.
  bool HasReward(int index) const { return Map<RewardData>().Contains(index); }

  // Stays silent when RewardData failed to parse; otherwise every reference to it would be
  // reported as broken.
  void CheckRewardIdx(std::string_view table, int column, int row, int index, std::string_view what) {
    if (Loaded("RewardData") && !HasReward(index))
      Report(table, column, row, fmt::format("{} {} has no RewardData row", what, index));
  }

  // Each unknown index gives its own issue, so a list with two of them is reported twice for the
  // same row.
  void CheckRewardList(std::string_view table, int column, int row, const std::vector<int>& list, bool mayBeEmpty) {
    if (list.empty() && !mayBeEmpty) Report(table, column, row, "the reward list is empty");
    for (int index : list) CheckRewardIdx(table, column, row, index, "reward");
  }

  void CheckUnits() {
    if (!Loaded("UnitData")) return;
    // These two rows are required by index. A missing row has no position, so the issue names the
    // table alone.
    for (int index : {1, 2})
      if (!Map<UnitData>().Contains(index))
        Report("UnitData", 0, 0,
               fmt::format("the table has no row {} ({})", index, index == 1 ? "the drill" : "the ground blocks"));
  }

  void CheckRewards() {
    if (!Loaded("RewardData")) return;
    int r = 0;
    for (const auto& row : Rows<RewardData>()) {
      ++r;
      const E_ItemType t = row->type;
      // A marker is an ordinary value of the enum, so it has to be singled out by value.
      if (t == E_ItemType::CardPack_Start || t == E_ItemType::CardPack_End || t == E_ItemType::Event_Item_Start ||
          t == E_ItemType::Event_Item_End)
        Report("RewardData", 2, r, fmt::format("{} is a range marker, not an item", EnumName(t)));
      if (row->amount < 0) Report("RewardData", 3, r, fmt::format("the amount {} is negative", row->amount));
      if (t == E_ItemType::Booster) {
        // The kind must parse and also be a defined member, so a text that parses to a value
        // outside the enum is reported as well.
        if (row->custom_data.empty())
          Report("RewardData", 4, r, "a Booster reward needs the booster kind (an E_BoostType member) in custom_data");
        else if (!EnumTryParse<E_BoostType>(row->custom_data) ||
                 !EnumIsDefined(*EnumTryParse<E_BoostType>(row->custom_data)))
          Report("RewardData", 4, r, fmt::format("\"{}\" is not a member of E_BoostType", row->custom_data));
        // A Booster's amount is its duration in minutes, so 0 is refused here although other
        // rewards may have it. An amount of -5 gives two issues, this one and the negative amount.
        if (row->amount <= 0) Report("RewardData", 3, r, "a Booster reward needs a duration of at least 1 minute");
      }
    }
    // Runs after the loop because it concerns the table as a whole, even when the table has no
    // rows.
    if (!HasReward(DataValidator::kUpdateRewardIdx))
      Report("RewardData", 0, 0,
             fmt::format("the table has no row {} (the update reward)", DataValidator::kUpdateRewardIdx));
  }

  void CheckPrices() {
    if (!Loaded("PriceData")) return;
    int r = 0;
    for (const auto& row : Rows<PriceData>()) {
      ++r;
      // None is acceptable for the other price types; an Item price would have nothing to be paid
      // with.
      if (row->price_type == E_PriceType::Item && row->item_type == E_ItemType::None)
        Report("PriceData", 3, r, "an Item price needs the currency in item_type");
      if (row->price < 0) Report("PriceData", 4, r, fmt::format("the price {} is negative", row->price));
    }
  }

  void CheckStore() {
    if (!Loaded("StoreData")) return;
    // One map per platform, 0 for aos_sku and 1 for ios_sku, so the same product id in both
    // columns is no duplicate.
    std::map<std::string, int> skus[2];
    int r = 0;
    for (const auto& row : Rows<StoreData>()) {
      ++r;
      CheckRewardList("StoreData", 4, r, row->reward_list, false);
      if (row->purchase_limit < 0) Report("StoreData", 8, r, "the purchase limit is negative");
      if (Loaded("PriceData")) {
        // price_idx must always name a row, whereas 0 in price_idx_crystal means there is no such
        // price.
        if (!Map<PriceData>().Contains(row->price_idx))
          Report("StoreData", 11, r, fmt::format("price {} has no PriceData row", row->price_idx));
        if (row->price_idx_crystal != 0 && !Map<PriceData>().Contains(row->price_idx_crystal))
          Report("StoreData", 10, r, fmt::format("price {} has no PriceData row", row->price_idx_crystal));
      }
      const std::string* ids[2] = {&row->aos_sku, &row->ios_sku};
      for (int p = 0; p < 2; ++p) {
        // Rows without a product id are allowed in any number and never clash.
        if (ids[p]->empty()) continue;
        // emplace keeps the first row of an id, so a third use is also reported against the first.
        // The two id columns are neighbours, hence 12 + p.
        auto [it, inserted] = skus[p].emplace(*ids[p], r);
        if (!inserted)
          Report("StoreData", 12 + p, r,
                 fmt::format("product id \"{}\" is also the product id of row {}", *ids[p], it->second));
      }
    }
  }

  void CheckStars() {
    if (!Loaded("StarRewardData")) return;
    int r = 0;
    for (const auto& row : Rows<StarRewardData>()) {
      ++r;
      // Zero means no reward, so only positive values are looked up and negative ones are reported
      // separately.
      if (row->reward_idx > 0) CheckRewardIdx("StarRewardData", 5, r, row->reward_idx, "reward");
      if (row->reward_idx < 0) Report("StarRewardData", 5, r, "reward_idx is negative (0 means no reward)");
      if (!row->custom_data.empty()) {
        // The split is at the first "#". "Shop#Move" gives the action "Move" and passes; "#Move"
        // fails for its empty target, "Shop" for its missing action, and "A#B#Move" because its
        // action is "B#Move".
        const auto hash = row->custom_data.find('#');
        const std::string action = hash == std::string::npos ? std::string() : row->custom_data.substr(hash + 1);
        if (hash == 0 || (action != "Move" && action != "MoveAndShow"))
          Report("StarRewardData", 6, r,
                 fmt::format("\"{}\" is not a new-content target \"TargetName#Move\" or \"TargetName#MoveAndShow\"",
                             row->custom_data));
      }
    }
  }

  // Returns the first row with the key. Null can mean an unknown key or an unloaded EventData, so
  // callers test Loaded first. The row belongs to results_ and lives as long as the checker.
  const EventData* FindEvent(const std::string& key) const {
    if (!Loaded("EventData")) return nullptr;
    for (const auto& row : Rows<EventData>())
      if (row->event_key == key) return row.get();
    return nullptr;
  }

  // Comparing the member's name with the text demands the exact spelling, so another text that
  // parses to the same value does not pass.
  static bool IsItem(const std::string& name) {
    auto value = EnumTryParse<E_ItemType>(name);
    return value && EnumName(*value) == name;
  }

  void CheckEvents() {
    if (!Loaded("EventData")) return;
    std::map<std::string, int> keys;
    int r = 0;
    for (const auto& row : Rows<EventData>()) {
      ++r;
      if (row->event_key.empty()) {
        Report("EventData", 2, r, "the event has no key");
        // The remaining checks build on the key, and skipping keeps a second empty key from being
        // reported as a duplicate too.
        continue;
      }
      // The unsigned char parameter keeps bytes above 127 in the range that std::isalnum is
      // defined for.
      if (!std::all_of(row->event_key.begin(), row->event_key.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_'; }))
        Report("EventData", 2, r,
               fmt::format("event key \"{}\" has a character other than A-Z, a-z, 0-9 and _ (it builds asset keys)",
                           row->event_key));
      auto [it, inserted] = keys.emplace(row->event_key, r);
      if (!inserted)
        Report("EventData", 2, r,
               fmt::format("event key \"{}\" is also the key of row {}; only the first row counts", row->event_key,
                           it->second));
      // A disabled event may have any period, since it is not meant to start.
      if (row->enable && row->event_period < 1)
        Report("EventData", 5, r,
               fmt::format("event_period {} is below 1 day: the event can never start", row->event_period));
      if (row->grace_period < 0)
        Report("EventData", 6, r, fmt::format("grace_period {} is negative", row->grace_period));
      // Each event type ties its key or order to other data; types not listed here need nothing
      // more.
      switch (row->event_type) {
        case E_EventType::Event_MiniGame:
        case E_EventType::Event_Harvest:
          if (!IsItem(row->event_key))
            Report("EventData", 2, r,
                   fmt::format("event key \"{}\" of a {} event is not an E_ItemType member (the event's item)",
                               row->event_key, EnumName(row->event_type)));
          break;
        case E_EventType::Event_Rank:
          // A missing _1 or _Medal gives one issue for the whole set. When both exist, each
          // missing member from _2 to _5 is named by itself, so a key lacking only _4 gets one
          // issue about _4.
          if (!IsItem(row->event_key + "_1") || !IsItem(row->event_key + "_Medal"))
            Report("EventData", 2, r,
                   fmt::format("rank event key \"{0}\" needs the E_ItemType members {0}_1 to {0}_5 and {0}_Medal",
                               row->event_key));
          else
            for (int i = 2; i <= 5; ++i)
              if (!IsItem(fmt::format("{}_{}", row->event_key, i)))
                Report("EventData", 2, r,
                       fmt::format("rank event key \"{0}\" needs the E_ItemType member {0}_{1}", row->event_key, i));
          break;
        case E_EventType::Event_Collection:
          // For a collection event the order is the season number of its cards. Disabled events
          // may be prepared without cards.
          if (Loaded("CollectionEventData") && row->enable) {
            bool hasCards = false;
            for (const auto& card : Rows<CollectionEventData>()) hasCards |= card->season == row->order;
            if (!hasCards)
              Report("EventData", 3, r,
                     fmt::format("collection season {} (the order) has no CollectionEventData cards", row->order));
          }
          break;
      }
    }
  }

  // Shared by the harvest and rank tracks, which need the same positions: event_key in column 2,
  // need_count in 3 and reward_idx in 4. The slot is the type that a named event must have.
  template <class Track>
  void CheckTrack(E_EventType slot) {
    const std::string table(Track::kSheetName);
    if (!Loaded(table)) return;
    int r = 0;
    for (const auto& row : Rows<Track>()) {
      ++r;
      if (row->need_count < 1) Report(table, 3, r, fmt::format("need_count {} is below 1", row->need_count));
      CheckRewardIdx(table, 4, r, row->reward_idx, "reward");
      // Rows under "default" belong to no single event, so there is no EventData row to look for.
      if (row->event_key != "default" && Loaded("EventData")) {
        const EventData* event = FindEvent(row->event_key);
        if (event == nullptr)
          Report(
              table, 2, r,
              fmt::format("event key \"{}\" names no EventData row (\"default\" is the shared track)", row->event_key));
        else if (event->event_type != slot)
          Report(table, 2, r,
                 fmt::format("event \"{}\" is a {} event, not {}", row->event_key, EnumName(event->event_type),
                             EnumName(slot)));
      }
    }
  }

  static bool IsExchangeCost(ConfigKey key) {
    return key == ConfigKey::Event_Collection_Change_Cost_1 || key == ConfigKey::Event_Collection_Change_Cost_2 ||
           key == ConfigKey::Event_Collection_Change_Cost_3;
  }
  // These lists must hold a reward; for other reward list keys "[]" is accepted.
  static bool IsExchangeReward(ConfigKey key) {
    return key == ConfigKey::Event_Collection_Change_Reward_1 || key == ConfigKey::Event_Collection_Change_Reward_2 ||
           key == ConfigKey::Event_Collection_Change_Reward_3;
  }

  // Every season has a card of each rarity that some pack's rates can draw.
  static bool IsEggNeed(ConfigKey key) {
    return key == ConfigKey::Event_EggDrop_Need_Egg_Count || key == ConfigKey::Event_EggDrop_Need_Rainbow_Egg_Count;
  }

  void CheckCollectionRarities() {
    if (!Loaded("CollectionEventData") || !Loaded("Config")) return;
    std::map<int, std::string> drawable;  // rarity -> the first rate list that can draw it
    // Pack lists are recognised by the text of their key, so the rows of all packs are combined: a
    // rarity counts as drawable when at least one list gives it a rate above 0.
    for (const auto& row : Rows<Config>()) {
      if (row->key.rfind("Event_Collection_Pack_", 0) != 0 || row->key.find("_Rarity_Rate") == std::string::npos)
        continue;
      int k = 0;
      for (auto piece : ListPieces(row->value)) {
        float rate = 0;
        // Counted even when the piece does not parse, so that k stays the rarity of its position.
        // "[60, 30, 10, 0, 0]" makes rarities 1, 2 and 3 drawable, and no card of 4 or 5 is
        // required.
        ++k;
        if (k <= kRarityCount && NumberText::TryParseFloat(piece, rate) && rate > 0) drawable.emplace(k, row->key);
      }
    }
    std::map<int, std::set<int>> rarities;  // season -> rarities present
    std::map<int, int> firstRow;
    int r = 0;
    for (const auto& card : Rows<CollectionEventData>()) {
      ++r;
      rarities[card->season].insert(card->rarity);
      // emplace keeps the first row of a season, which is where a missing rarity is reported.
      firstRow.emplace(card->season, r);
    }
    // Seasons come from the cards themselves. One with rarities 1 and 2, when 1 to 3 can be drawn,
    // gets one issue for rarity 3.
    for (const auto& [season, present] : rarities)
      for (const auto& [rarity, key] : drawable)
        if (!present.count(rarity))
          Report("CollectionEventData", 4, firstRow[season],
                 fmt::format("season {} has no card of rarity {}, which {} can draw", season, rarity, key));
  }

  void CheckCollection() {
    CheckCollectionRarities();
    // The season and group pairs that have at least one card; it must be filled before the reward
    // rows are compared with it.
    std::set<std::pair<int, int>> groups;
    if (Loaded("CollectionEventData")) {
      int r = 0;
      for (const auto& card : Rows<CollectionEventData>()) {
        ++r;
        if (card->rarity < 1 || card->rarity > kRarityCount)
          Report("CollectionEventData", 4, r, fmt::format("rarity {} is outside 1 to 5", card->rarity));
        if (card->group < 1) Report("CollectionEventData", 3, r, fmt::format("group {} is below 1", card->group));
        groups.emplace(card->season, card->group);
      }
    }
    // Tested only now, so the cards are still checked when the reward table failed to load.
    if (!Loaded("CollectionRewardData")) return;
    int r = 0;
    for (const auto& reward : Rows<CollectionRewardData>()) {
      ++r;
      CheckRewardList("CollectionRewardData", 4, r, reward->reward_list, false);
      // Without the card table the set is empty and every reward would be reported, hence the test
      // for Loaded.
      if (Loaded("CollectionEventData") && !groups.count({reward->season, reward->group}))
        Report("CollectionRewardData", 3, r,
               fmt::format("season {} has no cards of group {}: the reward can never be paid", reward->season,
                           reward->group));
    }
  }

  void CheckSlot() {
    if (!Loaded("SlotSymbolData")) return;
    std::map<int, int> symbols;
    int r = 0;
    for (const auto& row : Rows<SlotSymbolData>()) {
      ++r;
      auto [it, inserted] = symbols.emplace(row->symbol, r);
      if (!inserted)
        Report("SlotSymbolData", 2, r, fmt::format("symbol {} is also the symbol of row {}", row->symbol, it->second));
      if (row->symbol < 0) Report("SlotSymbolData", 2, r, fmt::format("symbol {} is negative", row->symbol));
      // A symbol with an event key must name an existing event even if it is a default symbol;
      // without a key it has to be a default one.
      if (!row->event_key.empty()) {
        if (Loaded("EventData") && FindEvent(row->event_key) == nullptr)
          Report("SlotSymbolData", 6, r, fmt::format("event key \"{}\" names no EventData row", row->event_key));
      } else if (!row->is_default) {
        Report("SlotSymbolData", 5, r, "a symbol that is not a default symbol needs the event_key of its event");
      }
    }
  }

  void CheckConfig() {
    if (!Loaded("Config")) return;
    std::map<std::string, int> keys;
    int r = 0;
    for (const auto& row : Rows<Config>()) {
      ++r;
      ConfigKey key{};
      if (!ConfigHelper::TryConvertStringToConfigKey(row->key, key)) {
        Report("Config", 2, r, fmt::format("\"{}\" is not a ConfigKey member", row->key));
        continue;
      }
      // Only the first row of a key is read by ConfigHelper, so the value of a repeated row is not
      // checked.
      auto [it, inserted] = keys.emplace(row->key, r);
      if (!inserted) {
        Report("Config", 2, r,
               fmt::format("key {} is also the key of row {}; only the first row counts", row->key, it->second));
        continue;
      }
      CheckConfigValue(key, row->value, r);
    }
  }

  // The value column is the same for every key, so the message starts with the key's name to tell
  // the issues apart.
  void ConfigIssue(int r, ConfigKey key, const std::string& message) {
    Report("Config", 3, r, fmt::format("{}: {}", EnumName(key), message));
  }

  // The pieces of a list value; none for "[]".
  static std::vector<std::string_view> ListPieces(const std::string& value) {
    // The pieces are views into value, which must outlive them. A lone empty piece means an empty
    // list, while an empty piece beside others is kept.
    auto pieces = ConfigHelper::SplitList(value);
    if (pieces.size() == 1 && pieces.front().empty()) pieces.clear();
    return pieces;
  }

  // Reports each bad item and goes on, leaving only the good ones in out. The game's list lookups
  // skip such items silently, so a typo would otherwise just shorten the list. False tells the
  // caller that out is incomplete.
  bool WholeList(int r, ConfigKey key, const std::string& value, std::vector<int>& out) {
    bool ok = true;
    for (auto piece : ListPieces(value)) {
      int v = 0;
      if (NumberText::TryParseInt(piece, v)) {
        out.push_back(v);
      } else {
        ConfigIssue(r, key, fmt::format("list item \"{}\" is not a whole number", piece));
        ok = false;
      }
    }
    return ok;
  }

  void CheckConfigValue(ConfigKey key, const std::string& value, int r) {
    auto read = ConfigReads().find(key);
    if (read == ConfigReads().end()) return;
    // Leaving here also guarantees a first character for the colour case below.
    if (value.empty()) {
      ConfigIssue(r, key, "the value is empty (remove the row to use the code default)");
      return;
    }
    int whole = 0;
    float real = 0;
    switch (read->second) {
      case Read::Real:
        if (!NumberText::TryParseFloat(value, real)) ConfigIssue(r, key, fmt::format("\"{}\" is not a number", value));
        break;
      case Read::Rate:
        if (!NumberText::TryParseFloat(value, real))
          ConfigIssue(r, key, fmt::format("\"{}\" is not a number", value));
        else if (real < 0 || real > 1)
          ConfigIssue(r, key, fmt::format("the chance {} is outside 0 to 1", value));
        break;
      case Read::Whole:
        if (!NumberText::TryParseInt(value, whole))
          ConfigIssue(r, key, fmt::format("\"{}\" is not a whole number", value));
        else if (IsExchangeCost(key) && whole < 1)
          ConfigIssue(r, key, fmt::format("an exchange offer costs at least 1 point, not {}", whole));
        else if (IsEggNeed(key) && whole < 1)
          ConfigIssue(r, key, fmt::format("a reward needs at least 1 egg, not {}", whole));
        break;
      case Read::Flag: {
        // Letter case is ignored as in the game's lookup. That lookup takes any other text as
        // false, so a value such as "yes" has to be reported here.
        std::string lower;
        for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower != "true" && lower != "false" && value != "1" && value != "0")
          ConfigIssue(r, key, fmt::format("\"{}\" is not true, false, 1 or 0", value));
        break;
      }
      case Read::RealList:
      case Read::Rarity: {
        std::vector<float> items;
        for (auto piece : ListPieces(value)) {
          if (NumberText::TryParseFloat(piece, real))
            items.push_back(real);
          else
            ConfigIssue(r, key, fmt::format("list item \"{}\" is not a number", piece));
        }
        if (read->second == Read::Rarity) {
          // The tolerance of 0.01 absorbs float rounding: 20 five times passes, while 20 four
          // times and 19.5 sums to 99.5 and fails. In a list of five, an item that does not parse
          // causes a second issue, because only four remain.
          double sum = 0;
          for (float v : items) sum += v;
          if (items.size() != kRarityCount || std::fabs(sum - 100) > 0.01)
            ConfigIssue(
                r, key,
                fmt::format("a rarity rate list needs 5 chances in percent that sum to 100 (has {} summing to {})",
                            items.size(), sum));
        }
        break;
      }
      case Read::WholeList: {
        std::vector<int> items;
        // The result is not needed, since the sign of each item that did parse can be judged by
        // itself.
        WholeList(r, key, value, items);
        for (int v : items)
          if (v < 0) ConfigIssue(r, key, fmt::format("list item {} is negative", v));
        break;
      }
      case Read::RewardList: {
        std::vector<int> items;
        // The checks on the list's length need all items; after a bad one the count would be wrong
        // and cause a misleading second issue.
        if (WholeList(r, key, value, items)) {
          for (int index : items)
            if (Loaded("RewardData") && !HasReward(index))
              ConfigIssue(r, key, fmt::format("reward {} has no RewardData row", index));
          if (IsExchangeReward(key) && items.empty()) ConfigIssue(r, key, "an exchange offer needs a reward");
          if (key == ConfigKey::Event_TreasureHunter_Rewards && items.size() != kTreasureHunterRewards)
            ConfigIssue(r, key,
                        fmt::format("the treasure hunter needs {} rewards (rounds 1 to 3 and the bonus), not {}",
                                    kTreasureHunterRewards, items.size()));
        }
        break;
      }
      case Read::RewardIdx:
        if (!NumberText::TryParseInt(value, whole))
          ConfigIssue(r, key, fmt::format("\"{}\" is not a whole number", value));
        else if (Loaded("RewardData") && !HasReward(whole))
          ConfigIssue(r, key, fmt::format("reward {} has no RewardData row", whole));
        break;
      case Read::RankRewardBase:
        if (!NumberText::TryParseInt(value, whole)) {
          ConfigIssue(r, key, fmt::format("\"{}\" is not a whole number", value));
        } else if (Loaded("RewardData")) {
          // With a base of 100 the rows 101 to 119 must exist, and each missing one gives its own
          // issue. Row 100 is not required.
          for (int band = 1; band <= kRankRewardBands; ++band)
            if (!HasReward(whole + band))
              ConfigIssue(
                  r, key,
                  fmt::format("rank reward {} (base {} + {}) has no RewardData row", whole + band, whole, band));
        }
        break;
      case Read::EventKey:
      case Read::ItemEventKey:
        // The two tests are independent, so one value can give both issues. A disabled event still
        // counts as a row.
        if (read->second == Read::ItemEventKey && !IsItem(value))
          ConfigIssue(r, key, fmt::format("event key \"{}\" is not an E_ItemType member", value));
        if (Loaded("EventData") && FindEvent(value) == nullptr)
          ConfigIssue(r, key, fmt::format("event key \"{}\" names no EventData row", value));
        break;
      case Read::Colour: {
        eng::Color colour;
        // The "#" is demanded separately because GetAllColorConfigs passes over values without it,
        // whatever other forms the parser takes.
        if (value.front() != '#' || !eng::TryParseHtmlColor(value, colour))
          ConfigIssue(r, key, fmt::format("\"{}\" is not an HTML colour (#RRGGBB or #RRGGBBAA)", value));
        break;
      }
    }
  }

  void CheckDefines() {
    if (!Loaded("DefineData")) return;
    std::map<std::string, int> keys;
    int r = 0;
    for (const auto& row : Rows<DefineData>()) {
      ++r;
      if (row->key.empty()) Report("DefineData", 2, r, "the parameter has no key");
      // An empty key is entered as well, so a second row without a key is reported both as empty
      // and as a duplicate.
      auto [it, inserted] = keys.emplace(row->key, r);
      if (!inserted)
        Report("DefineData", 2, r,
               fmt::format("key \"{}\" is also the key of row {}: the remote configuration cannot take both", row->key,
                           it->second));
      if (!IsDate(row->created_at))
        Report("DefineData", 4, r, fmt::format("\"{}\" is not a date in the form yyyy-MM-dd", row->created_at));
    }
  }

  static bool IsDate(const std::string& text) {
    // The fixed length and dashes come first, because the code below reads characters by position.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    // With every other position a digit, the std::stoi calls cannot throw.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
      if (text[i] < '0' || text[i] > '9') return false;
    const int year = std::stoi(text.substr(0, 4)), month = std::stoi(text.substr(5, 2)),
              day = std::stoi(text.substr(8, 2));
    // February has 29 here; the last line takes that day back in years that are not leap years.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it is used as an index into kDays.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
    // 2000-02-29 is accepted, since 2000 divides by 400, but 1900-02-29 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return !(month == 2 && day == 29 && !leap);
  }

  // Turns a tuple of tables into a tuple of their LoadResults, so a table added to
  // TableLoader::Tables gets its slot without a change here.
  template <class Tuple>
  struct ResultsOf;
  template <class... T>
  struct ResultsOf<std::tuple<T...>> {
    using type = std::tuple<typename T::LoadResult...>;
  };

  const nlohmann::ordered_json& sheets_;
  typename ResultsOf<TableLoader::Tables>::type results_;
  std::set<std::string> loaded_;
  // Parse problems come first, then the findings in the order of the checks in Run.
  std::vector<DataValidator::Issue> issues_;
};

}  // namespace

// Borrows the exception's formatting, so an issue reads the same as the error of a failed load.
std::string DataValidator::Issue::Text() const { return DataTableError(table, column, header, row, message).what(); }

std::vector<DataValidator::Issue> DataValidator::Validate(const nlohmann::ordered_json& sheets) {
  return Checker(sheets).Run();
}

}  // namespace GameData
