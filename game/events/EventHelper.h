#pragma once
// The event lookups the rest of the game asks about: the event that runs in a slot and whether an
// event is in its active period. Both read the registered event service (IEventService); while
// none is registered no event runs.
#include "game/core/E_EventType.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace eng {
class Engine;
}
namespace GameData {
class EventData;
}
class EventRecord;

class EventHelper {
 public:
  // The event row that runs in the slot of that type (with enableLoop, the next one of the
  // rotation when the current one has finished); none when the slot has no enabled event.
  static std::shared_ptr<GameData::EventData> GetCurrentEvent(E_EventType eventType, bool enableLoop);
  // The event of that key is the current event of its slot.
  static bool IsEventActive(const std::string& eventKey);

  using EventCallback = std::function<void(const GameData::EventData&)>;
  // One rotation step of the slot (the event service's), then onEventExpired with the event it
  // completed and onEventStarted with the one it started, each only when that happened. A call
  // for a slot whose step is running is logged and skipped; a failing callback is logged and
  // does not stop the other. Either callback may be empty.
  static void CheckAndStartNextEvent(E_EventType eventType, const EventCallback& onEventExpired,
                                     const EventCallback& onEventStarted);
  // The record of the event's current instance ("{key}_v{version}", version 1 when none is
  // stored); none without player data, for an empty key or when the instance has no record.
  static EventRecord* GetEventRecord(const std::string& eventKey);
  // "{key}_v{version}" of the key's current instance.
  static std::string GetFullEventId(const std::string& eventKey);

  // The slots whose rotation step runs now, owned by the running engine.
  struct State {
    explicit State(eng::Engine&) {}
    std::set<E_EventType> processing;
  };
};
