#pragma once
// The composition root: the persistent component that runs the start-up of the game's root
// services (GameServices: the player data, the shop dispatch, the analytics facade, the sign-in
// facade), connects the lower layers' outlets to the layers above them, and steps the sign-in
// facade every frame. Its static shortcuts forward to the running engine's GameServices.
#include "game/core/Singleton.h"

class UserDataSystem;
class ShopSystem;
class OvAnalyticsProp;
class OvPlatformLoginProp;

class GameRoot : public Singleton<GameRoot> {
 public:
  GameRoot();
  ~GameRoot() override;

  UserDataSystem& UserDataSys();
  ShopSystem& ShopSys();
  OvAnalyticsProp& AnalyticsProp();
  OvPlatformLoginProp& LoginProp();

  // The services of the root (the root object is found or created on first access).
  // std::logic_error when an object named "GameRoot" exists without the component.
  static UserDataSystem& UDS();
  static ShopSystem& SHS();
  static OvAnalyticsProp& TAP();
  static OvPlatformLoginProp& PLP();

  // True once Init has loaded a player record (GameServices::isInit).
  bool IsInit() const;

  // Loads the player data (every call), and on the first call also sets up the shop, the sign-in
  // facade and the tutorial configuration; a failure of one of those is logged and the others go
  // on. IsInit follows whether a player record is loaded.
  void Init();

 protected:
  // Connects the lower layers' outlets (GameLinks) and gives the root its child
  // "AppsflyerCallback", through which the attribution service's answers are heard.
  void OnSingletonAwake() override;
  // The sign-in facade's per-frame step.
  void Update() override;

 private:
  static GameRoot& Root();

  bool servicesInitialized_ = false;
};
