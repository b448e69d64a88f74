// What a ground block pays: hit coins, dice by health steps, the event-item chance and the
// treasure box of a break.
#include "engine/camera/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Balancing.h"
#include "game/stage/Drill.h"
#include "game/stage/StageLayers.h"
#include "tests/game/stage/StageDropsTestSupport.h"

namespace drops_stage_test {
namespace {

TEST_F(StageDropsTest, HitCoinsCarryTheHitsPayAndTheCoinBooster) {
  Configure(5);
  InitGround();
  struct Case {
    double damage;
    bool coinUp;
    int coins;
  };
  for (const Case& c : {Case{10, false, 1}, Case{10, true, 1}, Case{0, false, 0}}) {
    rules->coinUp = c.coinUp;
    GroundBlock& top = *Top();
    PutDrillUnder(top);
    const int before = static_cast<int>(Active(DropPrefabs::COIN_KEY).size());
    HitBlock(top, c.damage, 0.f);
    const auto values = Values(DropPrefabs::COIN_KEY);
    ASSERT_EQ(static_cast<int>(values.size()) - before, c.coins) << c.damage;
    if (c.coins == 0) continue;
    const double pay = Balancing::GetCoinPerBlockHit(E_GroundType::Normal, LargeNumber(c.damage)).ToDouble();
    ASSERT_GT(pay, 0.0);
    EXPECT_DOUBLE_EQ(values.back(), pay * (c.coinUp ? 1.5 : 1.0)) << c.coinUp;
  }
}

// The drill stands on the block it hits, so the hit's coin starts inside its capsule; hit
// after hit the coins fall back onto one spot. Each must still land on the block (a coin held
// up by the drill or by another coin never touches it and is granted unseen at its timeout).
TEST_F(StageDropsTest, HitCoinsPassThroughTheDrillAndEachOtherOntoTheBlock) {
  Configure(5);
  InitGround();
  StageLayers::Register();
  GroundBlock& top = *Top();
  eng::GameObject& drillObject = drill->GetGameObject();
  auto& capsule = drillObject.AddComponent<eng::CapsuleCollider>();
  capsule.SetRadius(Drill::COLLIDER_RADIUS);
  capsule.SetHeight(Drill::COLLIDER_HEIGHT);
  capsule.SetDirection(eng::CapsuleCollider::Y);
  drillObject.AddComponent<eng::Rigidbody>().SetIsKinematic(true);
  drillObject.SetLayer(eng::Layers::NameToLayer(StageLayers::PLAYER));
  const eng::Vector3 surface = top.GetTransform().Position();
  drillObject.GetTransform().SetPosition({surface.x, surface.y + Drill::COLLIDER_HEIGHT / 2.f, surface.z});
  Advance(0.1);

  for (int hit = 0; hit < 6; ++hit) HitBlock(top, 1, 0.15);
  ASSERT_GT(Made(DropPrefabs::COIN_KEY), 0);
  Advance(3.0);
  for (IDroppable* coin : drops->Pickups(DropPrefabs::COIN_KEY)) EXPECT_TRUE(coin->IsDropped());
  EXPECT_FALSE(logs.Contains("Drop timeout"));
  EXPECT_FALSE(logs.Contains("out of ground bounds"));
  EXPECT_TRUE(Active(DropPrefabs::COIN_KEY).empty()) << "collected after landing";
}

TEST_F(StageDropsTest, ConcreteBlocksPayNothing) {
  Configure(5);
  InitGround();
  GroundBlock& top = *Top();
  top.SetGroundType(E_GroundType::Concrete);
  PutDrillUnder(top);
  HitBlock(top, 10);
  HitBlock(top, top.GetLeftHp().ToDouble(), 1.0);
  EXPECT_EQ(Made(DropPrefabs::COIN_KEY), 0);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(StageDropsTest, DiceBlocksPayTwoDicePerHealthStepLost) {
  Configure(5);
  InitGround();
  GroundBlock& top = *Top();
  top.SetGroundType(E_GroundType::Dice);
  top.InitializeHp(0);
  PutDrillUnder(top);
  auto settle = [&] {
    ASSERT_TRUE(RunUntil([&] { return !top.IsDiceDropProcessing() && Active(DropPrefabs::DICE_KEY).empty(); }, 10));
  };
  double dice = Held(E_ItemType::Dice);
  HitBlock(top, 40, 0.f);  // 100 % -> 60 %: steps 8 to 4
  settle();
  EXPECT_EQ(Held(E_ItemType::Dice) - dice, 8);
  EXPECT_EQ(top.LastHpPercentStep(), 4);
  dice = Held(E_ItemType::Dice);
  HitBlock(top, 20, 0.f);  // 60 % -> 40 %: step 4 to 3
  settle();
  EXPECT_EQ(Held(E_ItemType::Dice) - dice, 2);

  // A hit during a running sequence pays its steps with the next hit.
  HitBlock(top, 5, 0.f);   // 35 %: step 2, starts 2 dice
  HitBlock(top, 10, 0.f);  // 25 % while they drop: nothing now
  ASSERT_TRUE(RunUntil([&] { return !top.IsDiceDropProcessing(); }, 2));
  EXPECT_EQ(top.LastHpPercentStep(), 2);
  HitBlock(top, 1, 0.f);  // 24 %: step 1, pays step 2 to 1
  EXPECT_EQ(top.LastHpPercentStep(), 1);
}

TEST_F(StageDropsTest, ADiceBlockBrokenInOneHitPaysNoDiceAndItsBoxHoldsCoinsOnly) {
  Configure(5);
  InitGround();
  GroundBlock& top = *Top();
  top.SetGroundType(E_GroundType::Dice);
  top.InitializeHp(0);
  PutDrillUnder(top);
  HitBlock(top, top.GetLeftHp().ToDouble(), 0.3);
  EXPECT_EQ(Made(DropPrefabs::DICE_KEY), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_GT(Boxes()[0]->TotalCoinAmount().ToDouble(), 0.0);
  EXPECT_EQ(Boxes()[0]->DiceCount(), 0);
  EXPECT_TRUE(Boxes()[0]->EventItemsToDrop().empty());
}

class GoldBlockTest : public StageDropsTest {
 protected:
  // Breaks the top block as a gold block with FloorIndex at `floorBefore` before the break.
  TreasureBox& BreakGold(int floorBefore) {
    RunEvent();
    Configure(5);
    InitGround();
    record->StageRecord.FloorIndex = floorBefore;
    GroundBlock& top = *Top();
    top.SetGroundType(E_GroundType::Treasure);
    PutDrillUnder(top);
    HitBlock(top, top.GetLeftHp().ToDouble(), 0.3);
    EXPECT_EQ(Boxes().size(), 1u);
    return *Boxes().at(0);
  }
};

TEST_F(GoldBlockTest, TheBoxHoldsEventItemsByTheCountedFloor) {
  TreasureBox& box = BreakGold(5);               // the 6th break: FloorIndex 6, floor(7 x 2.5) + 5
  ASSERT_EQ(box.EventItemsToDrop().size(), 1u);  // only the row that drops items
  EXPECT_EQ(box.EventItemsToDrop()[0], std::make_pair(std::string(kEventKey), 22));
}

TEST_F(GoldBlockTest, NoGoldDiceBeforeTheOnboardingIsComplete) {
  StartOnboarding();
  TreasureBox& box = BreakGold(0);
  EXPECT_EQ(box.DiceCount(), 0);
  ASSERT_EQ(box.EventItemsToDrop().size(), 1u);
  EXPECT_EQ(box.EventItemsToDrop()[0].second, 10);  // the first break: floor(2 x 2.5) + 5
}

TEST_F(StageDropsTest, GoldDiceFollowTheirOdds) {
  int counts[21] = {};
  for (int i = 0; i < 4000; ++i) counts[GroundBlock::CalculateGoldBlockDiceCount()]++;
  EXPECT_NEAR(counts[0] / 4000.0, 0.5, 0.03);
  EXPECT_NEAR(counts[5] / 4000.0, 0.3, 0.03);
  EXPECT_NEAR(counts[10] / 4000.0, 0.1, 0.02);
  EXPECT_NEAR(counts[15] / 4000.0, 0.05, 0.015);
  EXPECT_NEAR(counts[20] / 4000.0, 0.05, 0.015);
  EXPECT_EQ(counts[0] + counts[5] + counts[10] + counts[15] + counts[20], 4000);
}

TEST_F(StageDropsTest, NoBoxWithoutCoins) {
  Configure(5);
  InitGround();
  record->DiceResultMultiplier = 0;
  GroundBlock& top = *Top();
  top.SetGroundType(E_GroundType::Treasure);
  PutDrillUnder(top);
  HitBlock(top, top.GetLeftHp().ToDouble(), 0.3);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(StageDropsTest, EventItemsDropByTheConfiguredChanceOnlyWhileTheEventRuns) {
  Configure(5);
  InitGround();
  record->DiceResultMultiplier = 3;
  GroundBlock& top = *Top();
  PutDrillUnder(top);
  struct Case {
    const char* rate;
    bool running;
    int items;
  };
  for (const Case& c : {Case{"1", true, 1}, Case{"0", true, 0}, Case{"1", false, 0}}) {
    Configure(5, {{"Default_Event_Item_Drop_Rate", c.rate}});
    if (c.running)
      RunEvent();
    else
      IEventService::Use(nullptr);
    for (IDroppable* d : Active(EventKey())) d->SceneObject().SetActive(false);
    HitBlock(top, 10, 0.1);
    const auto values = Values(EventKey());
    ASSERT_EQ(static_cast<int>(values.size()), c.items) << c.rate << " " << c.running;
    if (c.items > 0) {
      EXPECT_EQ(values[0], 3.0);
    }
  }
}

}  // namespace
}  // namespace drops_stage_test
