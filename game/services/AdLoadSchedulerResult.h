#pragma once
// The outcome of one ad load: the unit, the format, and the ad information of a loaded ad or
// the error information of a failed one. Made only through Success and Failure.
#include "game/services/AdType.h"
#include "sdk/ads/AdEvent.h"

#include <optional>
#include <string>

class AdLoadSchedulerResult {
 public:
  static AdLoadSchedulerResult Success(std::string adUnitId, AdType adType, sdk::AdInfo adInfo) {
    return AdLoadSchedulerResult(std::move(adUnitId), true, adType, std::move(adInfo), std::nullopt);
  }
  static AdLoadSchedulerResult Failure(std::string adUnitId, AdType adType, sdk::AdErrorInfo errorInfo) {
    return AdLoadSchedulerResult(std::move(adUnitId), false, adType, std::nullopt, std::move(errorInfo));
  }

  const std::string& AdUnitId() const { return adUnitId_; }
  bool IsSuccess() const { return isSuccess_; }
  AdType GetAdType() const { return adType_; }
  const std::optional<sdk::AdInfo>& AdInfo() const { return adInfo_; }
  const std::optional<sdk::AdErrorInfo>& ErrorInfo() const { return errorInfo_; }

 private:
  AdLoadSchedulerResult(std::string adUnitId, bool isSuccess, AdType adType, std::optional<sdk::AdInfo> adInfo,
                        std::optional<sdk::AdErrorInfo> errorInfo)
      : adUnitId_(std::move(adUnitId)),
        isSuccess_(isSuccess),
        adType_(adType),
        adInfo_(std::move(adInfo)),
        errorInfo_(std::move(errorInfo)) {}

  std::string adUnitId_;
  bool isSuccess_;
  AdType adType_;
  std::optional<sdk::AdInfo> adInfo_;
  std::optional<sdk::AdErrorInfo> errorInfo_;
};
