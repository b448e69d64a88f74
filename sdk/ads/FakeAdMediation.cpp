#include "sdk/ads/FakeAdMediation.h"

namespace sdk {

void FakeAdMediation::InitializeSdk(InitializedCallback onInitialized) {
  ++initCalls;
  onInitialized_ = std::move(onInitialized);
}

void FakeAdMediation::CompleteInit(const AdSdkConfiguration& configuration) {
  initialized = true;
  if (onInitialized_) onInitialized_(configuration);
}

}  // namespace sdk
