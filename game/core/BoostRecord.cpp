/*
 * Stores a timed booster as a JSON object and restores it from one. The keys must be spelled alike
 * in both functions. CustomData is handed to the field helpers as a whole map, so its entries are
 * not checked here.
 */
#include "game/core/BoostRecord.h"

#include "game/core/RecordJson.h"

void to_json(nlohmann::json& j, const BoostRecord& r) {
  j = nlohmann::json::object();
  record_json::WriteField(j, "BoostType", r.BoostType);
  record_json::WriteField(j, "StartDate", r.StartDate);
  record_json::WriteField(j, "EndDate", r.EndDate);
  record_json::WriteField(j, "IsChecked", r.IsChecked);
  record_json::WriteField(j, "CustomData", r.CustomData);
}

void from_json(const nlohmann::json& j, BoostRecord& r) {
  record_json::RequireObject(j, "BoostRecord");
  record_json::ReadField(j, "BoostType", r.BoostType);
  record_json::ReadField(j, "StartDate", r.StartDate);
  record_json::ReadField(j, "EndDate", r.EndDate);
  record_json::ReadField(j, "IsChecked", r.IsChecked);
  record_json::ReadField(j, "CustomData", r.CustomData);
}
