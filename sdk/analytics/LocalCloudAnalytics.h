#pragma once
// The cloud analytics for play: every event goes to the analytics journal with the backend
// "cloud_analytics" and its parameters as a JSON object of typed values.
#include "sdk/analytics/AnalyticsJournal.h"
#include "sdk/analytics/ICloudAnalytics.h"

#include <memory>

namespace sdk {

class LocalCloudAnalytics : public ICloudAnalytics {
 public:
  static constexpr const char* kBackend = "cloud_analytics";

  explicit LocalCloudAnalytics(std::shared_ptr<AnalyticsJournal> journal);
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

 private:
  std::shared_ptr<AnalyticsJournal> journal_;
};

}  // namespace sdk
