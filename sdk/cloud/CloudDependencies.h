#pragma once
// Which dependency check the running game uses: the local one unless another was installed (tests
// install a fake). An engine service.
#include "sdk/cloud/ICloudDependencies.h"

#include <memory>

namespace eng {
class Engine;
}

namespace sdk {

class CloudDependencies {
 public:
  explicit CloudDependencies(eng::Engine&) {}
  static ICloudDependencies& Current();
  ICloudDependencies& Get();
  void Use(std::shared_ptr<ICloudDependencies> implementation) { current_ = std::move(implementation); }

 private:
  std::shared_ptr<ICloudDependencies> current_;
};

}  // namespace sdk
