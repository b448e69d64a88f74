#pragma once
// The cloud backend's analytics as a backend of the facade: events with typed parameters.
#include "game/services/IAnalytics.h"

class OvFirebaseProp : public IAnalytics {
 public:
  void Event(IngameEventType eventType, const std::string& eventName, const AnalyticsArgs& args) override;
  // The cloud analytics takes no purchase event.
  void InAppPurchaseEvent(const AnalyticsArgs& args) override;
};
