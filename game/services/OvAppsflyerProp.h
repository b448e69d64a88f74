#pragma once
// The attribution service as a backend of the facade: events with maps of texts, held back
// until the attribution service has answered its first request.
#include "game/services/IAnalytics.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class OvAppsflyerProp : public IAnalytics {
 public:
  using TextMap = std::map<std::string, std::string>;
  struct ReadyLog {
    std::string eventName;
    std::optional<TextMap> parameters;  // none when the event had no arguments
  };

  // Sends at once when the ad service says the attribution service has answered, else holds
  // the event back. A parameter key that repeats fails the event (std::invalid_argument).
  void Event(IngameEventType eventType, const std::string& eventName, const AnalyticsArgs& args) override;
  // Sends the name and the map at once, whatever the ready flag says.
  void EventWithParameter(const std::string& eventName, const TextMap& args);
  // Four texts: the currency code, the product id, the revenue, the order id. Sets the
  // currency code and sends "af_purchase" at once.
  void InAppPurchaseEvent(const AnalyticsArgs& args) override;
  // Sends every held-back event in arrival order and empties the list.
  void AppsflyerReadyLogComplete();

  const std::vector<ReadyLog>& LogReady() const { return list_LogReady; }

 private:
  std::vector<ReadyLog> list_LogReady;
};
