#include "game/services/GameServices.h"

#include "engine/core/Engine.h"
#include "game/core/CoreLinks.h"
#include "game/core/IGameAnalytics.h"
#include "game/core/UserDataSystem.h"
#include "game/services/AdManager.h"
#include "game/services/OvAnalyticsProp.h"
#include "game/services/OvPlatformLoginProp.h"
#include "game/services/ShopSystem.h"

namespace {

// Const::SendLog's events go to every analytics backend.
class AnalyticsLink final : public IGameAnalytics {
 public:
  explicit AnalyticsLink(OvAnalyticsProp& analytics) : analytics_(analytics) {}
  void SendEvent(const std::string& eventName, std::vector<OvParameter> parameters) override {
    analytics_.AllEvent(IngameEventType::None, eventName, AnalyticsArgs{AnalyticsArg(std::move(parameters))});
  }

 private:
  OvAnalyticsProp& analytics_;
};

}  // namespace

GameServices::GameServices(eng::Engine& engine)
    : analyticsProp_(std::make_unique<OvAnalyticsProp>()),
      userDataSys_(std::make_unique<UserDataSystem>()),
      shopSys_(std::make_unique<ShopSystem>()),
      loginProp_(std::make_unique<OvPlatformLoginProp>()) {
  CoreLinks& links = engine.Service<CoreLinks>();
  links.userData = userDataSys_.get();
  links.analytics = std::make_shared<AnalyticsLink>(*analyticsProp_);
  userDataSys_->ConnectInappPurchase(shopSys_.get());
  userDataSys_->ShowRewardAd = [](E_AdReward reward, E_ResetType reset, std::function<void(bool)> onResult) {
    AdManager::Instance()->ShowRewardAd(reward, reset, std::move(onResult));
  };
}

GameServices::~GameServices() {
  if (CoreLinks* links = CoreLinks::TryGet()) {
    if (links->userData == userDataSys_.get()) links->userData = nullptr;
    links->analytics.reset();
  }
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
