#pragma once
// Which local-notifications package the running game uses: the local one unless another was
// installed (tests install a fake). An engine service.
#include "sdk/notifications/ILocalNotifications.h"

#include <memory>

namespace eng {
class Engine;
}

namespace sdk {

class Notifications {
 public:
  explicit Notifications(eng::Engine&) {}
  static ILocalNotifications& Current();
  ILocalNotifications& Get();
  void Use(std::shared_ptr<ILocalNotifications> implementation) { current_ = std::move(implementation); }

 private:
  std::shared_ptr<ILocalNotifications> current_;
};

}  // namespace sdk
