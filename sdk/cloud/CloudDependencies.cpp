/*
 * Makes the local dependency check on first use with the delay from the settings, then returns
 * that same object until Use replaces it.
 */
#include "sdk/cloud/CloudDependencies.h"

#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "sdk/cloud/LocalCloudDependencies.h"

namespace sdk {

ICloudDependencies& CloudDependencies::Current() { return eng::Engine::Get().Service<CloudDependencies>().Get(); }

ICloudDependencies& CloudDependencies::Get() {
  if (!current_)
    current_ = std::make_shared<LocalCloudDependencies>(
        eng::Environment::Get().GetSettings().GetDouble("cloud.dependency_check_seconds"));
  return *current_;
}

}  // namespace sdk
