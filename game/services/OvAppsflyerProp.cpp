/*
 * Sends events to the attribution service, or holds them in list_LogReady while the ad manager has
 * not yet reported the service as initialised. Parameters are converted to text before that
 * choice, so a held event keeps the values it had when it was raised. AppsflyerReadyLogComplete
 * later sends the held events in their original order. Purchases and EventWithParameter skip the
 * queue.
 */
#include "game/services/OvAppsflyerProp.h"

#include "engine/core/Log.h"
#include "game/services/AdManager.h"
#include "sdk/attribution/Attribution.h"

#include <stdexcept>

namespace {
// Without an ad manager the answer is false, so events are held rather than lost.
bool AttributionAnswered() {
  AdManager* ads = AdManager::Instance();
  return ads && ads->IsInitAppsflyer();
}
}  // namespace

void OvAppsflyerProp::Event(IngameEventType, const std::string& eventName, const AnalyticsArgs& args) {
  std::optional<TextMap> values;
  // No arguments leave the values unset, while a first argument that is not a parameter list gives
  // a set but empty map.
  if (!args.empty()) {
    values.emplace();
    if (const auto* list = std::get_if<std::vector<OvParameter>>(&args[0])) {
      for (const OvParameter& p : *list) {
        auto [key, text] = p.ConvertToKeyValuePair();
        // emplace keeps the first value of a repeated key, so a duplicate is reported instead of
        // being silently dropped.
        if (!values->emplace(key, text).second)
          throw std::invalid_argument("[OvAppsflyerProp] The parameter \"" + key + "\" of " + eventName +
                                      " is given twice");
      }
    }
  }
  if (AttributionAnswered()) {
    eng::Log::Info("sendEvent = " + eventName);
    sdk::Attribution::Current().SendEvent(eventName, values);
  } else {
    eng::Log::Info("sendEvent ready = " + eventName);
    list_LogReady.push_back(ReadyLog{eventName, std::move(values)});
  }
}

void OvAppsflyerProp::EventWithParameter(const std::string& eventName, const TextMap& args) {
  sdk::Attribution::Current().SendEvent(eventName, args);
}

void OvAppsflyerProp::InAppPurchaseEvent(const AnalyticsArgs& args) {
  // All four texts are checked before the service is touched, so a bad call changes neither the
  // currency nor sends a partial event.
  std::string texts[4];
  for (size_t i = 0; i < 4; ++i) {
    const std::string* text = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    if (!text)
      throw std::invalid_argument(
          "[OvAppsflyerProp] InAppPurchaseEvent needs four texts: currency code, product id, revenue, order id");
    texts[i] = *text;
  }
  sdk::IAttribution& attribution = sdk::Attribution::Current();
  attribution.SetCurrencyCode(texts[0]);
  attribution.SendEvent("af_purchase", TextMap{{"af_content_id", texts[1]},
                                               {"af_content_type", "InApp"},
                                               {"af_currency", texts[0]},
                                               {"af_quantity", "1"},
                                               {"af_order_id", texts[3]},
                                               {"af_revenue", texts[2]}});
}

void OvAppsflyerProp::AppsflyerReadyLogComplete() {
  // One at a time, each removed once sent: when the attribution service refuses one, it and
  // the events after it stay held for the next answer, and none is sent twice.
  while (!list_LogReady.empty()) {
    const ReadyLog& log = list_LogReady.front();
    eng::Log::Info("sendEvnet(list_LogReady) = " + log.eventName);
    sdk::Attribution::Current().SendEvent(log.eventName, log.parameters);
    // log refers to the front entry, so it must not be used after this erase.
    list_LogReady.erase(list_LogReady.begin());
  }
}
