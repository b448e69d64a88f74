/*
 * Converts the ad counters and their two times to and from a JSON object, one key per field, with
 * the same keys in both directions.
 */
#include "game/core/AdWatchRecord.h"

#include "game/core/RecordJson.h"

void to_json(nlohmann::json& j, const AdWatchRecord& r) {
  j = nlohmann::json::object();
  record_json::WriteField(j, "rewardAdCount", r.rewardAdCount);
  record_json::WriteField(j, "interstitialAdCount", r.interstitialAdCount);
  record_json::WriteField(j, "watchDate", r.watchDate);
  // The key's spelling is part of the stored format, so it must stay identical to the one in
  // from_json.
  record_json::WriteField(j, "nextInterstitalAdTime", r.nextInterstitalAdTime);
}

void from_json(const nlohmann::json& j, AdWatchRecord& r) {
  record_json::RequireObject(j, "AdWatchRecord");
  record_json::ReadField(j, "rewardAdCount", r.rewardAdCount);
  record_json::ReadField(j, "interstitialAdCount", r.interstitialAdCount);
  record_json::ReadField(j, "watchDate", r.watchDate);
  record_json::ReadField(j, "nextInterstitalAdTime", r.nextInterstitalAdTime);
}
