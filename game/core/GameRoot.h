#pragma once
// The root persistent service: owns the plain services that the whole game reaches through
// its static shortcuts, for the life of the process.
#include "game/core/Singleton.h"

#include <memory>

class UserDataSystem;
class OvAnalyticsProp;

class GameRoot : public Singleton<GameRoot> {
 public:
  GameRoot();
  ~GameRoot() override;

  UserDataSystem& UserDataSys() { return *userDataSys_; }
  OvAnalyticsProp& AnalyticsProp() { return *analyticsProp_; }

  // The services of the root (found or created on first access). std::logic_error when an
  // object named "GameRoot" exists without the component.
  static UserDataSystem& UDS();
  static OvAnalyticsProp& TAP();

  bool IsInit() const { return isInit; }

  // False until the root's initialisation (loading the player data) has run.
  bool isInit = false;

 private:
  static GameRoot& Root();

  std::unique_ptr<UserDataSystem> userDataSys_;
  std::unique_ptr<OvAnalyticsProp> analyticsProp_;
};
