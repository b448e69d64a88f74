#pragma once
// One analytics backend of the facade.
//
// Arguments: an empty list means no parameters; otherwise the first entry is the event's
// parameter list, and a first entry of another kind counts as an empty list. The purchase
// event takes four texts.
#include "game/core/OvParameter.h"
#include "game/services/IngameEventType.h"

#include <string>
#include <variant>
#include <vector>

using AnalyticsArg = std::variant<std::vector<OvParameter>, std::string>;
using AnalyticsArgs = std::vector<AnalyticsArg>;

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void Event(IngameEventType eventType, const std::string& eventName, const AnalyticsArgs& args) = 0;
  virtual void InAppPurchaseEvent(const AnalyticsArgs& args) = 0;
};
