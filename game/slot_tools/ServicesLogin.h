#pragma once
// The package's online-services sign-in in a build without it: the first one becomes Instance (a
// later one destroys its own object), and its sign-in steps only log, on a worker thread, that
// this build has no online-services sign-in (the hint is logged back on the main thread).
// IsInternetReachable reports the device's network.
#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <string>

namespace Kestrom {

class ServicesLogin : public eng::Component {
 public:
  static constexpr const char* kHint =
      "[ServicesLogin] Online-services sign-in is not in this build (it needs the services build switch)";

  // The running engine's instance, or null.
  static ServicesLogin* Instance();

  eng::Task<void> InitializeAndSignIn();
  eng::Task<void> InitializeServices();
  void SwitchProfile(const std::string& /*profile*/) {}
  static bool IsInternetReachable();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Kestrom
