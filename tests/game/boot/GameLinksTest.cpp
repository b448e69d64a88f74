/*
 * Checks the game's start-up wiring by reading the outlets on a new engine, running the two
 * connect steps and reading the outlets again. Connect runs before ConnectPopupLayer, as the popup
 * layer is the second half of the wiring. Beforehand several outlets share one expectation;
 * afterwards they are checked one by one, so a failure names the outlet left empty.
 */
#include "game/boot/GameLinks.h"
#include "game/minigames/CardPackFlow.h"

#include "game/core/CoreLinks.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/drops/UIParticleManager.h"
#include "game/hud/HudStageRules.h"
#include "game/services/GameServices.h"
#include "game/services/ShopSystem.h"
#include "game/stage/StageRules.h"
#include "game/ui/PopupManager.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

class GameLinksTest : public testing_support::EngineTest {};

// A fresh engine starts unconnected; after the game root's wiring and the splash's popup layer
// every outlet that has an implementation is set. (The event service has none yet.)
TEST_F(GameLinksTest, AFreshEngineAfterTheWiringHasEveryOutletSet) {
  // Both references are taken before the wiring and read after it, so the connect steps must fill
  // these same objects and not replace them.
  CoreLinks& links = CoreLinks::Get();
  UserDataSystem& userData = GameServices::UDS();
  EXPECT_FALSE(links.analytics || links.popups || links.rules || links.rows || links.configText || links.isTargetB ||
               links.itemSprite);
  EXPECT_FALSE(Balancing::IsConnected());
  // The pointer form of dynamic_cast gives null for another type, so this tells that the current
  // rules are not the HUD's yet.
  EXPECT_EQ(dynamic_cast<HudStageRules*>(&StageRules::Current()), nullptr);
  EXPECT_FALSE(userData.InappPurchase() || userData.ShowRewardAd || userData.RecordLoaded.HasObservers() ||
               GameServices::SHS().UploadUserData);

  GameLinks::Connect();
  GameLinks::ConnectPopupLayer();

  EXPECT_EQ(links.userData, &userData);
  EXPECT_TRUE(links.analytics);
  EXPECT_TRUE(links.popups);
  EXPECT_TRUE(links.rules);
  EXPECT_TRUE(links.rows);
  EXPECT_TRUE(links.configText);
  EXPECT_TRUE(links.isTargetB);
  EXPECT_TRUE(links.itemSprite);
  EXPECT_TRUE(Balancing::IsConnected());
  EXPECT_NE(dynamic_cast<HudStageRules*>(&StageRules::Current()), nullptr);
  EXPECT_EQ(userData.InappPurchase(), &GameServices::SHS());
  EXPECT_TRUE(userData.ShowRewardAd);
  EXPECT_TRUE(GameServices::SHS().UploadUserData);
  EXPECT_TRUE(userData.RecordLoaded.HasObservers());
  EXPECT_EQ(PopupManager::Instance()->GetItemParticleSpawner(), UIParticleManager::GetInstance());
  // Needed beside the comparison above, since two null pointers would also be equal.
  EXPECT_NE(PopupManager::Instance()->GetItemParticleSpawner(), nullptr);
  EXPECT_NE(dynamic_cast<CardPackFlow*>(PopupManager::Instance()->GetCardPackOpener()), nullptr);
}

}  // namespace
