#pragma once
// Push messaging for play: one token per run ("local-token-" and 32 random hex digits), told to
// every subscriber in the next frame.
#include "sdk/cloud/IMessaging.h"

#include <map>
#include <memory>

namespace sdk {

class LocalMessaging : public IMessaging {
 public:
  eng::Subscription OnTokenReceived(TokenHandler onToken) override;

 private:
  std::string token_;
  std::map<int, TokenHandler> handlers_;
  int next_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk
