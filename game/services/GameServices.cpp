/*
 * Builds the root services for one engine and lends the player-data service to CoreLinks as a raw
 * pointer, so shared code can reach it without owning it. The static accessors hold nothing
 * themselves; each looks the set up through the running engine.
 */
#include "game/services/GameServices.h"

#include "engine/core/Engine.h"
#include "game/core/CoreLinks.h"
#include "game/core/UserDataSystem.h"
#include "game/services/OvAnalyticsProp.h"
#include "game/services/OvPlatformLoginProp.h"
#include "game/services/ShopSystem.h"

GameServices::GameServices(eng::Engine& engine)
    : analyticsProp_(std::make_unique<OvAnalyticsProp>()),
      userDataSys_(std::make_unique<UserDataSystem>()),
      shopSys_(std::make_unique<ShopSystem>()),
      loginProp_(std::make_unique<OvPlatformLoginProp>()) {
  engine.Service<CoreLinks>().userData = userDataSys_.get();
}

GameServices::~GameServices() {
  // Clears the link only while it still points at this set's own service, so another set's
  // registration is left alone. This runs before the members are destroyed, so the link does not
  // outlive its target.
  if (CoreLinks* links = CoreLinks::TryGet(); links && links->userData == userDataSys_.get()) links->userData = nullptr;
}

GameServices& GameServices::Get() { return eng::Engine::Get().Service<GameServices>(); }

GameServices* GameServices::TryGet() {
  eng::Engine* engine = eng::Engine::TryGet();
  return engine ? engine->TryService<GameServices>() : nullptr;
}

bool GameServices::IsInitialized() {
  GameServices* services = TryGet();
  return services && services->userDataSys_->IsRootReady();
}

void GameServices::SetInitialized(bool initialized) { userDataSys_->SetRootReady(initialized); }
