#pragma once
// Which store the running game uses: an engine service that hands out the current
// implementation, the local one unless another was installed (tests install a fake).
#include "sdk/store/IStore.h"

#include <memory>

namespace eng {
class Engine;
}

namespace sdk {

class Store {
 public:
  explicit Store(eng::Engine&) {}

  // The running engine's store (made on first use).
  static IStore& Current();

  IStore& Get();
  void Use(std::shared_ptr<IStore> implementation) { current_ = std::move(implementation); }

 private:
  std::shared_ptr<IStore> current_;
};

}  // namespace sdk
