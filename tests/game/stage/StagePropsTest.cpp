/*
 * Checks the stage's scenery by its visible results: where the side walls and the end slab end up
 * for a given camera, which material a shred colours, and where and how long a broken block's
 * shred is shown. The first two tests build their objects by hand. The last takes a block from the
 * fixture's pool, and the block takes its shred from the same pool when it breaks.
 */
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/stage/DiceSideWall.h"
#include "game/stage/EndBlock.h"
#include "game/stage/GroundShred.h"
#include "tests/game/stage/GroundTestSupport.h"

namespace {

using ground_test::GroundTest;

class StagePropsTest : public GroundTest {};

}  // namespace

TEST_F(StagePropsTest, SideWallsStandJustOutsideTheScreenAndTheEndSlabSpansIt) {
  MainCamera().GetTransform().SetPosition({2.f, 5.f, -10.f});
  eng::GameObject& left = eng::GameObject::Create("Left");
  left.GetTransform().SetPosition({0.f, 8.f, 3.f});
  // The side is set after the component is added and before the first frame runs, so the placement
  // has to read it in that frame. With the camera at x = 2 the walls land at -5.125 and 9.125.
  left.AddComponent<DiceSideWall>().sidePosition = DiceSideWall::SidePosition::Left;
  eng::GameObject& right = eng::GameObject::Create("Right");
  right.AddComponent<DiceSideWall>().sidePosition = DiceSideWall::SidePosition::Right;
  eng::GameObject& slab = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "EndSlab");
  slab.GetTransform().SetLocalScale({1.f, 0.5f, 1.f});
  slab.AddComponent<EndBlock>();
  Frames(1);
  // Aspect 0.5625: half the stage is 5.625 wide, the walls 1.5 beyond it, at their own height.
  EXPECT_NEAR(left.GetTransform().Position().x, 2.f - 7.125f, 1e-4f);
  EXPECT_EQ(left.GetTransform().Position().y, 8.f);
  EXPECT_EQ(left.GetTransform().Position().z, 0.f);
  EXPECT_NEAR(right.GetTransform().Position().x, 2.f + 7.125f, 1e-4f);
  EXPECT_NEAR(slab.GetTransform().LocalScale().x, 11.25f, 1e-4f);
  EXPECT_EQ(slab.GetTransform().LocalScale().y, 0.5f);
  EXPECT_NEAR(slab.GetTransform().LocalScale().z, 11.25f, 1e-4f);
}

TEST_F(StagePropsTest, AShredCopiesItsPieceMaterialsOnceAndWithoutPiecesDoesNothing) {
  auto shared = std::make_shared<eng::Material>("Piece", eng::Color::White());
  eng::GameObject& go = eng::GameObject::Create("Shred");
  auto& shred = go.AddComponent<GroundShred>();
  // Called with an empty piece list first. If the flag went up here, the second call below would
  // skip the copying and the red would reach the shared material.
  shred.InstantiateMaterials();
  EXPECT_FALSE(shred.isMaterialInstantiated) << "no pieces: the flag stays down";
  shred.SetStoneColor(eng::Color::Red());  // nothing to colour

  eng::GameObject& piece = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Piece", &go.GetTransform());
  auto* renderer = piece.GetComponent<eng::MeshRenderer>();
  renderer->SetSharedMaterial(shared);
  // The list is filled by hand, and only pieces in it when InstantiateMaterials runs get their own
  // material.
  shred.groundShreds.emplace_back(renderer);
  shred.InstantiateMaterials();
  EXPECT_TRUE(shred.isMaterialInstantiated);
  shred.SetStoneColor(eng::Color::Red());
  EXPECT_EQ(renderer->GetMaterial().GetColor(), eng::Color::Red());
  EXPECT_EQ(shared->GetColor(), eng::Color::White()) << "the asset's material is untouched";
}

TEST_F(StagePropsTest, TheBrokenShredAppearsAtTheLastHitAndHidesItselfAfterItsAnimation) {
  eng::GameObject& go = pool->Get("S1_GroundBlock_1");
  auto& block = *go.GetComponent<GroundBlock>();
  // The block is prepared before it is activated and hit: unit data, health, then position. The
  // expected place of the shred below is worked out from that position.
  block.Init(*GameData::UnitData::UnitDataMap->at(2));
  block.InitializeHp(0);
  block.SetPosition({0.f, -6.f, 0.f});
  go.SetActive(true);
  HitBlock(block, 1000, 0.1);
  const std::vector<eng::GameObject*> shreds = pool->Instances("Stone_Broken");
  ASSERT_EQ(shreds.size(), 1u) << "preloaded by Init, taken from the pool at the break";
  eng::GameObject& shred = *shreds[0];
  EXPECT_TRUE(shred.ActiveSelf());
  const eng::Vector3 p = shred.GetTransform().Position();
  // One above the block's y: -6 + 1 = -5. In z the shred is half the stage's width in front, -0.5
  // x 11.25 = -5.625.
  EXPECT_NEAR(p.y, -6.f + 1.f, 1e-4f);
  EXPECT_NEAR(p.z, -0.5f * 11.25f, 1e-4f);
  EXPECT_EQ(shred.GetComponent<GroundShred>()->groundShreds[0]->GetMaterial().GetColor(), block.stoneColor);
  // One second is enough for the animation to end. The shred has to switch itself off, as nothing
  // in the test does it.
  Advance(1.0);
  EXPECT_FALSE(shred.ActiveSelf()) << "back in the pool for the next break";
}
