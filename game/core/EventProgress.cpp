/*
 * Converts an EventProgress to and from a JSON object with one key per field. Both functions must
 * use the same keys, because a field handled in only one of them does not survive a save and load.
 */
#include "game/core/EventProgress.h"

#include "game/core/RecordJson.h"

void to_json(nlohmann::json& j, const EventProgress& r) {
  // Replaces whatever j held, so no old keys remain.
  j = nlohmann::json::object();
  record_json::WriteField(j, "EventKey", r.EventKey);
  record_json::WriteField(j, "CompletedOrder", r.CompletedOrder);
  record_json::WriteField(j, "IsCompleted", r.IsCompleted);
  record_json::WriteField(j, "CompletedDate", r.CompletedDate);
  record_json::WriteField(j, "LoopCount", r.LoopCount);
}

void from_json(const nlohmann::json& j, EventProgress& r) {
  record_json::RequireObject(j, "EventProgress");
  record_json::ReadField(j, "EventKey", r.EventKey);
  record_json::ReadField(j, "CompletedOrder", r.CompletedOrder);
  record_json::ReadField(j, "IsCompleted", r.IsCompleted);
  record_json::ReadField(j, "CompletedDate", r.CompletedDate);
  record_json::ReadField(j, "LoopCount", r.LoopCount);
}
