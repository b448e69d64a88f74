/*
 * Creates the analytics backends and passes events on to them. The order in which the constructor
 * adds them must match the Analytics enum, because TargetEvent, AppsflyerSendReadyLog and the
 * failure log use its values as list indexes.
 */
#include "game/services/OvAnalyticsProp.h"

#include "engine/core/Log.h"
#include "game/services/OvAppsflyerProp.h"
#include "game/services/OvFirebaseProp.h"

#include <exception>

OvAnalyticsProp::OvAnalyticsProp() {
  analyticsList.push_back(std::make_unique<OvFirebaseProp>());
  analyticsList.push_back(std::make_unique<OvAppsflyerProp>());
}

OvAnalyticsProp::~OvAnalyticsProp() = default;

void OvAnalyticsProp::AllEvent(IngameEventType eventType, const std::string& eventName, const AnalyticsArgs& args) {
  for (size_t i = 0; i < analyticsList.size(); ++i) {
    try {
      analyticsList[i]->Event(eventType, eventName, args);
    } catch (const std::exception& e) {
      eng::Log::Error("[OvAnalyticsProp] {} failed in backend {}: {}", eventName,
                      i == static_cast<size_t>(Analytics::Firebase) ? "Firebase" : "Appsflyer", e.what());
    }
  }
}

void OvAnalyticsProp::TargetEvent(Analytics analytics, IngameEventType eventType, const std::string& eventName,
                                  const AnalyticsArgs& args) {
  // An index outside the list throws std::out_of_range. Unlike in AllEvent, an exception from the
  // backend reaches the caller.
  analyticsList.at(static_cast<size_t>(analytics))->Event(eventType, eventName, args);
}

void OvAnalyticsProp::InAppPurchaseEvent(const AnalyticsArgs& args) {
  for (const auto& backend : analyticsList) backend->InAppPurchaseEvent(args);
}

void OvAnalyticsProp::AppsflyerSendReadyLog() {
  // The cast is unchecked and relies on the constructor having put the OvAppsflyerProp at this
  // index.
  static_cast<OvAppsflyerProp&>(*analyticsList.at(static_cast<size_t>(Analytics::Appsflyer)))
      .AppsflyerReadyLogComplete();
}
