#pragma once
// Which cloud analytics the running game uses: an engine service that hands out the current
// implementation, the local one unless another was installed (tests install a fake).
#include "sdk/analytics/AnalyticsJournal.h"
#include "sdk/analytics/ICloudAnalytics.h"

#include <memory>

namespace eng {
class Engine;
}

namespace sdk {

class CloudAnalytics {
 public:
  explicit CloudAnalytics(eng::Engine&) {}

  // The running engine's analytics (made on first use).
  static ICloudAnalytics& Current();

  ICloudAnalytics& Get();
  void Use(std::shared_ptr<ICloudAnalytics> implementation) { current_ = std::move(implementation); }

  // The journal shared by the local analytics and attribution stand-ins.
  std::shared_ptr<AnalyticsJournal> Journal();

 private:
  std::shared_ptr<ICloudAnalytics> current_;
  std::shared_ptr<AnalyticsJournal> journal_;
};

}  // namespace sdk
