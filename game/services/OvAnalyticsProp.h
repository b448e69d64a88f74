#pragma once
// The analytics facade: every event goes to the cloud analytics first, then to the
// attribution service. Owned by the game root for the life of the process.
#include "game/services/IAnalytics.h"

#include <memory>
#include <string>
#include <vector>

class OvAnalyticsProp {
 public:
  // The backend's index in the list.
  enum class Analytics { Firebase = 0, Appsflyer = 1 };

  OvAnalyticsProp();
  ~OvAnalyticsProp();
  OvAnalyticsProp(const OvAnalyticsProp&) = delete;
  OvAnalyticsProp& operator=(const OvAnalyticsProp&) = delete;

  // Every backend in list order; each is guarded: a backend that throws has its failure logged
  // and the backends after it still get the event.
  void AllEvent(IngameEventType eventType, const std::string& eventName, const AnalyticsArgs& args);
  void TargetEvent(Analytics analytics, IngameEventType eventType, const std::string& eventName,
                   const AnalyticsArgs& args);
  void InAppPurchaseEvent(const AnalyticsArgs& args);
  // The attribution service has answered: its held-back events go out.
  void AppsflyerSendReadyLog();

  const std::vector<std::unique_ptr<IAnalytics>>& AnalyticsList() const { return analyticsList; }

 private:
  std::vector<std::unique_ptr<IAnalytics>> analyticsList;
};
