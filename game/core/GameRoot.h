#pragma once
// The root persistent service: owns the plain services that the whole game reaches through its
// static shortcuts (the player data, the shop dispatch, the analytics facade, the sign-in facade)
// for the life of the process, and loads the player data at start-up (Init).
#include "game/core/Singleton.h"

#include <memory>

class UserDataSystem;
class ShopSystem;
class OvAnalyticsProp;
class OvPlatformLoginProp;

class GameRoot : public Singleton<GameRoot> {
 public:
  GameRoot();
  ~GameRoot() override;

  UserDataSystem& UserDataSys() { return *userDataSys_; }
  ShopSystem& ShopSys() { return *shopSys_; }
  OvAnalyticsProp& AnalyticsProp() { return *analyticsProp_; }
  OvPlatformLoginProp& LoginProp() { return *loginProp_; }

  // The services of the root (found or created on first access). std::logic_error when an
  // object named "GameRoot" exists without the component.
  static UserDataSystem& UDS();
  static ShopSystem& SHS();
  static OvAnalyticsProp& TAP();
  static OvPlatformLoginProp& PLP();

  bool IsInit() const { return isInit; }

  // Loads the player data (every call), and on the first call also sets up the shop, the sign-in
  // facade and the tutorial configuration; a failure of one of those is logged and the others go
  // on. isInit follows whether a player record is loaded.
  void Init();

  // True once Init has loaded a player record.
  bool isInit = false;

 protected:
  // The sign-in facade's per-frame step.
  void Update() override;

 private:
  static GameRoot& Root();

  std::unique_ptr<UserDataSystem> userDataSys_;
  std::unique_ptr<ShopSystem> shopSys_;
  std::unique_ptr<OvAnalyticsProp> analyticsProp_;
  std::unique_ptr<OvPlatformLoginProp> loginProp_;
  bool servicesInitialized_ = false;
};
