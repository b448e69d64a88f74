#pragma once
// The attribution service for play: events and ad-revenue records go to the analytics journal
// with the backend "attribution"; Start answers one request with status 200 after the setting
// "attribution.response_delay_seconds" of real time, on the main thread. The developer key is
// kept in memory only.
#include "sdk/analytics/AnalyticsJournal.h"
#include "sdk/attribution/IAttribution.h"

#include <memory>

namespace sdk {

class LocalAttribution : public IAttribution {
 public:
  static constexpr const char* kBackend = "attribution";

  LocalAttribution(std::shared_ptr<AnalyticsJournal> journal, double responseDelaySeconds);

  void Init(const std::string& devKey, const std::string& appId) override;
  void Start() override;
  void SetCustomerUserId(const std::string& id) override;
  void SetCurrencyCode(const std::string& code) override;
  void SendEvent(const std::string& name, const std::optional<TextMap>& values) override;
  void LogAdRevenue(const AttributionAdRevenue& revenue) override;
  void Log(const std::string& tag, const std::string& message) override;
  void SetRequestResponseHandler(ResponseHandler handler) override;

 private:
  struct State {
    ResponseHandler handler;
  };
  std::shared_ptr<AnalyticsJournal> journal_;
  double responseDelaySeconds_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  bool initialised_ = false;
  std::string devKey_;
  std::string appId_;
  std::string customerUserId_;
  std::string currencyCode_;
};

}  // namespace sdk
