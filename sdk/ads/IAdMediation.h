#pragma once
// The ad-mediation SDK's start: the SDK key is set, then the SDK is initialised and reports its
// configuration (the player's country code) once, on the main thread. Loading and showing ads
// belong to the ad service.
#include <functional>
#include <string>

namespace sdk {

struct AdSdkConfiguration {
  std::string countryCode;
};

class IAdMediation {
 public:
  using InitializedCallback = std::function<void(const AdSdkConfiguration&)>;

  virtual ~IAdMediation() = default;
  // The key is a secret: implementations never log or record it in the clear.
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  virtual void InitializeSdk(InitializedCallback onInitialized) = 0;
  virtual bool IsInitialized() const = 0;
};

}  // namespace sdk
