#pragma once
// Which push messaging the running game uses: the local one unless another was installed. An
// engine service.
#include "sdk/cloud/IMessaging.h"

#include <memory>

namespace eng {
class Engine;
}

namespace sdk {

class Messaging {
 public:
  explicit Messaging(eng::Engine&) {}
  static IMessaging& Current();
  IMessaging& Get();
  void Use(std::shared_ptr<IMessaging> implementation) { current_ = std::move(implementation); }

 private:
  std::shared_ptr<IMessaging> current_;
};

}  // namespace sdk
