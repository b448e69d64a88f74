#pragma once
// Which ad-mediation SDK the running game uses: the local one unless another was installed (tests
// install a fake). An engine service.
#include "sdk/ads/IAdMediation.h"

#include <memory>

namespace eng {
class Engine;
}

namespace sdk {

class AdMediation {
 public:
  explicit AdMediation(eng::Engine&) {}
  static IAdMediation& Current();
  IAdMediation& Get();
  void Use(std::shared_ptr<IAdMediation> implementation) { current_ = std::move(implementation); }

 private:
  std::shared_ptr<IAdMediation> current_;
};

}  // namespace sdk
