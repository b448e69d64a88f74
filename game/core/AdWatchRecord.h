#pragma once
// Today's ad counts and the interstitial pacing time (UserData::AdWatchRecord).
#include "engine/time/DateTime.h"

#include <nlohmann/json_fwd.hpp>

class AdWatchRecord {
 public:
  int rewardAdCount = 0;
  int interstitialAdCount = 0;
  // Time of the last counted ad of either kind.
  eng::DateTime watchDate;
  // The last counted ad + 4 minutes.
  eng::DateTime nextInterstitalAdTime;
};

void to_json(nlohmann::json& j, const AdWatchRecord& r);
void from_json(const nlohmann::json& j, AdWatchRecord& r);
