#pragma once
// What the ad-mediation SDK reports about its ads: the ad information of a loaded or shown ad,
// the error information of a failure, and one event record for every format and kind.
#include <string>

namespace sdk {

enum class AdFormat { Rewarded, Interstitial, Banner };

enum class AdEventKind {
  Loaded,
  LoadFailed,
  Displayed,
  DisplayFailed,
  Clicked,
  Hidden,
  RewardReceived,
  RevenuePaid,
  Collapsed,
  Expanded,
};

struct AdInfo {
  std::string networkName;
  double revenue = 0;    // US dollars per impression, as the network reports it
  std::string adFormat;  // "REWARDED", "INTER", "BANNER"
  std::string adUnitId;
  std::string placement;
};

struct AdErrorInfo {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct AdEvent {
  AdFormat format = AdFormat::Rewarded;
  AdEventKind kind = AdEventKind::Loaded;
  std::string adUnitId;
  AdInfo info;        // all kinds but LoadFailed
  AdErrorInfo error;  // LoadFailed, DisplayFailed
  AdReward reward;    // RewardReceived
};

// "Rewarded", "Interstitial", "Banner"; "Loaded", "LoadFailed", ...
const char* AdFormatName(AdFormat format);
const char* AdEventKindName(AdEventKind kind);

}  // namespace sdk
