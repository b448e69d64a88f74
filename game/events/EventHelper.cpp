/*
 * Keeps the timed-event part of the player's save: progress per event type, a version counter per
 * event key, and one record per started instance. StartEvent turns a row of the shared EventData
 * table into a dated record, item and custom-data calls reach that record through GetEventRecord,
 * and CompleteEvent moves the progress so that GetNextEvent picks another row. An item change goes
 * to the record, then to the reactive values, then to a save. Player data is looked up anew
 * through Record() on each call, so no pointer to it is held between calls.
 */
#include "game/events/EventHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/DateTime.h"
#include "game/core/EnumTable.h"
#include "game/core/EventProgress.h"
#include "game/core/EventRecord.h"
#include "game/core/IEventService.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserData.h"
#include "game/core/UserDataSystem.h"
#include "game/data/ConfigHelper.h"
#include "game/data/EventData.h"

#include <fmt/format.h>

#include <exception>

namespace {

using RowPtr = std::shared_ptr<GameData::EventData>;

// Gives a borrowed pointer to the player data, or null when there is no current UserDataSystem or
// it holds no data yet. Callers test the result before they touch the maps.
UserData* Record() {
  UserDataSystem* uds = UserDataSystem::TryCurrent();
  return uds && uds->userData ? uds->userData.get() : nullptr;
}

// Passes false to Save, which leaves the file unwritten; CleanupExpiredEvents passes true instead.
// Without a current system it does nothing.
void SaveMemory() {
  if (UserDataSystem* uds = UserDataSystem::TryCurrent()) uds->Save(false);
}

std::string KeyOf(GameData::ConfigKey key) { return GameData::ConfigHelper::GetValue(key); }

// A null row means that half of the rotation step did not happen, so the callback is skipped.
// Catching here lets the second callback run after the first has thrown.
void RunGuarded(const EventHelper::EventCallback& callback, const char* callbackName, const RowPtr& row) {
  if (!callback || !row) return;
  try {
    callback(*row);
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[EventUtils] Exception in ") + callbackName + " callback: " + e.what());
  }
}

// The lowest order among the rows (equal orders: the first); none for no rows.
RowPtr Lowest(const std::vector<RowPtr>& rows, int above, bool bounded) {
  RowPtr best;
  for (const RowPtr& row : rows) {
    // The bound is exclusive, so the row just completed is not picked again: with orders 1, 2, 3
    // and above = 1 the result is 2. When bounded is false, above is ignored.
    if (bounded && row->order <= above) continue;
    // The strict comparison keeps the earlier row on a tie. Rows are dereferenced without a check,
    // which holds because EnabledRows leaves null entries out.
    if (!best || row->order < best->order) best = row;
  }
  return best;
}

}  // namespace

// ---- Rows and progress

std::shared_ptr<GameData::EventData> EventHelper::FindRow(const std::string& eventKey) {
  // The table pointer itself may be null, and so may single entries; both are checked here and in
  // the other scans of the table.
  const auto& rows = GameData::EventData::EventDataList;
  if (!rows) return nullptr;
  for (const RowPtr& row : *rows)
    if (row && row->event_key == eventKey) return row;
  return nullptr;
}

// Returns the rows in table order with null entries removed, so callers can dereference each one.
// Lowest relies on that order to settle ties.
std::vector<std::shared_ptr<GameData::EventData>> EventHelper::EnabledRows(E_EventType eventType) {
  std::vector<RowPtr> list;
  const auto& rows = GameData::EventData::EventDataList;
  if (!rows) return list;
  for (const RowPtr& row : *rows)
    if (row && row->enable && row->event_type == eventType) list.push_back(row);
  return list;
}

// Looks up without inserting, unlike GetOrAddProgress, so plain queries leave the save record
// unchanged. Null means no player data or no entry for the type.
EventProgress* EventHelper::FindProgress(E_EventType eventType) {
  UserData* record = Record();
  if (!record) return nullptr;
  auto it = record->EventProgressMap.find(eventType);
  return it == record->EventProgressMap.end() ? nullptr : &it->second;
}

// Operator[] inserts a default entry for a type that has none. It throws without player data, so
// callers in this file check Record() first and return quietly instead.
EventProgress& EventHelper::GetOrAddProgress(E_EventType eventType) {
  UserData* record = Record();
  if (!record) throw std::logic_error("[EventUtils] no player data");
  return record->EventProgressMap[eventType];
}

// Compares the text with the member names exactly, case included. StartEvent uses it to find the
// currency of a mini-game, whose event key doubles as an item name.
std::optional<E_ItemType> EventHelper::ParseItemType(const std::string& eventKey) {
  for (const auto& entry : EnumTable<E_ItemType>::kEntries)
    if (entry.name == eventKey) return entry.value;
  return std::nullopt;
}

// ---- Rotation

void EventHelper::Initialize() { CleanupExpiredEvents(); }

void EventHelper::CleanupExpiredEvents() {
  UserData* record = Record();
  if (!record) return;
  const eng::DateTime now = TimeSystem::GetCurTime();
  // Ids are gathered first and erased in a second loop, because erasing from the map inside the
  // range-for would invalidate its iterator.
  std::vector<std::string> expired;
  for (const auto& [id, eventRecord] : record->EventRecordMap)
    if (now > eventRecord.GracePeriodEnd) expired.push_back(id);
  if (expired.empty()) return;
  UserDataSystem& uds = UserDataSystem::Current();
  for (const std::string& id : expired) {
    // Only the record goes. The key's entry in EventVersionMap stays, so a later start of the same
    // event gets a higher version and not the id of the removed instance.
    record->EventRecordMap.erase(id);
    uds.Reactive.ClearEvent(id);
    eng::Log::Info("[EventUtils] Cleaned up expired event: " + id);
  }
  // One save covers the whole batch; the early return above avoids writing the file when nothing
  // expired.
  uds.Save(true);
}

// Guards the step with a per-type mark, so a nested call for the same type while AdvanceRotation
// runs returns at once, while other types can still proceed.
void EventHelper::CheckAndStartNextEvent(E_EventType eventType, const EventCallback& onEventExpired,
                                         const EventCallback& onEventStarted) {
  State& state = eng::Engine::Get().Service<State>();
  if (state.processing.count(eventType) != 0) {
    eng::Log::Warning("[EventUtils] {0} is already being processed. Skipping duplicate call.", EnumToString(eventType));
    return;
  }
  IEventService* events = IEventService::Current();
  if (!events) return;
  state.processing.insert(eventType);
  IEventService::RotationStep step;
  try {
    // A thrown failure is kept in step.error, the same field the service can fill itself, so both
    // kinds reach the caller by one path after the callbacks.
    step = events->AdvanceRotation(eventType);
  } catch (...) {
    step.error = std::current_exception();
  }
  // The mark is removed before the callbacks run, on success and on failure. A callback may
  // therefore ask for another step of the same type, and a failed step does not block the type
  // afterwards.
  state.processing.erase(eventType);
  RunGuarded(onEventExpired, "onEventExpired", step.expired);
  RunGuarded(onEventStarted, "onEventStarted", step.started);
  if (step.error) std::rethrow_exception(step.error);
}

std::shared_ptr<GameData::EventData> EventHelper::GetCurrentEvent(E_EventType eventType, bool enableLoop) {
  IEventService* events = IEventService::Current();
  return events ? events->GetCurrentEvent(eventType, enableLoop) : nullptr;
}

// Prefers the event stored in the progress while it is not completed, whatever its dates say. If
// its row has left the table or been disabled, the choice falls through to GetNextEvent.
std::shared_ptr<GameData::EventData> EventHelper::FindCurrentEvent(E_EventType eventType, bool enableLoop) {
  if (const EventProgress* progress = FindProgress(eventType);
      progress && !progress->IsCompleted && !progress->EventKey.empty()) {
    RowPtr row = FindRow(progress->EventKey);
    if (row && row->enable) return row;
  }
  return GetNextEvent(eventType, enableLoop);
}

std::shared_ptr<GameData::EventData> EventHelper::GetNextEvent(E_EventType eventType, bool enableLoop) {
  // Without player data GetOrAddProgress would throw, so this check turns that case into an empty
  // result.
  if (!Record()) return nullptr;
  const EventProgress& progress = GetOrAddProgress(eventType);
  const std::vector<RowPtr> rows = EnabledRows(eventType);
  // With orders 1, 2, 3 and CompletedOrder 2 this gives the row of order 3. With CompletedOrder 3
  // nothing is above, and only enableLoop brings back order 1 through the unbounded search below.
  if (RowPtr next = Lowest(rows, progress.CompletedOrder, true)) return next;
  if (!enableLoop) return nullptr;
  RowPtr first = Lowest(rows, 0, false);
  if (first)
    eng::Log::Info("[EventManager] 이벤트 순환: {0} 타입의 이벤트를 처음부터 다시 시작합니다.",
                   EnumToString(eventType));
  return first;
}

// Checks run from the row to the player data before the record is touched. On success the progress
// points to the key, a new record holds the dates, and the reactive values know the instance. It
// does not look at whether another event of the same type is still running; choosing the moment is
// up to the caller.
bool EventHelper::StartEvent(const std::string& eventKey) {
  const RowPtr row = FindRow(eventKey);
  if (!row) {
    eng::Log::Error("[EventUtils] 존재하지 않는 이벤트: " + eventKey);
    return false;
  }
  if (!row->enable) {
    eng::Log::Warning("[EventUtils] 비활성화된 이벤트입니다: " + eventKey);
    return false;
  }
  // The end date adds event_period - 1 days to the first reset, so 1 is the smallest period that
  // does not move the end before that reset.
  if (row->event_period < 1) {
    eng::Log::Error("[EventUtils] 잘못된 event_period 값: {0}일 (eventKey: {1}). event_period는 1 이상이어야 합니다.",
                    row->event_period, eventKey);
    return false;
  }
  if (row->grace_period < 0) {
    eng::Log::Warning("[EventUtils] 잘못된 grace_period 값: {0}일 (eventKey: {1}). 0으로 설정됩니다.",
                      row->grace_period, eventKey);
    // The row is shared with the table, so the correction lasts beyond this call and later readers
    // of the row see 0 too.
    row->grace_period = 0;
  }
  UserData* record = Record();
  if (!record) {
    eng::Log::Error("[EventUtils] No player data: " + eventKey + " not started");
    return false;
  }
  auto versionIt = record->EventVersionMap.find(eventKey);
  // The first start of a key gets version 1 and each later one the stored number plus 1: a stored
  // 2 gives "{key}_v3". GetFullEventId builds the same text from the stored version, so the two
  // formats must stay equal.
  const int version = versionIt == record->EventVersionMap.end() ? 1 : versionIt->second + 1;
  record->EventVersionMap[eventKey] = version;
  const std::string fullId = fmt::format("{0}_v{1}", eventKey, version);

  const eng::DateTime now = TimeSystem::GetCurTime();
  // For a period of 3 and a start on the 1st at 08:00, the boundary is the 1st at 09:00 and the
  // end the 3rd at 09:00. A start on the 1st at 09:00 moves the boundary to the 2nd and the end to
  // the 4th at 09:00. A grace period of 2 then adds two more days.
  eng::DateTime boundary = now.Date().AddHours(EVENT_RESET_HOUR);
  if (now.Hour() >= EVENT_RESET_HOUR) boundary = boundary.AddDays(1);
  const eng::DateTime endDate = boundary.AddDays(row->event_period - 1);
  const eng::DateTime graceEnd = endDate.AddDays(row->grace_period);

  // An id that already has a record is refused, so the operator[] below creates a fresh record and
  // does not overwrite the dates and items of an existing one.
  if (record->EventRecordMap.count(fullId) != 0) {
    eng::Log::Error("[EventUtils] 이미 존재하는 이벤트: " + fullId + ". 버전 관리 오류!");
    return false;
  }
  EventProgress& progress = GetOrAddProgress(row->event_type);
  // CompletedOrder and LoopCount are left as they are: starting an event does not advance the
  // rotation, completing it does.
  progress.EventKey = eventKey;
  progress.IsCompleted = false;

  EventRecord& instance = record->EventRecordMap[fullId];
  instance.EventId = eventKey;
  instance.EventVersion = version;
  instance.StartDate = now;
  instance.EndDate = endDate;
  instance.GracePeriodEnd = graceEnd;

  UserDataSystem& uds = UserDataSystem::Current();
  // A zero under E_ItemType::None is published for each new instance, whether or not it receives
  // starting items.
  uds.Reactive.SetEventItemValue(fullId, E_ItemType::None, LargeNumber::Zero());
  if (row->event_type == E_EventType::Event_MiniGame) {
    // The item goes into the record and the reactive values with the same amount, so both agree
    // from the start. If the key names no item, the event still starts, with an empty inventory
    // and a warning.
    if (std::optional<E_ItemType> item = ParseItemType(eventKey)) {
      const LargeNumber amount(MINI_GAME_START_ITEMS);
      instance.EventInventory[*item] = amount;
      uds.Reactive.SetEventItemValue(fullId, *item, amount);
      eng::Log::Info("[EventUtils] 미니 게임 이벤트 시작 시 재화 지급: {0} x {1}", EnumToString(*item),
                     MINI_GAME_START_ITEMS);
    } else {
      eng::Log::Warning("[EventUtils] event_key '" + eventKey + "'를 E_ItemType으로 파싱할 수 없습니다.");
    }
  }
  uds.Save(false);
  eng::Log::Info("[EventUtils] 이벤트 시작: {0} (Type: {1}, Order: {2})\n종료: {3} / 유예: {4}", fullId,
                 EnumToString(row->event_type), row->order, endDate.ToString("yyyy-MM-dd HH:mm"),
                 graceEnd.ToString("yyyy-MM-dd HH:mm"));
  return true;
}

bool EventHelper::StartEvent(GameData::ConfigKey key) { return StartEvent(KeyOf(key)); }

// Works from the row alone, so it does not need a running instance and accepts a disabled row. It
// changes the progress only; the instance's record and dates stay, and its items can still be
// spent during the grace period.
void EventHelper::CompleteEvent(const std::string& eventKey, bool enableLoop) {
  const RowPtr row = FindRow(eventKey);
  if (!row) {
    eng::Log::Error("[EventUtils] 존재하지 않는 이벤트: " + eventKey);
    return;
  }
  if (!Record()) return;
  EventProgress& progress = GetOrAddProgress(row->event_type);
  progress.EventKey = eventKey;
  progress.IsCompleted = true;
  progress.CompletedOrder = row->order;
  progress.CompletedDate = TimeSystem::GetCurTime();
  if (enableLoop) {
    bool higher = false;
    // Only enabled rows count, so completing order 2 ends the round when order 3 is disabled. Rows
    // with an equal order do not count as higher either.
    for (const RowPtr& other : EnabledRows(row->event_type)) higher |= other->order > row->order;
    if (!higher) {
      // Zero makes the next bounded search start from the lowest order above 0. With orders 1, 2,
      // 3, completing 3 sets this to 0 and the next pick is 1.
      progress.CompletedOrder = 0;
      ++progress.LoopCount;
      eng::Log::Info(
          "[EventUtils] 마지막 이벤트 완료. 다음 번에는 처음부터 다시 시작합니다. (Type: {0}, Loop: {1}회차)",
          EnumToString(row->event_type), progress.LoopCount);
    }
  }
  SaveMemory();
  eng::Log::Info("[EventUtils] 이벤트 완료: {0} (Type: {1}, Order: {2})", eventKey, EnumToString(row->event_type),
                 row->order);
}

void EventHelper::CompleteEvent(GameData::ConfigKey key, bool enableLoop) { CompleteEvent(KeyOf(key), enableLoop); }

// Yields at most one row per event type, and types with nothing to start are left out. Through
// GetNextEvent it also creates missing progress entries.
std::vector<std::shared_ptr<GameData::EventData>> EventHelper::GetAllAvailableEvents(bool enableLoop) {
  std::vector<RowPtr> list;
  for (const auto& entry : EnumTable<E_EventType>::kEntries)
    if (RowPtr row = GetNextEvent(entry.value, enableLoop)) list.push_back(row);
  return list;
}

// Replaces the whole entry, loop count included. Instance records and version counters stay, so
// the next start of a key still gets a new version.
void EventHelper::ResetEventProgress(E_EventType eventType) {
  EventProgress* progress = FindProgress(eventType);
  if (!progress) return;
  *progress = EventProgress();
  SaveMemory();
  eng::Log::Info("[EventManager] 이벤트 진행 상황 초기화: {0}", EnumToString(eventType));
}

// False while the type has no progress entry. After CompleteEvent has wrapped the rotation,
// CompletedOrder is 0 again, so a looping type with positive orders reports false at the start of
// its new round.
bool EventHelper::IsAllEventsCompleted(E_EventType eventType) {
  const EventProgress* progress = FindProgress(eventType);
  if (!progress) return false;
  int highest = 0;
  for (const RowPtr& row : EnabledRows(eventType)) highest = std::max(highest, row->order);
  return progress->CompletedOrder >= highest;
}

float EventHelper::GetEventProgress(E_EventType eventType) {
  const EventProgress* progress = FindProgress(eventType);
  const std::vector<RowPtr> rows = EnabledRows(eventType);
  if (!progress || rows.empty()) return 0.f;
  int done = 0;
  // Counts enabled rows up to CompletedOrder: orders 1 to 4 with CompletedOrder 3 give 3 / 4 =
  // 0.75. The early return keeps the division away from zero rows.
  for (const RowPtr& row : rows) done += row->order <= progress->CompletedOrder ? 1 : 0;
  return static_cast<float>(done) / static_cast<float>(rows.size());
}

int EventHelper::GetEventLoopCount(E_EventType eventType) {
  const EventProgress* progress = FindProgress(eventType);
  return progress ? progress->LoopCount : 0;
}

int EventHelper::GetTotalEventCount(E_EventType eventType) { return static_cast<int>(EnabledRows(eventType).size()); }

// ---- Instances and status

std::string EventHelper::GetFullEventId(const std::string& eventKey) {
  int version = 1;
  if (const UserData* record = Record()) {
    const auto& versions = record->EventVersionMap;
    if (auto it = versions.find(eventKey); it != versions.end()) version = it->second;
  }
  return fmt::format("{0}_v{1}", eventKey, version);
}

// Finds the instance by its id without looking at its dates, so an expired record is still
// returned until CleanupExpiredEvents removes it. The pointer leads into the save record and must
// not be kept past that removal.
EventRecord* EventHelper::GetEventRecord(const std::string& eventKey) {
  if (eventKey.empty()) return nullptr;
  UserData* record = Record();
  if (!record) return nullptr;
  auto& records = record->EventRecordMap;
  auto it = records.find(GetFullEventId(eventKey));
  return it == records.end() ? nullptr : &it->second;
}

EventRecord* EventHelper::GetEventRecord(GameData::ConfigKey key) { return GetEventRecord(KeyOf(key)); }

E_EventStatus EventHelper::GetEventStatus(const std::string& eventKey) {
  const EventRecord* record = GetEventRecord(eventKey);
  if (!record) return E_EventStatus::NotStarted;
  const eng::DateTime now = TimeSystem::GetCurTime();
  // A clock that stands before the stored start, for example after being set back, gives
  // NotStarted although the record exists.
  if (now < record->StartDate) return E_EventStatus::NotStarted;
  // Both ends are inclusive: with an end at 09:00 the event is Active at exactly 09:00 and in
  // grace just after. CleanupExpiredEvents uses the matching strict test, so it does not remove a
  // record that is still in grace.
  if (now <= record->EndDate) return E_EventStatus::Active;
  if (now <= record->GracePeriodEnd) return E_EventStatus::GracePeriod;
  return E_EventStatus::Expired;
}

E_EventStatus EventHelper::GetEventStatus(GameData::ConfigKey key) { return GetEventStatus(KeyOf(key)); }

// Asks the service and not GetEventStatus, so without a registered service it is false even when
// the record's dates say Active. AddEventItem and GetAllActiveEvents go by the dates instead.
bool EventHelper::IsEventActive(const std::string& eventKey) {
  if (eventKey.empty()) return false;
  IEventService* events = IEventService::Current();
  return events && events->IsEventActive(eventKey);
}

bool EventHelper::IsEventActive(GameData::ConfigKey key) { return IsEventActive(KeyOf(key)); }

// Also true while the event is Active, so it answers whether items may still be spent. It is the
// same pair of states SubEventItem accepts.
bool EventHelper::IsEventInGracePeriod(const std::string& eventKey) {
  const E_EventStatus status = GetEventStatus(eventKey);
  return status == E_EventStatus::Active || status == E_EventStatus::GracePeriod;
}

bool EventHelper::IsEventInGracePeriod(GameData::ConfigKey key) { return IsEventInGracePeriod(KeyOf(key)); }

std::vector<std::shared_ptr<GameData::EventData>> EventHelper::GetAllActiveEvents() {
  std::vector<RowPtr> list;
  const auto& rows = GameData::EventData::EventDataList;
  if (!rows) return list;
  for (const RowPtr& row : *rows)
    if (row && row->enable && GetEventStatus(row->event_key) == E_EventStatus::Active) list.push_back(row);
  return list;
}

std::vector<std::shared_ptr<GameData::EventData>> EventHelper::GetAllEventsInGracePeriod() {
  std::vector<RowPtr> list;
  const auto& rows = GameData::EventData::EventDataList;
  if (!rows) return list;
  for (const RowPtr& row : *rows)
    if (row && row->enable && IsEventInGracePeriod(row->event_key)) list.push_back(row);
  return list;
}

// ---- Event inventory

LargeNumber EventHelper::GetEventItemCount(const std::string& eventKey, E_ItemType type) {
  const EventRecord* record = GetEventRecord(eventKey);
  if (!record) return LargeNumber::Zero();
  auto it = record->EventInventory.find(type);
  return it == record->EventInventory.end() ? LargeNumber::Zero() : it->second;
}

LargeNumber EventHelper::GetEventItemCount(GameData::ConfigKey key, E_ItemType type) {
  return GetEventItemCount(KeyOf(key), type);
}

bool EventHelper::AddEventItem(const std::string& eventKey, E_ItemType type, const LargeNumber& count) {
  EventRecord* record = GetEventRecord(eventKey);
  if (!record) {
    eng::Log::Warning("[EventUtils] Event " + eventKey + " not found. Please start the event first.");
    return false;
  }
  const E_EventStatus status = GetEventStatus(eventKey);
  if (status != E_EventStatus::Active) {
    eng::Log::Warning("[EventUtils] Event {0} is not active. Status: {1}", eventKey, EnumToString(status));
    return false;
  }
  // Operator[] creates the entry on the first gain. The reference means the sum is written
  // straight into the record, and the same value is published below.
  LargeNumber& held = record->EventInventory[type];
  held = held + count;
  UserDataSystem& uds = UserDataSystem::Current();
  uds.Reactive.SetEventItemValue(GetFullEventId(eventKey), type, held);
  uds.Save(false);
  if (type == E_ItemType::Event_PrestigeClub_Medal) {
    // Runs after the record, the published value and the save are up to date, so the hook reads
    // the new medal count. An unset hook is skipped.
    const Hooks& hooks = eng::Engine::Get().Service<Hooks>();
    if (hooks.onMedalAdded) hooks.onMedalAdded();
  }
  return true;
}

bool EventHelper::AddEventItem(GameData::ConfigKey key, E_ItemType type, const LargeNumber& count) {
  return AddEventItem(KeyOf(key), type, count);
}

// Differs from AddEventItem in accepting the grace period, when items can be spent but no longer
// gained. A missing record is refused without a log line, a wrong status with a warning.
bool EventHelper::SubEventItem(const std::string& eventKey, E_ItemType type, const LargeNumber& count) {
  EventRecord* record = GetEventRecord(eventKey);
  if (!record) return false;
  const E_EventStatus status = GetEventStatus(eventKey);
  if (status != E_EventStatus::Active && status != E_EventStatus::GracePeriod) {
    eng::Log::Warning("[EventUtils] Event {0} grace period expired. Status: {1}", eventKey, EnumToString(status));
    return false;
  }
  auto it = record->EventInventory.find(type);
  const LargeNumber held = it == record->EventInventory.end() ? LargeNumber::Zero() : it->second;
  // Holding exactly the count is enough: 5 held minus 5 leaves a stored zero. Because the lookup
  // above uses find, a refused call adds no entry.
  if (held < count) return false;
  const LargeNumber value = held - count;
  record->EventInventory[type] = value;
  UserDataSystem& uds = UserDataSystem::Current();
  uds.Reactive.SetEventItemValue(GetFullEventId(eventKey), type, value);
  uds.Save(false);
  return true;
}

bool EventHelper::SubEventItem(GameData::ConfigKey key, E_ItemType type, const LargeNumber& count) {
  return SubEventItem(KeyOf(key), type, count);
}

// ---- Custom data

namespace {

// Writes into the key's current instance, so the data does not carry over to the next version.
// Dates are not checked; without a record the value is dropped with a warning.
template <class T>
void SetCustom(const std::string& eventKey, const std::string& key, const T& value) {
  EventRecord* record = EventHelper::GetEventRecord(eventKey);
  if (!record) {
    eng::Log::Warning("[EventUtils] Event " + eventKey + " not found.");
    return;
  }
  record->Set(key, value);
  SaveMemory();
}

// The default is returned when there is no record and is otherwise handed on to the record's own
// lookup. The default's type decides T, and so the type the value is read as.
template <class T>
T GetCustom(const std::string& eventKey, const std::string& key, T defaultValue) {
  const EventRecord* record = EventHelper::GetEventRecord(eventKey);
  return record ? record->Get<T>(key, std::move(defaultValue)) : defaultValue;
}

}  // namespace

// T is deduced from value, so each typed setter stores the type that the getter of the same name
// asks for. Keep the pairs matched when adding a type.
void EventHelper::SetEventCustomInt(const std::string& eventKey, const std::string& key, int value) {
  SetCustom(eventKey, key, value);
}
void EventHelper::SetEventCustomFloat(const std::string& eventKey, const std::string& key, float value) {
  SetCustom(eventKey, key, value);
}
void EventHelper::SetEventCustomBool(const std::string& eventKey, const std::string& key, bool value) {
  SetCustom(eventKey, key, value);
}
void EventHelper::SetEventCustomString(const std::string& eventKey, const std::string& key, const std::string& value) {
  SetCustom(eventKey, key, value);
}
int EventHelper::GetEventCustomInt(const std::string& eventKey, const std::string& key, int defaultValue) {
  return GetCustom(eventKey, key, defaultValue);
}
float EventHelper::GetEventCustomFloat(const std::string& eventKey, const std::string& key, float defaultValue) {
  return GetCustom(eventKey, key, defaultValue);
}
bool EventHelper::GetEventCustomBool(const std::string& eventKey, const std::string& key, bool defaultValue) {
  return GetCustom(eventKey, key, defaultValue);
}
std::string EventHelper::GetEventCustomString(const std::string& eventKey, const std::string& key,
                                              const std::string& defaultValue) {
  return GetCustom(eventKey, key, defaultValue);
}
// The ConfigKey forms resolve the event key on each call and forward to the string forms, so the
// rules stay in one place.
void EventHelper::SetEventCustomInt(GameData::ConfigKey eventKey, const std::string& key, int value) {
  SetEventCustomInt(KeyOf(eventKey), key, value);
}
void EventHelper::SetEventCustomFloat(GameData::ConfigKey eventKey, const std::string& key, float value) {
  SetEventCustomFloat(KeyOf(eventKey), key, value);
}
void EventHelper::SetEventCustomBool(GameData::ConfigKey eventKey, const std::string& key, bool value) {
  SetEventCustomBool(KeyOf(eventKey), key, value);
}
void EventHelper::SetEventCustomString(GameData::ConfigKey eventKey, const std::string& key, const std::string& value) {
  SetEventCustomString(KeyOf(eventKey), key, value);
}
int EventHelper::GetEventCustomInt(GameData::ConfigKey eventKey, const std::string& key, int defaultValue) {
  return GetEventCustomInt(KeyOf(eventKey), key, defaultValue);
}
float EventHelper::GetEventCustomFloat(GameData::ConfigKey eventKey, const std::string& key, float defaultValue) {
  return GetEventCustomFloat(KeyOf(eventKey), key, defaultValue);
}
bool EventHelper::GetEventCustomBool(GameData::ConfigKey eventKey, const std::string& key, bool defaultValue) {
  return GetEventCustomBool(KeyOf(eventKey), key, defaultValue);
}
std::string EventHelper::GetEventCustomString(GameData::ConfigKey eventKey, const std::string& key,
                                              const std::string& defaultValue) {
  return GetEventCustomString(KeyOf(eventKey), key, defaultValue);
}
