#pragma once
// The dependency check for play: answers Available after the setting
// "cloud.dependency_check_seconds" of real time.
#include "sdk/cloud/ICloudDependencies.h"

namespace sdk {

class LocalCloudDependencies : public ICloudDependencies {
 public:
  explicit LocalCloudDependencies(double delaySeconds);
  eng::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;

 private:
  double delaySeconds_;
};

}  // namespace sdk
