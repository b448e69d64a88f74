/*
 * Feeds the generic staged track with the harvest's inputs: the table rows, the growth rate, the
 * log prefix and, where the caller passes no event key, the key of the current event. Nothing is
 * cached between calls, so one query can look up the current event more than once: GetNeedCount
 * resolves it for the index and again for the need. The two checks also need the event's item and
 * the count the user holds. Of the operations here, SetRewardIndex and CheckAndCollectRewards are
 * the ones that move the saved index.
 */
#include "game/events/Event_HarvestUtils.h"

#include "engine/core/Log.h"
#include "game/core/EnumTable.h"
#include "game/core/EventRecord.h"
#include "game/core/UserDataSystem.h"
#include "game/data/ConfigHelper.h"
#include "game/data/EventData.h"
#include "game/events/E_HarvestDataKey.h"
#include "game/events/EventHelper.h"

namespace {

std::shared_ptr<GameData::EventData> Current() {
  return EventHelper::GetCurrentEvent(E_EventType::Event_Harvest, true);
}

// The current key, or empty with the error logged.
std::string CurrentKey(const char* error) {
  std::shared_ptr<GameData::EventData> row = Current();
  if (!row) {
    eng::Log::Error(std::string("[") + Event_HarvestUtils::DebugPrefix + "] " + error);
    return {};
  }
  // The key is handed out as a copy, so it outlives the local row pointer. Callers take an empty
  // string to mean that there is no event.
  return row->event_key;
}

}  // namespace

const Event_HarvestUtils::Track::RowList& Event_HarvestUtils::Rows() {
  // The static list gives the function something to refer to while the table is not loaded.
  // Otherwise the reference points into the table's own list and is valid only as long as that
  // list is.
  static const Track::RowList empty;
  const auto& rows = GameData::HarvestEventData::HarvestEventDataList;
  return rows ? *rows : empty;
}

float Event_HarvestUtils::GrowthFactor() {
  return GameData::ConfigHelper::GetValueAsFloat(GameData::ConfigKey::Event_Harvest_Reward_Growth_Rate);
}

std::string Event_HarvestUtils::RewardIdxKey() { return EnumToString(E_HarvestDataKey::RewardIdx); }

int Event_HarvestUtils::GetRewardIndex() {
  const std::string key = CurrentKey("Current event data is null");
  // The neutral 0 is also the index of the first stage, so a caller cannot tell a missing event
  // from a track with nothing crossed.
  if (key.empty()) return 0;
  return Track::GetRewardIndex(EventHelper::GetEventRecord(key), RewardIdxKey(), DebugPrefix);
}

void Event_HarvestUtils::SetRewardIndex(int newRewardIdx) {
  const std::string key = CurrentKey("Cannot set reward index: event data is null");
  if (key.empty()) return;
  EventRecord* record = EventHelper::GetEventRecord(key);
  // Checked before the track's own null check, so a missing record gives this message and the
  // track is not entered.
  if (!record) {
    eng::Log::Error(std::string("[") + DebugPrefix + "] Event record not found");
    return;
  }
  Track::SetRewardIndex(record, RewardIdxKey(), newRewardIdx, DebugPrefix);
}

std::vector<int> Event_HarvestUtils::GetNeedCountList(const std::string& eventKey) {
  return Track::GetNeedCountList(Rows(), eventKey, DebugPrefix);
}

std::vector<int> Event_HarvestUtils::GetRewardList(const std::string& eventKey) {
  return Track::GetRewardList(Rows(), eventKey, DebugPrefix);
}

int Event_HarvestUtils::ApplyGrowthFactor(int originalValue, int rewardIdx, int listCount) {
  return Track::ApplyGrowthFactor(originalValue, rewardIdx, listCount, GrowthFactor());
}

std::shared_ptr<GameData::RewardData> Event_HarvestUtils::GetRewardData() {
  // Without a current event both steps log: the index lookup gives 0, then the reward lookup gives
  // null.
  return GetRewardDataAtIndex(GetRewardIndex());
}

std::shared_ptr<GameData::RewardData> Event_HarvestUtils::GetRewardDataAtIndex(int targetRewardIdx) {
  const std::string key = CurrentKey("Cannot get reward data: event data is null");
  if (key.empty()) return nullptr;
  return Track::GetRewardDataAtIndex(Rows(), key, targetRewardIdx, GrowthFactor(), DebugPrefix);
}

int Event_HarvestUtils::GetNeedCount() { return GetNeedCountAtIndex(GetRewardIndex()); }

int Event_HarvestUtils::GetNeedCountAtIndex(int targetRewardIdx) {
  const std::string key = CurrentKey("Cannot get need count: event data is null");
  if (key.empty()) return 0;
  return Track::GetNeedCountAtIndex(Rows(), key, targetRewardIdx, GrowthFactor(), DebugPrefix);
}

// The sum of the needs of the stages before the saved index, which is the total at which the
// current stage begins.
LargeNumber Event_HarvestUtils::GetAccumulatedNeedCount() { return GetAccumulatedNeedCountAtIndex(GetRewardIndex()); }

LargeNumber Event_HarvestUtils::GetAccumulatedNeedCountAtIndex(int targetRewardIdx) {
  const std::string key = CurrentKey("Cannot get accumulated need count: event data is null");
  if (key.empty()) return LargeNumber::Zero();
  return Track::GetAccumulatedNeedCountAtIndex(Rows(), key, targetRewardIdx, GrowthFactor(), DebugPrefix);
}

LargeNumber Event_HarvestUtils::GetCurrentProgress(const LargeNumber& totalItemCount) {
  return GetCurrentProgressAtIndex(totalItemCount, GetRewardIndex());
}

LargeNumber Event_HarvestUtils::GetCurrentProgressAtIndex(const LargeNumber& totalItemCount, int targetRewardIdx) {
  const std::string key = CurrentKey("Cannot get progress: event data is null");
  if (key.empty()) return LargeNumber::Zero();
  return Track::GetCurrentProgressAtIndex(Rows(), key, totalItemCount, targetRewardIdx, GrowthFactor(), DebugPrefix);
}

namespace {

// The current key and its item when the check may pay; empty otherwise (logged as the rules say).
std::string PayableKey(E_ItemType& item) {
  // The out parameter is written only on success, so callers must test the returned key before
  // they use the item. An inactive event gives an empty key without an error from this function,
  // unlike a key that names no item.
  const std::string key = CurrentKey("Cannot check reward: event data is null");
  if (key.empty() || !EventHelper::IsEventActive(key)) return {};
  std::optional<E_ItemType> parsed = EventHelper::ParseItemType(key);
  if (!parsed) {
    eng::Log::Error(std::string("[") + Event_HarvestUtils::DebugPrefix +
                    "] Cannot parse event key to ItemType: " + key);
    return {};
  }
  item = *parsed;
  return key;
}

}  // namespace

std::vector<Event_HarvestUtils::RewardStageData> Event_HarvestUtils::CheckRewardsWithoutSave() {
  E_ItemType item = E_ItemType::None;
  const std::string key = PayableKey(item);
  if (key.empty()) return {};
  // The whole count held is passed on, not the part inside the stage: the track subtracts the
  // needs of the earlier stages itself.
  const LargeNumber total = UserDataSystem::Current().GetItemCount(item);
  return Track::CheckRewardsWithoutSave(Rows(), key, total, GetRewardIndex(), GrowthFactor(), DebugPrefix);
}

std::vector<Event_HarvestUtils::RewardStageData> Event_HarvestUtils::CheckAndCollectRewards() {
  E_ItemType item = E_ItemType::None;
  const std::string key = PayableKey(item);
  if (key.empty()) return {};
  const LargeNumber total = UserDataSystem::Current().GetItemCount(item);
  // The start index is read before the track runs and stores the advanced one. The returned list
  // describes what was crossed; nothing in this function adds the rewards to the user's items.
  return Track::CheckAndCollectRewards(Rows(), key, total, EventHelper::GetEventRecord(key), RewardIdxKey(),
                                       GetRewardIndex(), GrowthFactor(), DebugPrefix);
}
