#pragma once
// The cloud backend's analytics: named events with typed parameters.
#include "sdk/analytics/AnalyticsParameter.h"

#include <string>
#include <vector>

namespace sdk {

class ICloudAnalytics {
 public:
  virtual ~ICloudAnalytics() = default;
  // Logs one event; an empty list logs it without parameters. Failures throw.
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace sdk
