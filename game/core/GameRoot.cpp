#include "game/core/GameRoot.h"

#include "game/core/UserDataSystem.h"
#include "game/services/OvAnalyticsProp.h"

#include <stdexcept>

GameRoot::GameRoot()
    : userDataSys_(std::make_unique<UserDataSystem>()), analyticsProp_(std::make_unique<OvAnalyticsProp>()) {}

GameRoot::~GameRoot() = default;

GameRoot& GameRoot::Root() {
  GameRoot* root = Instance();
  if (!root) throw std::logic_error("[GameRoot] The object \"GameRoot\" has no GameRoot component");
  return *root;
}

UserDataSystem& GameRoot::UDS() { return Root().UserDataSys(); }

OvAnalyticsProp& GameRoot::TAP() { return Root().AnalyticsProp(); }
