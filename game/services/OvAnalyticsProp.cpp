#include "game/services/OvAnalyticsProp.h"

#include "game/services/OvAppsflyerProp.h"
#include "game/services/OvFirebaseProp.h"

OvAnalyticsProp::OvAnalyticsProp() {
  analyticsList.push_back(std::make_unique<OvFirebaseProp>());
  analyticsList.push_back(std::make_unique<OvAppsflyerProp>());
}

OvAnalyticsProp::~OvAnalyticsProp() = default;

void OvAnalyticsProp::AllEvent(IngameEventType eventType, const std::string& eventName, const AnalyticsArgs& args) {
  for (const auto& backend : analyticsList) backend->Event(eventType, eventName, args);
}

void OvAnalyticsProp::TargetEvent(Analytics analytics, IngameEventType eventType, const std::string& eventName,
                                  const AnalyticsArgs& args) {
  analyticsList.at(static_cast<size_t>(analytics))->Event(eventType, eventName, args);
}

void OvAnalyticsProp::InAppPurchaseEvent(const AnalyticsArgs& args) {
  for (const auto& backend : analyticsList) backend->InAppPurchaseEvent(args);
}

void OvAnalyticsProp::AppsflyerSendReadyLog() {
  static_cast<OvAppsflyerProp&>(*analyticsList.at(static_cast<size_t>(Analytics::Appsflyer)))
      .AppsflyerReadyLogComplete();
}
