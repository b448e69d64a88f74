/*
 * Keeps events in call order, and while a failure text is set throws before recording.
 */
#include "sdk/analytics/FakeCloudAnalytics.h"

#include <stdexcept>

namespace sdk {

void FakeCloudAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (failWith) throw std::runtime_error(*failWith);
  events.push_back(Event{name, parameters});
}

}  // namespace sdk
