#pragma once
// A scriptable cloud analytics for tests: records every event; can be made to fail.
#include "sdk/analytics/ICloudAnalytics.h"

#include <optional>
#include <string>
#include <vector>

namespace sdk {

class FakeCloudAnalytics : public ICloudAnalytics {
 public:
  struct Event {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
  };

  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

  std::vector<Event> events;
  // When set, every LogEvent throws std::runtime_error with this text (and records nothing).
  std::optional<std::string> failWith;
};

}  // namespace sdk
