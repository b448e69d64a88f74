/*
 * Converts the list to and from JSON through the record_json helpers, checking for an object
 * before the member is read.
 */
#include "game/core/NamesList.h"

#include "game/core/RecordJson.h"

void to_json(nlohmann::json& j, const NamesList& list) {
  j = nlohmann::json::object();
  record_json::WriteField(j, "names", list.names);
}

void from_json(const nlohmann::json& j, NamesList& list) {
  record_json::RequireObject(j, "NamesList");
  record_json::ReadField(j, "names", list.names);
}
