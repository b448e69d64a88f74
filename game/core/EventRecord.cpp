/*
 * Writes an EventRecord as a JSON object and reads it back under the same keys, including the item
 * counts and the custom text values. The key strings are the stored format, so a changed key no
 * longer finds older data.
 */
#include "game/core/EventRecord.h"

#include "game/core/RecordJson.h"

void to_json(nlohmann::json& j, const EventRecord& r) {
  j = nlohmann::json::object();
  record_json::WriteField(j, "EventId", r.EventId);
  record_json::WriteField(j, "EventVersion", r.EventVersion);
  record_json::WriteField(j, "StartDate", r.StartDate);
  record_json::WriteField(j, "EndDate", r.EndDate);
  record_json::WriteField(j, "GracePeriodEnd", r.GracePeriodEnd);
  record_json::WriteField(j, "EventInventory", r.EventInventory);
  record_json::WriteField(j, "CustomData", r.CustomData);
}

// Fills r in place, so if a field throws, the fields before it already hold their new values.
void from_json(const nlohmann::json& j, EventRecord& r) {
  record_json::RequireObject(j, "EventRecord");
  record_json::ReadField(j, "EventId", r.EventId);
  record_json::ReadField(j, "EventVersion", r.EventVersion);
  record_json::ReadField(j, "StartDate", r.StartDate);
  record_json::ReadField(j, "EndDate", r.EndDate);
  record_json::ReadField(j, "GracePeriodEnd", r.GracePeriodEnd);
  record_json::ReadField(j, "EventInventory", r.EventInventory);
  record_json::ReadField(j, "CustomData", r.CustomData);
}
