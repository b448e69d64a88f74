#pragma once
// The rules of the timed events over the save record. Four slots (E_EventType) each run one event
// at a time, taken in turn from the enabled EventData rows of the slot (lowest `order` first,
// equal orders in table order, looping). Every run is an instance "{key}_v{version}" with its own
// EventRecord: dates, event inventory and custom data. Dates come from the game clock: an
// instance ends at 09:00 (the next day's when it starts at 09:00 or later) plus event_period - 1
// days and its grace window lasts grace_period more days; both ends are inclusive.
//
// The lookups the rest of the game asks (the current event of a slot, whether an event is active,
// the rotation step) go through the registered event service (IEventService, EventService here);
// while none is registered no event runs. Everything else reads and writes the record directly.
// Every operation that takes an event key also takes the ConfigKey whose Config value is the key.
// Main thread only.
#include "game/core/ConfigKey.h"
#include "game/core/E_EventType.h"
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"
#include "game/events/E_EventStatus.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {
class Engine;
}
namespace GameData {
class EventData;
}
class EventRecord;
class EventProgress;

class EventHelper {
 public:
  static constexpr int EVENT_RESET_HOUR = 9;
  // The items a mini-game instance starts with.
  static constexpr int MINI_GAME_START_ITEMS = 10;

  // ---- Rotation
  // Start-up: CleanupExpiredEvents.
  static void Initialize();
  // Removes every record whose grace period is over (strictly), its mirror entries too; saves
  // with the file when it removed one.
  static void CleanupExpiredEvents();
  using EventCallback = std::function<void(const GameData::EventData&)>;
  // One rotation step of the slot (the event service's), then onEventExpired with the event it
  // completed and onEventStarted with the one it started, each only when that happened. A call
  // for a slot whose step is running is logged and skipped; a failing callback is logged and
  // does not stop the other; a failure of the step reaches the caller after the callbacks.
  static void CheckAndStartNextEvent(E_EventType eventType, const EventCallback& onEventExpired,
                                     const EventCallback& onEventStarted);
  // The slot's current row (from the event service): the running instance's even when it has
  // expired but is not completed yet, else the next one; none without enabled rows.
  static std::shared_ptr<GameData::EventData> GetCurrentEvent(E_EventType eventType, bool enableLoop);
  // The rule behind GetCurrentEvent.
  static std::shared_ptr<GameData::EventData> FindCurrentEvent(E_EventType eventType, bool enableLoop);
  // The row the slot starts next: the lowest order above the slot's CompletedOrder; with
  // enableLoop the lowest order of all when none is above. Creates the slot's progress entry.
  static std::shared_ptr<GameData::EventData> GetNextEvent(E_EventType eventType, bool enableLoop);
  // Starts a new instance of the key; false when it was refused (logged).
  static bool StartEvent(const std::string& eventKey);
  static bool StartEvent(GameData::ConfigKey key);
  // Marks the key's event completed in its slot; with enableLoop after the slot's highest order
  // the rotation starts over. The record stays.
  static void CompleteEvent(const std::string& eventKey, bool enableLoop);
  static void CompleteEvent(GameData::ConfigKey key, bool enableLoop);
  static std::vector<std::shared_ptr<GameData::EventData>> GetAllAvailableEvents(bool enableLoop);
  static void ResetEventProgress(E_EventType eventType);
  static bool IsAllEventsCompleted(E_EventType eventType);
  static float GetEventProgress(E_EventType eventType);
  static int GetEventLoopCount(E_EventType eventType);
  static int GetTotalEventCount(E_EventType eventType);

  // ---- Instances and status
  // "{key}_v{version}" of the key's current instance (version 1 when none is stored).
  static std::string GetFullEventId(const std::string& eventKey);
  // The live record of the key's current instance; none without player data, for an empty key or
  // when the instance has no record.
  static EventRecord* GetEventRecord(const std::string& eventKey);
  static EventRecord* GetEventRecord(GameData::ConfigKey key);
  static E_EventStatus GetEventStatus(const std::string& eventKey);
  static E_EventStatus GetEventStatus(GameData::ConfigKey key);
  // Status Active (asked of the event service).
  static bool IsEventActive(const std::string& eventKey);
  static bool IsEventActive(GameData::ConfigKey key);
  // Status Active or GracePeriod.
  static bool IsEventInGracePeriod(const std::string& eventKey);
  static bool IsEventInGracePeriod(GameData::ConfigKey key);
  static std::vector<std::shared_ptr<GameData::EventData>> GetAllActiveEvents();
  static std::vector<std::shared_ptr<GameData::EventData>> GetAllEventsInGracePeriod();

  // ---- Event inventory (only writer)
  static LargeNumber GetEventItemCount(const std::string& eventKey, E_ItemType type);
  static LargeNumber GetEventItemCount(GameData::ConfigKey key, E_ItemType type);
  // Only while Active; publishes the count and saves without the file.
  static bool AddEventItem(const std::string& eventKey, E_ItemType type, const LargeNumber& count);
  static bool AddEventItem(GameData::ConfigKey key, E_ItemType type, const LargeNumber& count);
  // While Active or GracePeriod and enough is held; publishes and saves without the file.
  static bool SubEventItem(const std::string& eventKey, E_ItemType type, const LargeNumber& count);
  static bool SubEventItem(GameData::ConfigKey key, E_ItemType type, const LargeNumber& count);
  // Run after a medal is added (the rank race's grade check); empty unless connected.
  struct Hooks {
    explicit Hooks(eng::Engine&) {}
    std::function<void()> onMedalAdded;
  };

  // ---- Custom data of the current instance (setters save without the file)
  static void SetEventCustomInt(const std::string& eventKey, const std::string& key, int value);
  static void SetEventCustomFloat(const std::string& eventKey, const std::string& key, float value);
  static void SetEventCustomBool(const std::string& eventKey, const std::string& key, bool value);
  static void SetEventCustomString(const std::string& eventKey, const std::string& key, const std::string& value);
  static int GetEventCustomInt(const std::string& eventKey, const std::string& key, int defaultValue);
  static float GetEventCustomFloat(const std::string& eventKey, const std::string& key, float defaultValue);
  static bool GetEventCustomBool(const std::string& eventKey, const std::string& key, bool defaultValue);
  static std::string GetEventCustomString(const std::string& eventKey, const std::string& key,
                                          const std::string& defaultValue);
  static void SetEventCustomInt(GameData::ConfigKey eventKey, const std::string& key, int value);
  static void SetEventCustomFloat(GameData::ConfigKey eventKey, const std::string& key, float value);
  static void SetEventCustomBool(GameData::ConfigKey eventKey, const std::string& key, bool value);
  static void SetEventCustomString(GameData::ConfigKey eventKey, const std::string& key, const std::string& value);
  static int GetEventCustomInt(GameData::ConfigKey eventKey, const std::string& key, int defaultValue);
  static float GetEventCustomFloat(GameData::ConfigKey eventKey, const std::string& key, float defaultValue);
  static bool GetEventCustomBool(GameData::ConfigKey eventKey, const std::string& key, bool defaultValue);
  static std::string GetEventCustomString(GameData::ConfigKey eventKey, const std::string& key,
                                          const std::string& defaultValue);

  // ---- Helpers
  // The item type whose member name is exactly the key (numbers refused).
  static std::optional<E_ItemType> ParseItemType(const std::string& eventKey);
  // The first row with the key (enabled or not); none without one.
  static std::shared_ptr<GameData::EventData> FindRow(const std::string& eventKey);

  // The slots whose rotation step runs now, owned by the running engine.
  struct State {
    explicit State(eng::Engine&) {}
    std::set<E_EventType> processing;
  };

 private:
  static EventProgress* FindProgress(E_EventType eventType);
  static EventProgress& GetOrAddProgress(E_EventType eventType);
  static std::vector<std::shared_ptr<GameData::EventData>> EnabledRows(E_EventType eventType);
};
