/*
 * Turns the typed parameter list into one JSON object and passes it to the shared journal, whose
 * write errors reach the caller.
 */
#include "sdk/analytics/LocalCloudAnalytics.h"

#include <stdexcept>

namespace sdk {

LocalCloudAnalytics::LocalCloudAnalytics(std::shared_ptr<AnalyticsJournal> journal) : journal_(std::move(journal)) {
  if (!journal_) throw std::invalid_argument("LocalCloudAnalytics needs a journal");
}

void LocalCloudAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  nlohmann::json params = nlohmann::json::object();
  // Each value keeps its own JSON type; a repeated name overwrites the earlier value.
  for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  journal_->Append(kBackend, name, params);
}

}  // namespace sdk
