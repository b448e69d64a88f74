/*
 * Converts a rewarded-ad record to and from a JSON object. Both functions must use the same three
 * key strings, or a stored value is not found on load.
 */
#include "game/core/AdRewardRecord.h"

#include "game/core/RecordJson.h"

void to_json(nlohmann::json& j, const AdRewardRecord& r) {
  j = nlohmann::json::object();
  record_json::WriteField(j, "count", r.count);
  record_json::WriteField(j, "type", r.type);
  record_json::WriteField(j, "rewardDate", r.rewardDate);
}

void from_json(const nlohmann::json& j, AdRewardRecord& r) {
  record_json::RequireObject(j, "AdRewardRecord");
  record_json::ReadField(j, "count", r.count);
  record_json::ReadField(j, "type", r.type);
  record_json::ReadField(j, "rewardDate", r.rewardDate);
}
