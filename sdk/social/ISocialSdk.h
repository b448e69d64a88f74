#pragma once
// The social network's SDK: initialised once with a completion callback and a callback for when
// it hides or shows the game (its own screens over the game); app activations are reported once
// it is initialised. Callbacks come on the main thread.
#include <functional>

namespace sdk {

class ISocialSdk {
 public:
  using InitCallback = std::function<void()>;
  // true: the game is shown again; false: the SDK hides it.
  using HideUnityCallback = std::function<void(bool isGameShown)>;

  virtual ~ISocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Init(InitCallback onInitComplete, HideUnityCallback onHideUnity) = 0;
  virtual void ActivateApp() = 0;
};

}  // namespace sdk
