#pragma once
// The game's root services, one set per engine (made on first use, destroyed with the engine):
// the player data, the shop dispatch, the analytics facade and the sign-in facade. Every layer
// above core reaches them through the static shortcuts here; the composition root (GameRoot)
// runs their start-up. Made, they register the player-data service with the shared code's links
// (CoreLinks::userData) and clear it when they go; GameLinks connects the rest.
#include <memory>

namespace eng {
class Engine;
}

class UserDataSystem;
class ShopSystem;
class OvAnalyticsProp;
class OvPlatformLoginProp;

class GameServices {
 public:
  explicit GameServices(eng::Engine& engine);
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  // The running engine's services. Throws std::logic_error when no engine runs.
  static GameServices& Get();
  static GameServices* TryGet();

  UserDataSystem& UserDataSys() { return *userDataSys_; }
  ShopSystem& ShopSys() { return *shopSys_; }
  OvAnalyticsProp& AnalyticsProp() { return *analyticsProp_; }
  OvPlatformLoginProp& LoginProp() { return *loginProp_; }

  static UserDataSystem& UDS() { return Get().UserDataSys(); }
  static ShopSystem& SHS() { return Get().ShopSys(); }
  static OvAnalyticsProp& TAP() { return Get().AnalyticsProp(); }
  static OvPlatformLoginProp& PLP() { return Get().LoginProp(); }

  // Whether the root's start-up has loaded a player record in the running engine (set by
  // GameRoot::Init through SetInitialized); false without an engine. Saving and the default
  // analytics parameters wait for it.
  static bool IsInitialized();
  void SetInitialized(bool initialized);

 private:
  std::unique_ptr<OvAnalyticsProp> analyticsProp_;
  std::unique_ptr<UserDataSystem> userDataSys_;
  std::unique_ptr<ShopSystem> shopSys_;
  std::unique_ptr<OvPlatformLoginProp> loginProp_;
};
