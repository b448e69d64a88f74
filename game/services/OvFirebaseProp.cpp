/*
 * Forwards game events to the cloud analytics, turning a typed parameter list into the SDK's own
 * parameters, and drops purchases.
 */
#include "game/services/OvFirebaseProp.h"

#include "sdk/analytics/CloudAnalytics.h"

void OvFirebaseProp::Event(IngameEventType, const std::string& eventName, const AnalyticsArgs& args) {
  std::vector<sdk::AnalyticsParameter> parameters;
  // Without a list of OvParameter in args[0] the event goes out with its name alone.
  if (!args.empty())
    if (const auto* list = std::get_if<std::vector<OvParameter>>(&args[0]))
      for (const OvParameter& p : *list) parameters.push_back(p.ConvertToFirebaseParameter());
  sdk::CloudAnalytics::Current().LogEvent(eventName, parameters);
}

void OvFirebaseProp::InAppPurchaseEvent(const AnalyticsArgs&) {}
