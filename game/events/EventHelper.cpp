#include "game/events/EventHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/EnumTable.h"
#include "game/core/EventRecord.h"
#include "game/core/IEventService.h"
#include "game/core/UserData.h"
#include "game/core/UserDataSystem.h"
#include "game/data/EventData.h"

#include <fmt/format.h>

#include <exception>

namespace {

void RunGuarded(const EventHelper::EventCallback& callback, const char* callbackName,
                const std::shared_ptr<GameData::EventData>& row) {
  if (!callback || !row) return;
  try {
    callback(*row);
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[EventUtils] Exception in ") + callbackName + " callback: " + e.what());
  }
}

}  // namespace

std::shared_ptr<GameData::EventData> EventHelper::GetCurrentEvent(E_EventType eventType, bool enableLoop) {
  IEventService* events = IEventService::Current();
  if (!events) return nullptr;
  return events->GetCurrentEvent(eventType, enableLoop);
}

bool EventHelper::IsEventActive(const std::string& eventKey) {
  if (eventKey.empty()) return false;
  IEventService* events = IEventService::Current();
  if (!events) return false;
  for (const auto& entry : EnumTable<E_EventType>::kEntries) {
    std::shared_ptr<GameData::EventData> current = events->GetCurrentEvent(entry.value, false);
    if (current && current->event_key == eventKey) return true;
  }
  return false;
}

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
    step = events->AdvanceRotation(eventType);
  } catch (...) {
    state.processing.erase(eventType);
    throw;
  }
  state.processing.erase(eventType);
  RunGuarded(onEventExpired, "onEventExpired", step.expired);
  RunGuarded(onEventStarted, "onEventStarted", step.started);
}

std::string EventHelper::GetFullEventId(const std::string& eventKey) {
  int version = 1;
  if (UserDataSystem* uds = UserDataSystem::TryCurrent(); uds && uds->userData) {
    const auto& versions = uds->userData->EventVersionMap;
    if (auto it = versions.find(eventKey); it != versions.end()) version = it->second;
  }
  return fmt::format("{0}_v{1}", eventKey, version);
}

EventRecord* EventHelper::GetEventRecord(const std::string& eventKey) {
  if (eventKey.empty()) return nullptr;
  UserDataSystem* uds = UserDataSystem::TryCurrent();
  if (!uds || !uds->userData) return nullptr;
  auto& records = uds->userData->EventRecordMap;
  auto it = records.find(GetFullEventId(eventKey));
  return it == records.end() ? nullptr : &it->second;
}
