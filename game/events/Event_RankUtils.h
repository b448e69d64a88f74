#pragma once
// The rank race as the HUD and the raids see it: the running rank event, its score item, whether
// the ended cycle's reward waits, and its list in the event record. The running event comes from
// the event service (no rank race while none is registered); the race's cycle and bot updates
// are the rank race's own and do not run here yet.
#include "engine/core/Task.h"
#include "game/core/E_ItemType.h"
#include "game/events/RankUser.h"

#include <string>
#include <vector>

class EventRecord;

class Event_RankUtils {
 public:
  static constexpr const char* CURRENT_ITEM_INDEX_KEY = "CurrentItemIndex";
  static constexpr const char* RANK_LIST_KEY = "RankList";
  static constexpr const char* PREVIOUS_CYCLE_REWARD_AVAILABLE_KEY = "PreviousCycleRewardAvailable";

  // The running rank event's key; empty without one.
  static std::string GetCurrentEventKey();
  // The record of the running rank event's instance; none without event or record.
  static EventRecord* GetCurrentRecord();
  // key + "_" + the record's CurrentItemIndex parsed as an item type; None without a rank event,
  // record or index, or when the text names no item type.
  static E_ItemType GetCurrentItemType();
  // Brings the rank race's record up to date; true when a running rank event has a record.
  static eng::Task<bool> CheckAndInitialize();
  // The record's PreviousCycleRewardAvailable; false without event or record.
  static bool CanClaimPreviousCycleReward();
  // The current list from the record, highest score first; empty without a rank race or list, or
  // when the stored text does not parse (logged).
  static std::vector<RankUser> GetRankList(bool forceAvatarUpdate);
  // Stores the list as {"users":[...]} under RankList (in memory; saving is the caller's).
  static void SaveRankList(EventRecord& eventRecord, const std::vector<RankUser>& rankList);
};
