#pragma once
// The running game's event service: the timed events' rules (EventHelper) behind the interface
// the player data and the item store use. Boot registers it before the save record loads, so
// from then on the rotation runs, event items are counted in their instance's record and the
// post-load clean-up removes instances past their grace period.
#include "game/core/IEventService.h"

class EventService : public IEventService {
 public:
  std::shared_ptr<GameData::EventData> GetCurrentEvent(E_EventType type, bool enableLoop) override;
  std::string GetCurrentEventKey(E_EventType type, bool enableLoop) override;
  E_ItemType GetCurrentRankItemType() override;
  LargeNumber GetEventItemCount(const std::string& eventKey, E_ItemType type) override;
  bool AddEventItem(const std::string& eventKey, E_ItemType type, const LargeNumber& count) override;
  bool SubEventItem(const std::string& eventKey, E_ItemType type, const LargeNumber& count) override;
  void Initialize() override;
  // Status Active.
  bool IsEventActive(const std::string& eventKey) override;
  // One step of the slot: an instance past its grace period is completed and the next event
  // started; a slot without a running instance (none yet, completed, cleaned up, or dated in the
  // future) starts its next event. A start is reported only when its record was stored.
  RotationStep AdvanceRotation(E_EventType type) override;
};
