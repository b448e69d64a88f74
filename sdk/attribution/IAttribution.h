#pragma once
// The attribution service: initialised with the developer key and the app-store id, started,
// told the customer user id; events with text maps, the purchase currency, ad-revenue records
// and its own log. It answers its requests with a status code through the request-response
// handler, which is called on the main thread.
#include "sdk/attribution/AttributionAdRevenue.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace sdk {

class IAttribution {
 public:
  using TextMap = std::map<std::string, std::string>;
  using ResponseHandler = std::function<void(int statusCode)>;

  virtual ~IAttribution() = default;

  // The developer key is a secret: implementations never log or record it in the clear.
  virtual void Init(const std::string& devKey, const std::string& appId) = 0;
  virtual void Start() = 0;
  virtual void SetCustomerUserId(const std::string& id) = 0;
  virtual void SetCurrencyCode(const std::string& code) = 0;
  // An event with a text map, or without one.
  virtual void SendEvent(const std::string& name, const std::optional<TextMap>& values) = 0;
  virtual void LogAdRevenue(const AttributionAdRevenue& revenue) = 0;
  virtual void Log(const std::string& tag, const std::string& message) = 0;
  virtual void SetRequestResponseHandler(ResponseHandler handler) = 0;
};

}  // namespace sdk
