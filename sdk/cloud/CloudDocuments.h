#pragma once
// Which document database the running game uses: the local one (LocalCloudDocuments over the
// setting "cloud.database", seeded from content/Cloud/settings.json, signed in as the
// authentication service's current user) unless another was installed. An engine service.
#include "sdk/cloud/ICloudDocuments.h"

#include <memory>

namespace eng {
class Engine;
}

namespace sdk {

class CloudDocuments {
 public:
  explicit CloudDocuments(eng::Engine&) {}
  static ICloudDocuments& Current();
  ICloudDocuments& Get();
  void Use(std::shared_ptr<ICloudDocuments> implementation) { current_ = std::move(implementation); }

 private:
  std::shared_ptr<ICloudDocuments> current_;
};

}  // namespace sdk
