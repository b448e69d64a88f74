#include "game/events/Event_RankUtils.h"

#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "game/core/EnumTable.h"
#include "game/core/EventRecord.h"
#include "game/core/IEventService.h"
#include "game/events/EventHelper.h"

#include <algorithm>
#include <exception>

std::string Event_RankUtils::GetCurrentEventKey() {
  IEventService* events = IEventService::Current();
  return events ? events->GetCurrentEventKey(E_EventType::Event_Rank, true) : std::string();
}

EventRecord* Event_RankUtils::GetCurrentRecord() {
  const std::string key = GetCurrentEventKey();
  return key.empty() ? nullptr : EventHelper::GetEventRecord(key);
}

E_ItemType Event_RankUtils::GetCurrentItemType() {
  const std::string key = GetCurrentEventKey();
  if (key.empty()) return E_ItemType::None;
  const EventRecord* record = EventHelper::GetEventRecord(key);
  if (!record) return E_ItemType::None;
  const int index = record->Get<int>(CURRENT_ITEM_INDEX_KEY, 0);
  if (index <= 0) return E_ItemType::None;
  return EnumTryParse<E_ItemType>(key + "_" + std::to_string(index)).value_or(E_ItemType::None);
}

eng::Task<bool> Event_RankUtils::CheckAndInitialize() { co_return GetCurrentRecord() != nullptr; }

bool Event_RankUtils::CanClaimPreviousCycleReward() {
  const EventRecord* record = GetCurrentRecord();
  return record && record->Get<bool>(PREVIOUS_CYCLE_REWARD_AVAILABLE_KEY, false);
}

std::vector<RankUser> Event_RankUtils::GetRankList(bool) {
  const EventRecord* record = GetCurrentRecord();
  if (!record) return {};
  const std::string text = record->Get(RANK_LIST_KEY, "");
  if (text.empty()) return {};
  std::vector<RankUser> users;
  try {
    users = RankUser::FromJson(text);
  } catch (...) {
    eng::LogFailure("[Event_RankUtils] Failed to load rank list: ");
    return {};
  }
  std::stable_sort(users.begin(), users.end(), [](const RankUser& a, const RankUser& b) { return a.Score > b.Score; });
  return users;
}

void Event_RankUtils::SaveRankList(EventRecord& eventRecord, const std::vector<RankUser>& rankList) {
  eventRecord.Set(RANK_LIST_KEY, RankUser::ToJson(rankList));
}
