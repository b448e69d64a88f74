/*
 * Makes the local analytics and its journal on first use and keeps both for later calls; an
 * implementation installed with Use is returned as it is.
 */
#include "sdk/analytics/CloudAnalytics.h"

#include "engine/core/Engine.h"
#include "sdk/analytics/LocalCloudAnalytics.h"

namespace sdk {

ICloudAnalytics& CloudAnalytics::Current() { return eng::Engine::Get().Service<CloudAnalytics>().Get(); }

ICloudAnalytics& CloudAnalytics::Get() {
  if (!current_) current_ = std::make_shared<LocalCloudAnalytics>(Journal());
  return *current_;
}

std::shared_ptr<AnalyticsJournal> CloudAnalytics::Journal() {
  if (!journal_) journal_ = std::make_shared<AnalyticsJournal>(AnalyticsJournal::DefaultPath());
  return journal_;
}

}  // namespace sdk
