#pragma once
// A scriptable ad-mediation start for tests: records the calls and reports the configuration
// when told.
#include "sdk/ads/IAdMediation.h"

namespace sdk {

class FakeAdMediation : public IAdMediation {
 public:
  void SetSdkKey(const std::string& sdkKey) override { keySet = !sdkKey.empty(); }
  void InitializeSdk(InitializedCallback onInitialized) override;
  bool IsInitialized() const override { return initialized; }
  // Marks the SDK initialised and calls the callback.
  void CompleteInit(const AdSdkConfiguration& configuration = {"US"});

  bool keySet = false;
  bool initialized = false;
  int initCalls = 0;

 private:
  InitializedCallback onInitialized_;
};

}  // namespace sdk
