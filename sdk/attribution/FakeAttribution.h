#pragma once
// A scriptable attribution service for tests: records every call, raises the request
// response when told, and can be made to fail.
#include "sdk/attribution/IAttribution.h"

#include <optional>
#include <string>
#include <vector>

namespace sdk {

class FakeAttribution : public IAttribution {
 public:
  struct Event {
    std::string name;
    std::optional<TextMap> values;
    std::string currencyCode;  // the currency code set when the event was sent
  };

  void Init(const std::string& devKey, const std::string& appId) override;
  void Start() override;
  void SetCustomerUserId(const std::string& id) override;
  void SetCurrencyCode(const std::string& code) override;
  void SendEvent(const std::string& name, const std::optional<TextMap>& values) override;
  void LogAdRevenue(const AttributionAdRevenue& revenue) override;
  void Log(const std::string& tag, const std::string& message) override;
  void SetRequestResponseHandler(ResponseHandler handler) override;

  // Calls the request-response handler (when one is set) with the status code.
  void RaiseRequestResponse(int statusCode);

  bool initialised = false;
  std::string devKey;
  std::string appId;
  int startCount = 0;
  std::string customerUserId;
  std::string currencyCode;
  std::vector<Event> events;
  std::vector<AttributionAdRevenue> adRevenues;
  std::vector<std::pair<std::string, std::string>> logs;
  // When set, SendEvent and LogAdRevenue throw std::runtime_error with this text.
  std::optional<std::string> failWith;

 private:
  ResponseHandler handler_;
};

}  // namespace sdk
