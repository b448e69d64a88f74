/*
 * Creates the four services with the root object and sets them up in Init, player data first. The
 * static shortcuts all go through Root, and Update drives the sign-in facade each frame.
 */
#include "game/core/GameRoot.h"

#include "engine/core/Log.h"
#include "game/core/UserDataSystem.h"
#include "game/services/OvAnalyticsProp.h"
#include "game/services/OvPlatformLoginProp.h"
#include "game/services/ShopSystem.h"
#include "game/tutorial/TutorialConfig.h"

#include <functional>
#include <stdexcept>

namespace {

// Stops only exceptions derived from std::exception; anything else passes through to the caller of
// Init.
void InitializeGuarded(const char* what, const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& e) {
    eng::Log::Error("[GameRoot] {} initialisation failed: {}", what, e.what());
  }
}

}  // namespace

GameRoot::GameRoot()
    : userDataSys_(std::make_unique<UserDataSystem>()),
      shopSys_(std::make_unique<ShopSystem>()),
      analyticsProp_(std::make_unique<OvAnalyticsProp>()),
      loginProp_(std::make_unique<OvPlatformLoginProp>()) {}

// Defined here because unique_ptr needs the complete service types to delete them, and the header
// only declares them.
GameRoot::~GameRoot() = default;

GameRoot& GameRoot::Root() {
  GameRoot* root = Instance();
  if (!root) throw std::logic_error("[GameRoot] The object \"GameRoot\" has no GameRoot component");
  return *root;
}

UserDataSystem& GameRoot::UDS() { return Root().UserDataSys(); }
ShopSystem& GameRoot::SHS() { return Root().ShopSys(); }
OvAnalyticsProp& GameRoot::TAP() { return Root().AnalyticsProp(); }
OvPlatformLoginProp& GameRoot::PLP() { return Root().LoginProp(); }

void GameRoot::Init() {
  // Not guarded: an exception here leaves Init before any other service is set up.
  userDataSys_->Load();
  if (!servicesInitialized_) {
    // Set before the steps run, so a failed step is not tried again by a later Init.
    servicesInitialized_ = true;
    InitializeGuarded("Shop", [this] { shopSys_->Init(); });
    InitializeGuarded("Sign-in", [this] { loginProp_->Init(); });
    InitializeGuarded("Tutorial configuration", [] { TutorialConfig::Initialize(); });
  }
  isInit = userDataSys_->userData != nullptr;
  if (!isInit) eng::Log::Error("[GameRoot] No player record is loaded; saving stays off");
}

void GameRoot::Update() { loginProp_->Update(); }
