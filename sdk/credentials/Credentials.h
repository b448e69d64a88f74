#pragma once
// Which credential storage the running game uses: an engine service that hands out the current
// implementation, the in-memory one unless another was installed.
#include "sdk/credentials/ICredentialStore.h"

#include <memory>

namespace eng {
class Engine;
}

namespace sdk {

class Credentials {
 public:
  explicit Credentials(eng::Engine&) {}

  // The running engine's storage (made on first use).
  static ICredentialStore& Current();

  ICredentialStore& Get();
  void Use(std::shared_ptr<ICredentialStore> implementation) { current_ = std::move(implementation); }

 private:
  std::shared_ptr<ICredentialStore> current_;
};

}  // namespace sdk
