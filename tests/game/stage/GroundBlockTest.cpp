/*
 * Checks single ground blocks: how Init fits slab, label and decoration to the screen, how cracks
 * and the health label follow damage, how a concrete block names its raider, and how a break moves
 * the camera and is counted. The earlier tests take blocks straight from the pool and prepare them
 * by hand, while the last two let InitGround build a stage and then break its top block. Shake and
 * camera results depend on the time advanced between a hit and the read, so those waits are part
 * of what is tested.
 */
#include "engine/camera/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/raids/ConcreteUserProfile.h"
#include "game/stage/GroundCrack.h"
#include "tests/game/stage/GroundTestSupport.h"

#include <cmath>

namespace {

using ground_test::GroundTest;
using ground_test::GroundWithStageTest;

class GroundBlockTest : public GroundTest {
 protected:
  // A block of the asset as the ground manager places it: Init, health, position, activation.
  GroundBlock& Place(const std::string& key, int floor = 0, float y = -2.f) {
    // Pooled objects may carry state from an earlier use, so Init and InitializeHp run before the
    // block is activated; a test that skipped them could see old cracks or health.
    eng::GameObject& go = pool->Get(key);
    auto* block = go.GetComponent<GroundBlock>();
    block->Init(*GameData::UnitData::UnitDataMap->at(2));
    block->InitializeHp(floor);
    block->SetPosition({0.f, y, 0.f});
    go.SetActive(true);
    return *block;
  }
  // Returns the index of the one active crack, -1 when none is active and -2 when several are. The
  // -2 matters because it matches no expected step, so a crack left on from an earlier step fails
  // the comparison instead of going unnoticed.
  static int ShownCrack(const GroundBlock& block) {
    int shown = -1, count = 0;
    for (size_t i = 0; i < block.cracks.size(); ++i)
      if (block.cracks[i]->GetGameObject().ActiveSelf()) {
        shown = static_cast<int>(i);
        ++count;
      }
    return count > 1 ? -2 : shown;
  }
  static eng::GameObject& Label(const GroundBlock& block) { return block.hpText->GetGameObject(); }
};

}  // namespace

TEST_F(GroundBlockTest, InitShapesTheSlabToTheScreenTurnsTheBlockAndPlacesTheLabel) {
  GroundBlock& block = Place("S1_GroundBlock_1");
  eng::GameObject& slab = *block.groundModel;
  EXPECT_EQ(slab.Name(), "Ground");
  EXPECT_EQ(slab.Layer(), eng::Layers::NameToLayer("Enemy"));
  auto* box = slab.GetComponent<eng::BoxCollider>();
  EXPECT_EQ(box->Size(), eng::Vector3(1.f, 2.f, 1.f)) << "the collision slab is 2 high";
  EXPECT_EQ(box->Center(), eng::Vector3(0.f, 0.1f, 0.f));
  // Aspect 0.5625: the stage is 11.25 wide, the unit box stretched in x and z alike.
  EXPECT_NEAR(slab.GetTransform().LocalScale().x, 11.25f, 1e-4f);
  EXPECT_NEAR(slab.GetTransform().LocalScale().z, 11.25f, 1e-4f);
  EXPECT_EQ(slab.GetTransform().LocalScale().y, 1.f);
  EXPECT_FLOAT_EQ(block.GetGroundHeight(), 1.f);
  EXPECT_NEAR(block.GetTransform().EulerAngles().y, 45.f, 1e-3f);
  // The label just past the slab's right edge, turned to face the corner-on view.
  EXPECT_NEAR(Label(block).GetTransform().LocalPosition().x, 0.5f * 11.25f + 0.1f, 1e-4f);
  EXPECT_NEAR(Label(block).GetTransform().LocalEulerAngles().y, 270.f, 1e-3f);
  // The decoration stretches with the slab; its "DO_NOT_MOVE" part keeps its place.
  eng::GameObject& deco = *block.decorationModel;
  EXPECT_NEAR(deco.GetTransform().LocalScale().x, 11.25f, 1e-4f);
  eng::Transform* flag = deco.GetTransform().Find("Flag");
  ASSERT_NE(flag, nullptr);
  // Taken in world space after the first Init, as the reference for the repeat below: if a second
  // stretch were applied on top of the first, the flag would move away from this point.
  const eng::Vector3 flagBefore = flag->Position();

  // A second Init (a reuse) keeps the collider as first stored and adds no second listener.
  box->SetSize({3.f, 7.f, 3.f});
  // The size was just spoiled to 3 x 7 x 3, so getting 1 x 2 x 1 back shows that Init works from
  // the stored size and not from whatever the collider holds at that moment.
  block.Init(*GameData::UnitData::UnitDataMap->at(2));
  EXPECT_EQ(box->Size(), eng::Vector3(1.f, 2.f, 1.f));
  EXPECT_EQ(block.StateListenerCount(), 1);
  EXPECT_NEAR(glm::distance(flag->Position(), flagBefore), 0.f, 1e-4f);
}

TEST_F(GroundBlockTest, CracksFollowTheHealthStepsAndTheLabelWaitsForTheFirstHit) {
  GroundBlock& block = Place("S2_GroundBlock_2");
  EXPECT_FALSE(Label(block).ActiveSelf()) << "hidden until the first hit";
  EXPECT_EQ(ShownCrack(block), -1);
  struct Step {
    double left;
    int crack;
  };
  // Tracks the health left, so each hit can be given as a difference: going from 86 to 85 is a hit
  // of 1.
  double left = kBlockHp;
  // The values come in pairs around each threshold: 86 still shows no crack and 85 shows crack 0,
  // then 66/65, 46/45 and 26/25 do the same for cracks 1 to 3. A threshold counts as reached when
  // health equals it.
  for (const Step s : {Step{86, -1}, Step{85, 0}, Step{66, 0}, Step{65, 1}, Step{46, 1}, Step{45, 2}, Step{26, 2},
                       Step{25, 3}, Step{1, 3}}) {
    HitBlock(block, left - s.left);
    left = s.left;
    EXPECT_EQ(block.CurrentCrackIndex(), s.crack) << s.left;
    EXPECT_EQ(ShownCrack(block), s.crack) << "only the crack of the step shows, at " << s.left;
  }
  EXPECT_TRUE(Label(block).ActiveSelf());
  EXPECT_EQ(block.hpText->GetText(), "1");
  // The last step left 1 health, so crack 3 is the visible one and can be checked for the block's
  // own crack position and stone colour.
  const GroundCrack& shown = *block.cracks[3];
  EXPECT_EQ(shown.GetTransform().LocalPosition(), block.crackPosition);
  EXPECT_EQ(shown.stone->GetMaterial().GetColor(), block.stoneColor);
}

TEST_F(GroundBlockTest, ColouringOneBlocksCrackLeavesTheOtherInstancesOfTheAssetAlone) {
  GroundBlock& a = Place("S1_GroundBlock_1");
  GroundBlock& b = Place("S1_GroundBlock_1", 1, -4.f);
  // The comparison below means nothing if the pool hands out the same object twice, so the test
  // stops here in that case.
  ASSERT_NE(&a, &b);
  a.cracks[0]->SetStoneColor(eng::Color::Red());
  EXPECT_EQ(a.cracks[0]->stone->GetMaterial().GetColor(), eng::Color::Red());
  EXPECT_NE(b.cracks[0]->stone->GetMaterial().GetColor(), eng::Color::Red());
  // The shared material is checked too, because a tint written there would reach every renderer
  // that uses it.
  EXPECT_NE(b.cracks[0]->stone->SharedMaterial()->GetColor(), eng::Color::Red());
}

TEST_F(GroundBlockTest, ConcreteBlocksHaveHalfTheFirstBlocksHealthShakeOnHitsAndShowTheRaider) {
  SetBlockCount(10, {{"Balance_Floor_HP_Growth_Rate", "0.5"}});
  // Three records compete for the tag. bot_8 attacked the same block but earlier, and bot_9 is the
  // most recent but stole instead of attacking, so bot_7 must win. Since bot_8 is stored after
  // bot_7, simply taking the last attack in the list would give the wrong name.
  record->BotDatabase["bot_7"] = BotUserData("bot_7", "Rival Seven", 3, false);
  record->BotAttackRecords.emplace_back("bot_7", "Rival Seven", 3, E_BotAttackType::Attack, 6,
                                        eng::DateTime(2025, 3, 9, 10, 0, 0));
  record->BotAttackRecords.emplace_back("bot_8", "Old", 1, E_BotAttackType::Attack, 6,
                                        eng::DateTime(2025, 3, 1, 10, 0, 0));
  record->BotAttackRecords.emplace_back("bot_9", "Thief", 2, E_BotAttackType::Steal,
                                        eng::DateTime(2025, 3, 10, 10, 0, 0));
  record->userName = "Me";

  eng::GameObject& go = pool->Get("BG_ConcreteBlock");
  auto& block = *go.GetComponent<GroundBlock>();
  block.Init(*GameData::UnitData::UnitDataMap->at(2));
  block.InitializeConcreteHp();
  block.SetGroundType(E_GroundType::Concrete);
  block.SetAttackingBotInfo(6);
  go.SetActive(true);
  EXPECT_EQ(block.GetMaxHp(), LargeNumber(50)) << "half of block 0's 100, whatever the floor";
  EXPECT_EQ(block.GetLeftHp(), LargeNumber(50));
  auto* profile = go.GetComponentInChildren<ConcreteUserProfile>(true);
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->userName->GetText(), "Rival Seven") << "the latest attack on the block";
  block.SetAttackingBotInfo(4);
  EXPECT_EQ(profile->userName->GetText(), "Me") << "no attack on that block: the player's own";
  // The raider's tag faces the camera over the face seen on the left, on the screen (the stage is
  // 11.25 wide), in front of the turned block's near corner; a long name is fitted to it.
  const eng::Transform& tag = profile->GetTransform();
  EXPECT_NEAR(tag.Right().x, 1.f, 1e-4f);
  EXPECT_NEAR(tag.Forward().z, 1.f, 1e-4f);
  EXPECT_LT(tag.Position().x, -2.f);
  EXPECT_GT(tag.Position().x, -0.5f * 11.25f + 0.5f);
  // Turned by 45 degrees, the block reaches half its diagonal towards the camera: 5.625 x 1.414,
  // about 7.95. The tag has to lie beyond that or the corner would cut into it.
  EXPECT_LT(tag.Position().z, block.GetTransform().Position().z - 0.5f * 11.25f * std::sqrt(2.f));
  ASSERT_GT(profile->nameWidth, 0.f);
  profile->SetTextWithFallback("AVeryLongNicknameIndeedForOneTag");
  EXPECT_LE(profile->userName->PreferredSize().x, profile->nameWidth);
  // The shortened name ends in a single UTF-8 character that takes three bytes, which is why the
  // last three bytes are compared and not the last one.
  EXPECT_EQ(profile->userName->GetText().substr(profile->userName->GetText().size() - 3), "\xE2\x80\xA6");

  const float y = block.GetTransform().Position().y;
  // 20 off 50 leaves 30, which is 60 %: at or below 65 but above 45, hence crack 1. The steps
  // follow the share of the block's own maximum, not the absolute health.
  HitBlock(block, 20, 0.f);
  EXPECT_TRUE(block.IsShaking());
  EXPECT_EQ(block.hpText->GetText(), "30");
  EXPECT_EQ(block.CurrentCrackIndex(), 1);
  // A second hit while shaking starts no second shake: the first ends after its 0.15 s.
  Advance(0.1);
  HitBlock(block, 1, 0.f);
  // 0.18 s have now passed since the first hit. A shake restarted by the second hit at 0.1 s would
  // still be running until 0.25 s.
  Advance(0.08);
  EXPECT_FALSE(block.IsShaking());
  EXPECT_NEAR(block.GetTransform().Position().y, y, 1e-4f) << "a shake ends where it started";
}

TEST_F(GroundWithStageTest, ABreakMovesTheCameraFiveAboveTheNewTopOrTheGoalUnlessQuickBreaking) {
  SetBlockCount(2);
  InitGround();
  eng::Transform& cam = MainCamera().GetTransform();
  ASSERT_NEAR(cam.Position().y, -2.f + 5.f, 1e-4f) << "Init puts the camera 5 above the top";
  const float z = cam.Position().z;

  BreakTop(0.f);
  EXPECT_EQ(record->StageRecord.BreakCount, 1);
  // The camera needs time to travel, so its position is read only after this wait. The expected
  // heights are 3 above the first top at -2, then 1 for block 1 at -4, then -7 for the goal at
  // -12.
  Advance(0.8);
  EXPECT_NEAR(cam.Position().y, -4.f + 5.f, 1e-4f) << "5 above block 1";
  EXPECT_EQ(cam.Position().x, 0.f);
  EXPECT_EQ(cam.Position().z, z);

  BreakTop(0.f);
  Advance(0.8);
  const float goalY = ground->GetGoal()->GetTransform().Position().y;
  EXPECT_NEAR(goalY, -4.f - 8.f, 1e-4f);
  EXPECT_NEAR(cam.Position().y, goalY + 5.f, 1e-4f) << "no block left: 5 above the goal";
}

TEST_F(GroundWithStageTest, QuickBreakingLeavesTheCameraAndAReusedBlockBreaksAndCountsAgain) {
  SetBlockCount(30);
  InitGround();
  eng::Transform& cam = MainCamera().GetTransform();
  drill->quickBreaking = true;
  const float camY = cam.Position().y;
  GroundBlock* first = Top();
  // This break makes block 20 and the two in the loop below make 21 and 22, so the object freed
  // here is back in play after the third break.
  BreakTop(1.0);
  EXPECT_EQ(cam.Position().y, camY) << "the drill moves the camera itself";
  EXPECT_FALSE(first->GetGameObject().ActiveSelf());

  // Block 0 ("S1_GroundBlock_1") is handed out again for block 22 of the same look.
  for (int i = 0; i < 2; ++i) BreakTop(0.2);
  EXPECT_TRUE(first->GetGameObject().ActiveSelf());
  EXPECT_NEAR(first->GetTransform().Position().y, -2.f * 23.f, 1e-4f);
  EXPECT_FALSE(first->IsDestroyProcessed());
  const int before = record->StageRecord.BreakCount;
  // The reused block is far below the top, yet its break must count. That works only if its
  // destroy flag was reset on reuse; a leftover flag would give the warning and no count.
  HitBlock(*first, 1000);
  EXPECT_EQ(record->StageRecord.BreakCount, before + 1);
  EXPECT_FALSE(logs.HasWarning("Destroy already processed"));
  // Damage now reaches a block that has already died in this use, so it must log the warning and
  // leave the count alone.
  first->ApplyDamage(LargeNumber(1));  // a repeat death of the same use
  EXPECT_EQ(record->StageRecord.BreakCount, before + 1);
  EXPECT_TRUE(
      logs.HasWarning("[GroundBlock] Destroy already processed for S1_GroundBlock_1(Clone), skipping duplicate call"));
}
