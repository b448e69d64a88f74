/*
 * Builds the local attribution on first use over the same journal object as the cloud analytics,
 * so both append under one mutex.
 */
#include "sdk/attribution/Attribution.h"

#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "sdk/analytics/CloudAnalytics.h"
#include "sdk/attribution/LocalAttribution.h"

namespace sdk {

IAttribution& Attribution::Current() { return eng::Engine::Get().Service<Attribution>().Get(); }

IAttribution& Attribution::Get() {
  if (!current_) {
    // Read once; an attribution already made keeps its delay.
    double delay = eng::Environment::Get().GetSettings().GetDouble("attribution.response_delay_seconds");
    current_ = std::make_shared<LocalAttribution>(engine_.Service<CloudAnalytics>().Journal(), delay);
  }
  return *current_;
}

}  // namespace sdk
