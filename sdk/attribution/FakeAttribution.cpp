/*
 * Stores what each call passes in public fields, where a test can look at it, and holds the
 * response handler until RaiseRequestResponse calls it directly. Init and Start are recorded
 * separately, with no order enforced between them.
 */
#include "sdk/attribution/FakeAttribution.h"

#include <stdexcept>

namespace sdk {

void FakeAttribution::Init(const std::string& key, const std::string& id) {
  initialised = true;
  devKey = key;
  appId = id;
}

void FakeAttribution::Start() { ++startCount; }

void FakeAttribution::SetCustomerUserId(const std::string& id) { customerUserId = id; }

void FakeAttribution::SetCurrencyCode(const std::string& code) { currencyCode = code; }

void FakeAttribution::SendEvent(const std::string& name, const std::optional<TextMap>& values) {
  if (failWith) throw std::runtime_error(*failWith);
  // The currency is copied with the event, so a later SetCurrencyCode does not alter events
  // already recorded.
  events.push_back(Event{name, values, currencyCode});
}

void FakeAttribution::LogAdRevenue(const AttributionAdRevenue& revenue) {
  if (failWith) throw std::runtime_error(*failWith);
  adRevenues.push_back(revenue);
}

void FakeAttribution::Log(const std::string& tag, const std::string& message) { logs.emplace_back(tag, message); }

void FakeAttribution::SetRequestResponseHandler(ResponseHandler handler) { handler_ = std::move(handler); }

void FakeAttribution::RaiseRequestResponse(int statusCode) {
  if (handler_) handler_(statusCode);
}

}  // namespace sdk
