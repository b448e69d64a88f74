/*
 * Passes event queries and item bookings straight to EventHelper and Event_RankUtils, and adds the
 * step that moves a slot on to its next event. The service keeps no state: a step reads the slot's
 * entry in the user data and makes its changes through EventHelper. What happened, a caught
 * exception included, comes back in the RotationStep, where an empty one means that nothing
 * changed.
 */
#include "game/events/EventService.h"

#include "game/core/EventProgress.h"
#include "game/core/EventRecord.h"
#include "game/core/UserData.h"
#include "game/core/UserDataSystem.h"
#include "game/data/EventData.h"
#include "game/events/EventHelper.h"
#include "game/events/Event_RankUtils.h"

#include <exception>

std::shared_ptr<GameData::EventData> EventService::GetCurrentEvent(E_EventType type, bool enableLoop) {
  return EventHelper::FindCurrentEvent(type, enableLoop);
}

std::string EventService::GetCurrentEventKey(E_EventType type, bool enableLoop) {
  std::shared_ptr<GameData::EventData> row = GetCurrentEvent(type, enableLoop);
  return row ? row->event_key : std::string();
}

E_ItemType EventService::GetCurrentRankItemType() { return Event_RankUtils::GetCurrentItemType(); }

LargeNumber EventService::GetEventItemCount(const std::string& eventKey, E_ItemType type) {
  return EventHelper::GetEventItemCount(eventKey, type);
}

bool EventService::AddEventItem(const std::string& eventKey, E_ItemType type, const LargeNumber& count) {
  return EventHelper::AddEventItem(eventKey, type, count);
}

bool EventService::SubEventItem(const std::string& eventKey, E_ItemType type, const LargeNumber& count) {
  return EventHelper::SubEventItem(eventKey, type, count);
}

void EventService::Initialize() { EventHelper::Initialize(); }

bool EventService::IsEventActive(const std::string& eventKey) {
  return EventHelper::GetEventStatus(eventKey) == E_EventStatus::Active;
}

IEventService::RotationStep EventService::AdvanceRotation(E_EventType type) {
  RotationStep step;
  try {
    if (!GetCurrentEvent(type, true)) return step;
    UserDataSystem* uds = UserDataSystem::TryCurrent();
    if (!uds || !uds->userData) return step;
    // Taken by value, so the key used in the cases below stays the same even if completing the
    // event changes the slot's entry.
    const EventProgress progress = uds->userData->EventProgressMap[type];
    auto startNext = [&] {
      std::shared_ptr<GameData::EventData> next = EventHelper::GetNextEvent(type, true);
      if (next && EventHelper::StartEvent(next->event_key)) step.started = next;
    };
    // The key is tested for emptiness before the record lookup. A key whose record is gone counts
    // as not running, so the slot can start again.
    const bool running = !progress.IsCompleted && !progress.EventKey.empty() &&
                         EventHelper::GetEventRecord(progress.EventKey) != nullptr;
    if (!running) {
      startNext();
      return step;
    }
    switch (EventHelper::GetEventStatus(progress.EventKey)) {
      case E_EventStatus::Active:
      // The grace period still occupies the slot, so no successor starts until it is over.
      case E_EventStatus::GracePeriod:
        break;
      case E_EventStatus::Expired:
        // The row is fetched before the instance is completed, and the slot is completed before
        // its successor is chosen.
        step.expired = EventHelper::FindRow(progress.EventKey);
        EventHelper::CompleteEvent(progress.EventKey, true);
        startNext();
        break;
      case E_EventStatus::NotStarted:
        startNext();
        break;
    }
  } catch (...) {
    // Fields filled before the throw stay set: if starting the successor throws, the step carries
    // both the expired row and the error.
    step.error = std::current_exception();
  }
  return step;
}
