#pragma once
// What the player data needs of the timed events: the event running in a slot, the rank race's
// current score item, and the items held in the running event's record. The event service
// registers itself with Use(); while none is registered no event runs (no current event, no
// event items, nothing granted).
#include "game/core/E_EventType.h"
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"

#include <exception>
#include <memory>
#include <string>

namespace GameData {
class EventData;
}

class IEventService {
 public:
  virtual ~IEventService() = default;

  // The event row that runs in the slot now (or the next one of the rotation), or none.
  virtual std::shared_ptr<GameData::EventData> GetCurrentEvent(E_EventType type, bool enableLoop) = 0;
  // The event_key of that row; empty for none.
  virtual std::string GetCurrentEventKey(E_EventType type, bool enableLoop) = 0;
  // The rank race's score item now, or E_ItemType::None.
  virtual E_ItemType GetCurrentRankItemType() = 0;
  // The count in the event's current record; 0 without a record or entry.
  virtual LargeNumber GetEventItemCount(const std::string& eventKey, E_ItemType type) = 0;
  // Adds to / subtracts from the event's current record (publishing the new count); false when
  // the event does not take it.
  virtual bool AddEventItem(const std::string& eventKey, E_ItemType type, const LargeNumber& count) = 0;
  virtual bool SubEventItem(const std::string& eventKey, E_ItemType type, const LargeNumber& count) = 0;
  // After a load: drops the event records whose grace period has ended.
  virtual void Initialize() = 0;
  // The event of that key is in its active period. By default: it is its slot's current event.
  virtual bool IsEventActive(const std::string& eventKey);

  // What one rotation step of a slot did: the event it completed and the one it started (each
  // none when that did not happen), and the step's failure, if any, after what it did before it.
  struct RotationStep {
    std::shared_ptr<GameData::EventData> expired;
    std::shared_ptr<GameData::EventData> started;
    std::exception_ptr error;
  };
  // One rotation step of the slot. A service without a rotation changes nothing.
  virtual RotationStep AdvanceRotation(E_EventType type) {
    (void)type;
    return {};
  }

  // The running engine's registered service (CoreLinks::events), or null.
  static IEventService* Current();
  static void Use(std::shared_ptr<IEventService> service);
};
