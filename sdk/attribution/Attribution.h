#pragma once
// Which attribution service the running game uses: an engine service that hands out the
// current implementation, the local one unless another was installed (tests install a fake).
#include "sdk/attribution/IAttribution.h"

#include <memory>

namespace eng {
class Engine;
}

namespace sdk {

class Attribution {
 public:
  explicit Attribution(eng::Engine& engine) : engine_(engine) {}

  // The running engine's attribution service (made on first use).
  static IAttribution& Current();

  IAttribution& Get();
  void Use(std::shared_ptr<IAttribution> implementation) { current_ = std::move(implementation); }

 private:
  eng::Engine& engine_;
  std::shared_ptr<IAttribution> current_;
};

}  // namespace sdk
