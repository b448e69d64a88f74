/*
 * Brings the player's services up in a fixed order and gives the rest of the game short static
 * access to them. Waking connects the outlets; Init then registers the events, loads the record,
 * runs the one-time steps and last of all marks the services initialised if a record is there.
 * That mark is what IsInit reports.
 */
#include "game/boot/GameRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Transform.h"
#include "game/boot/GameLinks.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/services/InAppPurchaseManager.h"
#include "game/services/OvAnalyticsProp.h"
#include "game/services/OvPlatformLoginProp.h"
#include "game/services/ShopSystem.h"
#include "game/tutorial/TutorialConfig.h"

#include <functional>
#include <stdexcept>

namespace {

// Logs a failing step under its name and goes on, so a broken shop does not keep sign-in or the
// store from starting. The record's load runs outside this guard.
void InitializeGuarded(const char* what, const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    eng::LogFailure(fmt::format("[GameRoot] {} initialisation failed: ", what));
  }
}

}  // namespace

GameRoot::GameRoot() = default;
GameRoot::~GameRoot() = default;

// The static shortcuts pass through here, so without a root they throw; the member versions go
// straight to GameServices.
GameRoot& GameRoot::Root() {
  GameRoot* root = Instance();
  if (!root) throw std::logic_error("[GameRoot] The object \"GameRoot\" has no GameRoot component");
  return *root;
}

UserDataSystem& GameRoot::UserDataSys() { return GameServices::UDS(); }
ShopSystem& GameRoot::ShopSys() { return GameServices::SHS(); }
OvAnalyticsProp& GameRoot::AnalyticsProp() { return GameServices::TAP(); }
OvPlatformLoginProp& GameRoot::LoginProp() { return GameServices::PLP(); }

UserDataSystem& GameRoot::UDS() { return Root().UserDataSys(); }
ShopSystem& GameRoot::SHS() { return Root().ShopSys(); }
OvAnalyticsProp& GameRoot::TAP() { return Root().AnalyticsProp(); }
OvPlatformLoginProp& GameRoot::PLP() { return Root().LoginProp(); }

bool GameRoot::IsInit() const { return GameServices::IsInitialized(); }

void GameRoot::Init() {
  GameServices& services = GameServices::Get();
  UserDataSystem& userData = services.UserDataSys();
  GameLinks::ConnectEvents();
  userData.Load();
  // A later Init reloads the record but skips these steps. The flag is set before they run, so a
  // failed step is not tried again.
  if (!servicesInitialized_) {
    servicesInitialized_ = true;
    InitializeGuarded("Shop", [&services] { services.ShopSys().Init(); });
    InitializeGuarded("Sign-in", [&services] { services.LoginProp().Init(); });
    InitializeGuarded("Tutorial configuration", [] { TutorialConfig::Initialize(); });
    // After the record: the store delivers unconfirmed purchases once it has started.
    InitializeGuarded("Store", [] {
      if (InAppPurchaseManager* store = InAppPurchaseManager::Instance()) store->Init();
    });
  }
  // Depends on the record alone, not on the steps above. A reload that leaves no record switches
  // the mark off again.
  services.SetInitialized(userData.userData != nullptr);
  if (!IsInit()) eng::Log::Error("[GameRoot] No player record is loaded; saving stays off");
}

void GameRoot::OnSingletonAwake() {
  // Done on waking so that the load's subscribers are in place when Init loads the record.
  GameLinks::Connect();
  // The attribution service's answers are heard through this child (the ad service looks for it).
  if (!GetGameObject().GetTransform().Find("AppsflyerCallback"))
    eng::GameObject::Create("AppsflyerCallback", &GetGameObject().GetTransform());
}

void GameRoot::Update() { GameServices::PLP().Update(); }
