/*
 * Sends events and ad revenue to the journal and plays the service's answer with a timer. Start
 * and the handler setter meet in a shared state object, which the timer watches without owning.
 * The customer id and the currency code are just held in memory: neither is added to the journal
 * lines.
 */
#include "sdk/attribution/LocalAttribution.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <stdexcept>

namespace sdk {

LocalAttribution::LocalAttribution(std::shared_ptr<AnalyticsJournal> journal, double responseDelaySeconds)
    : journal_(std::move(journal)), responseDelaySeconds_(responseDelaySeconds) {
  if (!journal_) throw std::invalid_argument("LocalAttribution needs a journal");
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(responseDelaySeconds_ >= 0))
    throw std::invalid_argument("attribution.response_delay_seconds must be 0 or more");
}

void LocalAttribution::Init(const std::string& devKey, const std::string& appId) {
  initialised_ = true;
  devKey_ = devKey;
  appId_ = appId;
  eng::Log::Info("[Attribution] Initialised for app {} (developer key {})", appId_,
                 devKey_.empty() ? "missing" : "set");
}

void LocalAttribution::Start() {
  if (!initialised_) eng::Log::Warning("[Attribution] Started before Init");
  // A weak reference lets the timer outlive this object: once the state is gone, the callback does
  // nothing. The handler is looked up when the timer fires, so one set after Start but before the
  // delay ends still gets the 200.
  std::weak_ptr<State> weak = state_;
  eng::Scheduler::Current().AddTimer(eng::TimeKind::Realtime, responseDelaySeconds_, [weak] {
    if (auto state = weak.lock())
      if (state->handler) state->handler(200);
  });
}

void LocalAttribution::SetCustomerUserId(const std::string& id) { customerUserId_ = id; }

void LocalAttribution::SetCurrencyCode(const std::string& code) { currencyCode_ = code; }

void LocalAttribution::SendEvent(const std::string& name, const std::optional<TextMap>& values) {
  // No map is journalled as null, an empty map as {}.
  nlohmann::json params = nullptr;
  if (values) params = nlohmann::json(*values);
  journal_->Append(kBackend, name, params);
}

void LocalAttribution::LogAdRevenue(const AttributionAdRevenue& revenue) {
  nlohmann::json params{{"monetization_network", revenue.monetizationNetwork},
                        {"mediation_network", revenue.mediationNetwork},
                        {"currency", revenue.currency},
                        {"revenue", revenue.revenue},
                        {"extra", revenue.extra}};
  journal_->Append(kBackend, "ad_revenue", params);
}

void LocalAttribution::Log(const std::string& tag, const std::string& message) {
  eng::Log::Info("[{}] {}", tag, message);
}

void LocalAttribution::SetRequestResponseHandler(ResponseHandler handler) { state_->handler = std::move(handler); }

}  // namespace sdk
