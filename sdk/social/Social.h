#pragma once
// Which social network SDK the running game uses: the local one unless another was installed
// (tests install a fake). An engine service.
#include "sdk/social/ISocialSdk.h"

#include <memory>

namespace eng {
class Engine;
}

namespace sdk {

class Social {
 public:
  explicit Social(eng::Engine&) {}
  static ISocialSdk& Current();
  ISocialSdk& Get();
  void Use(std::shared_ptr<ISocialSdk> implementation) { current_ = std::move(implementation); }

 private:
  std::shared_ptr<ISocialSdk> current_;
};

}  // namespace sdk
