#pragma once
// The cloud backend's push messaging: the registration tokens it hands out to this app. A token
// is a secret: it stays in memory and never reaches a log.
#include "engine/reactive/Subscription.h"

#include <functional>
#include <string>

namespace sdk {

class IMessaging {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  virtual ~IMessaging() = default;
  // onToken hears every token from now on (the current one first, in a later frame), on the main
  // thread.
  virtual eng::Subscription OnTokenReceived(TokenHandler onToken) = 0;
};

}  // namespace sdk
