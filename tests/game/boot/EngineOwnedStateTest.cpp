#include "engine/core/Engine.h"
#include "game/core/ISingletonCleanup.h"
#include "game/core/SingletonCleaner.h"
#include "game/core/UserDataSystem.h"
#include "game/hud/BoosterEvents.h"
#include "game/services/GameServices.h"
#include "game/services/OvPlatformLoginProp.h"
#include "game/tutorial/TutorialEvents.h"
#include "game/ui/BannerAdsArea.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Entry : public ISingletonCleanup {
 public:
  void Cleanup() override {}
  std::string GetTypeName() const override { return "Entry"; }
};

// What one engine leaves behind is not seen by the next one: the sign-in, the booster and
// tutorial handlers, the banner queries, the cleaner's list and the load subscribers all
// belong to the engine that made them.
TEST(EngineOwnedStateTest, ANewEngineStartsWithoutTheStateOfAnother) {
  testing_support::EngineHarness first;
  int boosterCalls = 0, tutorialCalls = 0, loadCalls = 0;
  Entry entry;
  OvPlatformLoginProp::fUser = sdk::AuthUser{"first-user"};
  OvPlatformLoginProp::state = OvPlatformLoginProp::LoginState::Login;
  auto boosters = BoosterEvents::SubscribeActivated([&](E_BoostType, int) { ++boosterCalls; });
  auto steps = TutorialEvents::SubscribeCompleted([&](E_TutorialStep) { ++tutorialCalls; });
  auto loads = GameServices::UDS().RecordLoaded.Subscribe([&](bool) { ++loadCalls; });
  BannerAdsArea::Ads().isBannerAdsInit = [] { return true; };
  SingletonCleaner::RegisterSingleton(&entry);
  {
    testing_support::EngineHarness second;
    EXPECT_FALSE(OvPlatformLoginProp::fUser);
    EXPECT_EQ(OvPlatformLoginProp::state, OvPlatformLoginProp::LoginState::None);
    BoosterEvents::TriggerActivated(E_BoostType::Boost_GoldRush, 5);
    TutorialEvents::TriggerCompleted(E_TutorialStep::Roll_Button);
    GameServices::UDS().RecordLoaded.OnNext(true);
    EXPECT_FALSE(BannerAdsArea::Ads().isBannerAdsInit());
    EXPECT_TRUE(SingletonCleaner::AllSingletons().empty());
  }
  EXPECT_EQ(boosterCalls + tutorialCalls + loadCalls, 0);
  // Back in the first engine, its state is as it was left.
  ASSERT_TRUE(OvPlatformLoginProp::fUser);
  EXPECT_EQ(OvPlatformLoginProp::fUser->userId, "first-user");
  BoosterEvents::TriggerActivated(E_BoostType::Boost_GoldRush, 5);
  TutorialEvents::TriggerCompleted(E_TutorialStep::Roll_Button);
  EXPECT_EQ(boosterCalls + tutorialCalls, 2);
  EXPECT_EQ(SingletonCleaner::AllSingletons().size(), 1u);
  SingletonCleaner::UnregisterSingleton(&entry);
}

}  // namespace
