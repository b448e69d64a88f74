/*
 * Plugs the features into the outlets that lower layers call, so those layers need not know the
 * features. The adapter classes keep no state: a call goes straight on to the feature, and most
 * lambdas look up their target when called, so what is loaded or replaced later is seen without
 * connecting again. Connect can be repeated because it overwrites each outlet and drops its old
 * subscriptions before making new ones. It has to come before the record's load, since its
 * subscribers act on that load.
 */
#include "game/boot/GameLinks.h"

#include "engine/core/Engine.h"
#include "engine/reactive/Subscription.h"
#include "game/boot/PopupLayerPresenter.h"
#include "game/boot/SplashScene.h"
#include "game/core/CoreLinks.h"
#include "game/core/E_TutorialStep.h"
#include "game/core/IGameAnalytics.h"
#include "game/core/IPlayerRules.h"
#include "game/core/PopupHooks.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DataRows.h"
#include "game/data/IBalancingPlayer.h"
#include "game/drops/UIParticleManager.h"
#include "game/events/EventHelper.h"
#include "game/events/EventService.h"
#include "game/events/Event_RankUtils.h"
#include "game/hud/BoosterHelper.h"
#include "game/hud/HudStageRules.h"
#include "game/hud/StarBonusHelper.h"
#include "game/hud/star/StarRewardGrant.h"
#include "game/minigames/CardPackFlow.h"
#include "game/services/AdManager.h"
#include "game/services/FirebaseManager.h"
#include "game/services/GameServices.h"
#include "game/services/OvAnalyticsProp.h"
#include "game/services/OvRemoteProp.h"
#include "game/services/ShopSystem.h"
#include "game/stage/StageRules.h"
#include "game/tutorial/LegacyOnboardingRepair.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UpdatePopup.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Values are fetched when a formula asks and nothing is cached, so the formulas follow the current
// record after every load. The player-data service must exist by the time a formula runs, not when
// this object is made.
class FeaturePlayerValues final : public IBalancingPlayer {
 public:
  UserData& Record() override { return UserDataSystem::Current().GetUD(); }
  int BonusValue(E_AccountBonusType bonusType) override { return StarBonusHelper::GetBonusValue(bonusType); }
  bool IsBoosterActive(E_BoostType boostType) override { return BoosterHelper::IsBoosterActive(boostType); }
  bool IsOnboardingComplete() override { return Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete); }
};

// The way from the player data up to the features. Several answers come from Balancing, which asks
// FeaturePlayerValues for the player's side, so both adapters have to be connected before these
// rules give full answers.
class FeatureRules final : public IPlayerRules {
 public:
  int MaxDiceCount() override { return Balancing::GetMaxDiceCount(); }
  int RechargeDiceCount() override { return Balancing::GetRechargeDiceCount(); }
  int MaxShieldCount() override { return Balancing::GetMaxShieldCount(); }
  LargeNumber CoinAmountFromMultiplier(const LargeNumber& multiplier) override {
    return Balancing::GetCoinAmountFromMultiplier(multiplier);
  }
  void ActivateBooster(E_BoostType boostType, int durationMinutes) override {
    BoosterHelper::ActivateBooster(boostType, durationMinutes);
  }
  int StageClearRewardBonus() override { return StarBonusHelper::GetStageClearRewardBonus(); }
  bool IsCollectionUnlocked() override { return StarBonusHelper::IsCollectionUnlocked(); }
};

// Const::SendLog's events go to every analytics backend of the running engine's services.
class AnalyticsLink final : public IGameAnalytics {
 public:
  void SendEvent(const std::string& eventName, std::vector<OvParameter> parameters) override {
    // The event goes by its name, with the type None. The parameters are moved as one list into a
    // single argument, not spread over one argument each.
    GameServices::Get().AnalyticsProp().AllEvent(IngameEventType::None, eventName,
                                                 AnalyticsArgs{AnalyticsArg(std::move(parameters))});
  }
};

void ShowRewardAd(E_AdReward reward, E_ResetType reset, std::function<void(bool)> onResult) {
  // The ad service is looked up when an ad is asked for, so connecting this function does not need
  // it. The callback is moved on and must not be used here afterwards.
  AdManager::Instance()->ShowRewardAd(reward, reset, std::move(onResult));
}

// The running engine's subscriptions to the player data's load, in the order they are told.
struct RecordLoadedLinks {
  // The engine passed in is not used. Keeping the subscriptions in an engine service ties them to
  // the running engine, where a static would carry them over to the next one.
  explicit RecordLoadedLinks(eng::Engine&) {}
  eng::Subscription boosters;
  eng::Subscription onboarding;
  eng::Subscription starRewards;
};

void OnRecordLoadedBoosters(bool isNewUser) {
  // Runs for new and returning players alike and comes first, so the claim below finds the system
  // set up. A new player claims nothing on this load.
  BoosterHelper::InitializeFreeBoosterSystem(isNewUser);
  if (!isNewUser) BoosterHelper::CheckAndClaimFreeBooster();
}

}  // namespace

void GameLinks::Connect() {
  Balancing::Connect(std::make_shared<FeaturePlayerValues>());
  CoreLinks& links = CoreLinks::Get();
  links.analytics = std::make_shared<AnalyticsLink>();
  links.rules = std::make_shared<FeatureRules>();
  links.rows = std::make_shared<GameData::DataRows>();
  // The text is looked up at each call, so configuration loaded after Connect is found as well.
  links.configText = [](GameData::ConfigKey key) { return GameData::ConfigHelper::TryGetValue(key); };
  links.isTargetB = [](const std::string& key) { return OvRemoteProp::IsTargetB(key); };
  StageRules::Use(std::make_shared<HudStageRules>());
  UserDataSystem& userData = GameServices::UDS();
  // The shop is passed by address, so it has to live as long as the player data may start a
  // purchase.
  userData.ConnectInappPurchase(&GameServices::SHS());
  // After a purchase, the cloud copy of the save (when the backend has started).
  GameServices::SHS().UploadUserData = [] {
    if (FirebaseManager* cloud = FirebaseManager::GetInstance()) cloud->UploadUserData(nullptr);
  };
  userData.ShowRewardAd = ShowRewardAd;
  RecordLoadedLinks& loaded = eng::Engine::Get().Service<RecordLoadedLinks>();
  // All three are dropped before the first is made again. A second Connect thus leaves one
  // subscriber of each kind, still in the order boosters, onboarding, star rewards.
  loaded.boosters.Dispose();
  loaded.onboarding.Dispose();
  loaded.starRewards.Dispose();
  loaded.boosters = userData.RecordLoaded.Subscribe(OnRecordLoadedBoosters);
  // This one and the next ignore the new-user flag and run after every load.
  loaded.onboarding =
      userData.RecordLoaded.Subscribe([](bool) { LegacyOnboardingRepair::CheckAndCompleteIncompleteOnboarding(); });
  loaded.starRewards = userData.RecordLoaded.Subscribe([](bool) { StarRewardGrant::SettleAfterLoad(); });
  links.itemSprite = [](E_ItemType type, const std::string& customData) -> eng::SpritePtr {
    AtlasManager* atlases = AtlasManager::GetInstance();
    // Before the atlas manager exists a request gets no sprite instead of failing.
    return atlases ? atlases->GetItemSprite(type, customData) : nullptr;
  };
}

void GameLinks::ConnectCloudBackend() {
  // The splash starts the backend once its dependency check answered in time; the remote
  // configuration is fetched once the backend has started.
  SplashScene::SetCloudBackendStarter([] {
    FirebaseManager* cloud = FirebaseManager::Instance();
    // Set before InitFirebase, so a start that completes within that call is not missed. The fetch
    // is not awaited and does not hold up the start.
    cloud->OnStarted = [] { OvRemoteProp::FetchRemote().Forget(); };
    cloud->InitFirebase();
  });
  // The update popup asks the live settings (no backend: no forced update, no address).
  UpdatePopup::SetForceUpdateProvider([] {
    // Asked anew each time, so the answer follows the backend as it is when the popup wants to
    // know.
    const FirebaseManager* cloud = FirebaseManager::GetInstance();
    return cloud && cloud->NeedForceUpdate();
  });
  UpdatePopup::SetUpdateUrlProvider([] {
    const FirebaseManager* cloud = FirebaseManager::GetInstance();
    return cloud ? cloud->GetUpdateUrl() : std::string();
  });
}

void GameLinks::ConnectEvents() {
  // Every call hands over a new service, so what the earlier one held does not pass into the next
  // load.
  IEventService::Use(std::make_shared<EventService>());
  // Medals raise the rank race's VIP grade.
  eng::Engine::Get().Service<EventHelper::Hooks>().onMedalAdded = [] { Event_RankUtils::CheckAndUpgradeVipGrade(); };
}

void GameLinks::ConnectPopupLayer() {
  // Used without a null check, so the popup layer has to exist before this runs.
  PopupManager* layer = PopupManager::Instance();
  // Reward popups fly their rows through the flying-icon service.
  layer->SetItemParticleSpawner(UIParticleManager::Instance());
  // Card packs are opened by the card collection's pack flow.
  layer->SetCardPackOpener(std::make_shared<CardPackFlow>());
  // What the player-data service and the shop open goes through the popup layer.
  PopupHooks::Connect(std::make_shared<PopupLayerPresenter>());
}
