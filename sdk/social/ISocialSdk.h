#pragma once
// The social network's SDK: initialised once with a completion callback and a callback for when
// it hides or shows the game (its own screens over the game); app activations are reported once
// it is initialised; a login with read permissions answers with the access token of a logged-in
// player. Callbacks come on the main thread.
#include <functional>
#include <string>
#include <vector>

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

  struct LoginResult {
    bool isLoggedIn = false;
    // The access token of a logged-in player (a secret: never logged).
    std::string accessToken;
  };
  using LoginCallback = std::function<void(const LoginResult&)>;
  // Asks the player to log in with the read permissions; onResult is called once.
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback onResult) = 0;
};

}  // namespace sdk
