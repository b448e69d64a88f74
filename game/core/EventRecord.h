/*
 * Keeps the dates, item counts and custom values of an event together in one record.
 */
#pragma once
// One event instance (UserData::EventRecordMap, keyed by EventId).
#include "engine/time/DateTime.h"
#include "game/core/CustomDataValues.h"
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>

// Passes itself to its base as the template argument, so the base can reach this class's members
// without virtual calls.
class EventRecord : public custom_data::TypedAccess<EventRecord> {
 public:
  std::string EventId;
  int EventVersion = 0;
  eng::DateTime StartDate;
  eng::DateTime EndDate;
  eng::DateTime GracePeriodEnd;
  std::map<E_ItemType, LargeNumber> EventInventory;
  std::map<std::string, std::string> CustomData;
};

void to_json(nlohmann::json& j, const EventRecord& r);
void from_json(const nlohmann::json& j, EventRecord& r);
