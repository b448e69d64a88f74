#pragma once
// The cloud backend SDK's dependency check: whether the services it needs are present on the
// device (or could be fixed), answered asynchronously on the main thread.
#include "engine/core/Task.h"

namespace sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailableOther
};

class ICloudDependencies {
 public:
  virtual ~ICloudDependencies() = default;
  virtual eng::Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
};

}  // namespace sdk
