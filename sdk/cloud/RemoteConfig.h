#pragma once
// Which remote configuration the running game uses: the local one (no remote values: every fetch
// succeeds and every key keeps its default) unless another was installed (tests install a fake).
// An engine service.
#include "sdk/cloud/IRemoteConfig.h"

#include <memory>

namespace eng {
class Engine;
}

namespace sdk {

class RemoteConfig {
 public:
  explicit RemoteConfig(eng::Engine&) {}
  static IRemoteConfig& Current();
  IRemoteConfig& Get();
  void Use(std::shared_ptr<IRemoteConfig> implementation) { current_ = std::move(implementation); }

 private:
  std::shared_ptr<IRemoteConfig> current_;
};

}  // namespace sdk
