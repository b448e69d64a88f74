// The drill on a real ground column: jumps and hits, falls, the goal, quick break, the model
// and its parts.
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/UserData.h"
#include "game/stage/DamageNumberSpread.h"
#include "game/stage/Drill.h"
#include "game/stage/DrillModuleChecker.h"
#include "game/stage/DrillPrefabs.h"
#include "game/stage/StageManager.h"
#include "game/stage/ThrusterEffect.h"
#include "game/ui/FloatingText.h"
#include "tests/game/stage/GroundTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives a drill built by DrillPrefabs frame by frame on a ground column and checks the blocks'
// hit points, the drill's place and state, and how often a roll reports its end. MakeDrill must
// come first: it sets the balance data, builds the column, lets the drill settle and fills the
// shared `drill` pointer that StartJump and RunJump use. Tests that use damage numbers or changed
// records and assets set these up before it. StartJump resets the shared `completions` counter, so
// the counter speaks for the latest roll.
class DrillTest : public ground_test::GroundTest {
 protected:
  void SetUp() override {
    GroundTest::SetUp();
    // Registered here and not in MakeDrill, so a test can still alter an asset before its drill is
    // built, as the failed model load does.
    DrillPrefabs::RegisterAssets(Engine().Service<eng::Assets>());
  }

  // The column (blocks of 100) and a drill of `attack` settled on it.
  Drill& MakeDrill(int attack, int blocks = 10) {
    // The attack given here is what one hit takes off a block: with 5, seven jumps take 35 from
    // 100.
    SetBlockCount(blocks, {{"Balance_Base_Attack", std::to_string(attack)}});
    InitGround();
    drill = &DrillPrefabs::BuildDrill();
    drill->Init(*GameData::UnitData::UnitDataMap->at(1));
    // Dropped from 5 above the top block, it comes to rest about 2.05 above it, a fall of nearly
    // 3; the two seconds leave time for that. The landing happens while Idle and costs the block
    // nothing, so tests start with full hit points.
    drill->GetTransform().SetPosition({0.f, ground->GetTopGroundY() + 5.f, 0.f});
    Advance(2.0);
    return *drill;
  }

  // Starts a Jump; counts its completions.
  void StartJump(int count) {
    completions = 0;
    drill->Jump(count, [this] { ++completions; });
  }
  // Returns false if the limit passes without a completion. The extra 0.3 s run in both cases, so
  // callers see the state shortly after the callback; a test that needs the values of that very
  // moment passes its own callback to Jump.
  bool RunJump(int count, double limit = 30) {
    StartJump(count);
    const bool done = RunUntil([this] { return completions > 0; }, limit);
    Advance(0.3);
    return done;
  }

  // Follows the present top block, so the value drops when a block breaks and must be read again
  // afterwards. With the column gone, tests measure from the goal instead, 2 above its position.
  float RestY() const { return ground->GetTopGroundY() + 2.05f; }

  // A stage manager that only holds the damage-number template (kept inactive: no roll loop).
  void UseDamageNumbers() {
    eng::GameObject& holder = eng::GameObject::Create("StageManager");
    holder.SetActive(false);
    StageManager& sm = holder.AddComponent<StageManager>();
    sm.dmg = DrillPrefabs::BuildDamageText();
    StageManager::SetInstance(&sm);
  }
  static std::vector<FloatingText*> DamageNumbers() { return eng::GameObject::FindObjectsOfType<FloatingText>(); }

  // Null until MakeDrill runs and replaced by each later call. Destroying the drill does not clear
  // it.
  Drill* drill = nullptr;
  int completions = 0;
};

// Uses a bare Drill without Init or a ground, so the time must come from the count alone. It
// shrinks slowly: from 1 to 24 jumps it falls from 0.1519 to 0.0872, about 43 percent.
TEST_F(DrillTest, JumpUnitTimeFollowsTheRollsJumpCount) {
  Drill d;
  const std::pair<int, float> table[] = {{1, 0.1519f}, {2, 0.1375f}, {6, 0.1107f}, {12, 0.0967f}, {24, 0.0872f}};
  for (const auto& [count, t] : table) EXPECT_NEAR(d.JumpUnitTime(count), t, 5e-5f) << count << " jumps";
}

TEST_F(DrillTest, EveryJumpIsOneHitAndTheRollCompletesOnceAtRest) {
  // Faces 3 and 4: seven jumps on a block that survives them all.
  Drill& d = MakeDrill(5);
  GroundBlock* top = Top();
  ASSERT_NE(top, nullptr);
  EXPECT_DOUBLE_EQ(top->GetLeftHp().ToDouble(), kBlockHp) << "settling on the block while Idle never hits";
  ASSERT_TRUE(RunJump(7));
  // One more idle second gives a second completion or a stray hit the time to show up in the
  // checks below.
  Advance(1.0);
  EXPECT_EQ(completions, 1);
  EXPECT_DOUBLE_EQ(top->GetLeftHp().ToDouble(), kBlockHp - 35);
  EXPECT_EQ(d.RemainingJumps(), 0);
  EXPECT_EQ(d.GetDrillState(), E_UnitState::Idle);
  EXPECT_FALSE(d.IsJumpInProgress());
  EXPECT_NEAR(d.GetTransform().Position().y, RestY(), 0.05f);
  EXPECT_NEAR(d.CurrentJumpUnitTime(), d.JumpUnitTime(7), 1e-6f);

  // The same faces give the same hits again.
  ASSERT_TRUE(RunJump(7));
  EXPECT_DOUBLE_EQ(top->GetLeftHp().ToDouble(), kBlockHp - 70);
}

TEST_F(DrillTest, ABrokenBlockMakesTheDrillFallAndGoOnWithTheSameUnitTime) {
  // 50 a hit on blocks of 100: jumps 1-2 break the first block, jump 3 finds it gone at its apex
  // and falls onto the second, jumps 4 breaks that, and the last jump finds it gone and falls
  // onto the third.
  Drill& d = MakeDrill(50);
  std::vector<GroundBlock*> blocks = Blocks();
  ASSERT_GE(blocks.size(), 3u);
  ASSERT_TRUE(RunJump(5));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(blocks[0]->GetGameObject().ActiveSelf());
  EXPECT_FALSE(blocks[1]->GetGameObject().ActiveSelf());
  // All five jumps hit, also the two that ended in a fall: 250 damage is 100 for the first block,
  // 100 for the second and 50 for the third.
  EXPECT_DOUBLE_EQ(blocks[2]->GetLeftHp().ToDouble(), 50);
  EXPECT_NEAR(d.CurrentJumpUnitTime(), d.JumpUnitTime(5), 1e-6f) << "the continuation keeps T of the whole roll";
  EXPECT_EQ(d.RemainingJumps(), 0);
  EXPECT_NEAR(d.GetTransform().Position().y, RestY(), 0.05f);
}

TEST_F(DrillTest, AfterAFallTheJumpsGoOnAFifthOfASecondAfterTheLanding) {
  // 50 a hit: jump 3 finds the first block gone, falls onto the second and hits it there; jumps 4
  // and 5 start 0.2 s after that landing.
  Drill& d = MakeDrill(50);
  std::vector<GroundBlock*> blocks = Blocks();
  StartJump(5);
  ASSERT_TRUE(RunUntil([&] { return !blocks[0]->GetGameObject().ActiveSelf(); }, 5));
  ASSERT_TRUE(RunUntil([&] { return blocks[1]->GetLeftHp().ToDouble() < kBlockHp; }, 5)) << "the fall's landing hits";
  // Read only now, with the first block gone, so it is the height of rest on the second block.
  const float rest = RestY();
  ASSERT_TRUE(RunUntil([&] { return std::fabs(d.GetTransform().Position().y - rest) < 0.01f; }, 3));
  const double landed = Engine().RealtimeSinceStartup();
  ASSERT_TRUE(RunUntil([&] { return d.GetTransform().Position().y > rest + 0.05f; }, 2));
  const double waited = Engine().RealtimeSinceStartup() - landed;
  EXPECT_GE(waited, 0.2);
  // The upper bound is the 0.2 s wait, 0.375 of the unit time for the movement that follows, and
  // 0.05 s of slack for the rise past the 0.05 mark and for whole frames.
  EXPECT_LT(waited, 0.2 + 0.375 * d.JumpUnitTime(5) + 0.05) << "the next squash and rise follow at once";
  ASSERT_TRUE(RunUntil([this] { return completions > 0; }, 5));
  EXPECT_EQ(completions, 1);
}

TEST_F(DrillTest, ALastHitThatBreaksTheBlockEndsOnTheNewTopAtOnce) {
  Drill& d = MakeDrill(50);
  std::vector<GroundBlock*> blocks = Blocks();
  // The two start values differ on purpose: if the callback never wrote them, the comparison at
  // the end would fail. Both are taken inside the callback, because a drill placed a few frames
  // late would look right by the time the test goes on.
  float yAtCompletion = 0.f, restAtCompletion = 1.f;
  completions = 0;
  d.Jump(2, [&] {
    ++completions;
    yAtCompletion = d.GetTransform().Position().y;
    restAtCompletion = RestY();
  });
  ASSERT_TRUE(RunUntil([&] { return completions > 0; }, 10));
  EXPECT_FALSE(blocks[0]->GetGameObject().ActiveSelf());
  EXPECT_DOUBLE_EQ(blocks[1]->GetLeftHp().ToDouble(), kBlockHp);
  EXPECT_FLOAT_EQ(yAtCompletion, restAtCompletion);
}

TEST_F(DrillTest, TheLastBlockSendsTheDrillToTheGoalWhicheverWayItBreaks) {
  // (Without a stage manager a jump's break leaves the camera alone; a quick break moves it.)
  struct Case {
    const char* what;
    int attack, blocks, jumps;
    bool cameraOverGoal;
  };
  // With 50 a hit, two blocks take four of the six jumps and the fifth finds no column. One block
  // takes exactly the two jumps. With 100 a hit, two dives clear two blocks and one jump is left
  // over. Each way must end in a single completion.
  const Case cases[] = {
      {"a later jump finds the column gone", 50, 2, 6, false},
      {"the roll's last hit breaks the last block", 50, 1, 2, false},
      {"quick-break dives break the last blocks", 100, 2, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drill& d = MakeDrill(c.attack, c.blocks);
    eng::GameObject* goal = ground->GetGoal();
    ASSERT_NE(goal, nullptr);
    const float restY = goal->GetTransform().Position().y + 2.f;
    float yAtCompletion = 0.f;
    completions = 0;
    d.Jump(c.jumps, [&] {
      ++completions;
      yAtCompletion = d.GetTransform().Position().y;
    });
    ASSERT_TRUE(RunUntil([&] { return completions > 0; }, 30));
    EXPECT_FALSE(ground->IsActiveGroundAvailable());
    EXPECT_NEAR(yAtCompletion, restY, 0.01f) << "completed once at rest over the goal";
    EXPECT_EQ(d.GetDrillState(), E_UnitState::Idle);
    Advance(3.0);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(d.GetTransform().Position().y, restY, 0.01f) << "and stays there";
    if (c.cameraOverGoal) {
      EXPECT_NEAR(MainCamera().GetTransform().Position().y, goal->GetTransform().Position().y + 5.f, 0.01f);
    }
    // Removed at once, so the next case's column does not start with two drills on it.
    eng::DestroyImmediate(&d.GetGameObject());
  }
}

TEST_F(DrillTest, QuickBreakDivesThroughOneHitBlocksAndSettles) {
  Drill& d = MakeDrill(100);
  std::vector<GroundBlock*> blocks = Blocks();
  ASSERT_GE(blocks.size(), 3u);
  StartJump(2);
  // The choice is made inside Jump itself, before another frame runs. This roll qualifies with 100
  // damage against blocks of 100, more than one jump and more than one block; the tests further
  // down take away one of these at a time.
  EXPECT_TRUE(d.IsQuickBreaking());
  ASSERT_TRUE(RunUntil([this] { return completions > 0; }, 10));
  EXPECT_FALSE(d.IsQuickBreaking());
  EXPECT_EQ(d.RemainingJumps(), 0);
  EXPECT_FALSE(blocks[0]->GetGameObject().ActiveSelf());
  EXPECT_FALSE(blocks[1]->GetGameObject().ActiveSelf());
  EXPECT_DOUBLE_EQ(blocks[2]->GetLeftHp().ToDouble(), kBlockHp) << "one hit per dive, none beyond the jumps";
  EXPECT_FLOAT_EQ(d.GetTransform().Position().y, RestY());
  EXPECT_EQ(d.GetDrillState(), E_UnitState::Idle);
  // The drill is already in place at the completion, but the camera gets 0.6 s to reach its spot 5
  // above it.
  Advance(0.6);
  EXPECT_NEAR(MainCamera().GetTransform().Position().y, d.GetTransform().Position().y + 5.f, 0.01f);
  Advance(1.0);
  EXPECT_EQ(completions, 1);
}

TEST_F(DrillTest, AThrowingDiveStillSettlesAndCompletesOnce) {
  Drill& d = MakeDrill(100);
  std::vector<GroundBlock*> blocks = Blocks();
  ASSERT_GE(blocks.size(), 3u);
  StartJump(2);
  // The first dive is under way when its block goes away: the impact step finds nothing to hit.
  ASSERT_TRUE(RunUntil([&] { return d.IsQuickBreaking() && d.GetDrillState() == E_UnitState::Attack; }, 5));
  // Destroyed immediately, so the block is gone before the next frame of the dive.
  eng::DestroyImmediate(&blocks[0]->GetGameObject());
  ASSERT_TRUE(RunUntil([this] { return completions > 0; }, 5));
  EXPECT_FALSE(Lines("[Drill] Quick break failed").empty());
  EXPECT_FALSE(d.IsQuickBreaking());
  EXPECT_FALSE(d.IsJumpInProgress());
  EXPECT_EQ(d.GetDrillState(), E_UnitState::Idle);
  EXPECT_FLOAT_EQ(d.GetTransform().Position().y, RestY()) << "settled on the top that is left";
  Advance(2.0);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(MainCamera().GetTransform().Position().y, d.GetTransform().Position().y + 5.f, 0.01f);
  // The failure ends the whole roll: the second of the two jumps is dropped, not spent on the
  // block below.
  EXPECT_DOUBLE_EQ(blocks[1]->GetLeftHp().ToDouble(), kBlockHp);

  // The next roll plays as usual.
  ASSERT_TRUE(RunJump(1));
  // StartJump has set the counter back to 0, so this 1 belongs to the new roll.
  EXPECT_EQ(completions, 1);
}

TEST_F(DrillTest, EveryHitShowsItsDamageRisingAndFadingOverTheBlock) {
  UseDamageNumbers();
  Drill& d = MakeDrill(10);
  const float top = ground->GetTopGroundY();
  StartJump(1);
  ASSERT_TRUE(RunUntil([] { return !DamageNumbers().empty(); }, 5));
  std::vector<FloatingText*> shown = DamageNumbers();
  ASSERT_EQ(shown.size(), 1u);
  // A Ref tests false once its object is destroyed, which the last check needs; the raw pointer
  // from the list would dangle by then.
  eng::Ref<FloatingText> number(shown[0]);
  EXPECT_EQ(number->GetText(), "10");
  const eng::Vector3 at = number->GetTransform().Position();
  EXPECT_FLOAT_EQ(at.z, -2.f);
  EXPECT_NEAR(at.y, top + 1.f, 0.5f) << "one above the contact with the block's top";
  EXPECT_FLOAT_EQ(number->Alpha(), 1.f);

  // The samples lie about 0.45, 0.65 and 0.95 s after the number first shows: risen, half faded,
  // gone.
  Advance(0.45);
  ASSERT_TRUE(number);
  EXPECT_GT(number->GetTransform().Position().y, at.y);
  Advance(0.2);
  ASSERT_TRUE(number);
  EXPECT_GT(number->Alpha(), 0.f);
  EXPECT_LT(number->Alpha(), 1.f);
  Advance(0.3);
  EXPECT_FALSE(number) << "gone once faded";
  EXPECT_EQ(d.GetDrillState(), E_UnitState::Idle);
}

TEST_F(DrillTest, AQuickBreakShowsOneNumberPerDive) {
  // A contact of the diving capsule with the block is no second hit.
  // The dives follow each other within 0.3 s: their numbers show apart, not on one spot.
  UseDamageNumbers();
  Drill& d = MakeDrill(100);
  size_t most = 0;
  // Starts negative so that the distance check fails if two numbers were never on screen together.
  float apart = -1;
  StartJump(2);
  // The condition doubles as a probe that runs while the roll plays, since the numbers may be gone
  // when it ends. A capsule contact counted as a hit would push the peak above 2.
  ASSERT_TRUE(RunUntil(
      [&] {
        const std::vector<FloatingText*> numbers = DamageNumbers();
        most = std::max(most, numbers.size());
        if (numbers.size() == 2)
          apart = std::abs(numbers[0]->GetTransform().Position().x - numbers[1]->GetTransform().Position().x);
        return completions > 0;
      },
      10));
  EXPECT_EQ(d.RemainingJumps(), 0);
  EXPECT_EQ(most, 2u);
  EXPECT_GE(apart, DamageNumberSpread::STEP_X * 0.99f) << "the second dive's number is moved aside";
  for (FloatingText* n : DamageNumbers()) EXPECT_EQ(n->GetText(), "100");
}

TEST(DamageNumberSpreadTest, QuickHitsAlternateSidesAndAPauseStartsOver) {
  DamageNumberSpread spread;
  const eng::Vector3 spot{0.f, 3.f, -2.f};
  constexpr float X = DamageNumberSpread::STEP_X, Y = DamageNumberSpread::STEP_Y;
  struct Case {
    double at;
    eng::Vector3 shown;
  };
  // One spread object serves all rows, so their order matters. The pause is measured from the
  // previous hit, not the first: 1.5 is half a second after the start but 0.1 after 1.4, so it
  // still moves outward, while 2.1 comes 0.4 after 1.7 and starts over.
  const Case cases[] = {
      {1.0, {0, 3, -2}},                      // the first hit: its own spot
      {1.1, {X, 3 + Y, -2}},                  // within 0.3 s: right
      {1.4, {-X, 3 + Y, -2}},                 // exactly 0.3 s later still counts: left
      {1.5, {2 * X, 3 + 2 * Y, -2}},          // further out
      {1.6, {-2 * X, 3 + 2 * Y, -2}},         //
      {1.7, {X, 3 + Y, -2}},                  // back to the first pair
      {2.1, {0, 3, -2}},                      // after a pause: the hit's own spot again
  };
  for (const Case& c : cases) {
    const eng::Vector3 p = spread.Place(spot, c.at);
    EXPECT_FLOAT_EQ(p.x, c.shown.x) << c.at;
    EXPECT_FLOAT_EQ(p.y, c.shown.y) << c.at;
    EXPECT_FLOAT_EQ(p.z, c.shown.z) << c.at;
  }
}

TEST_F(DrillTest, QuickBreakHandsTheJumpsLeftToTheJumpSequence) {
  Drill& d = MakeDrill(100);
  std::vector<GroundBlock*> blocks = Blocks();
  ASSERT_GE(blocks.size(), 3u);
  // With 1000 hit points the third block survives a hit of 100, so the dives stop above it with
  // three of the five jumps left.
  blocks[2]->SetLeftHp(LargeNumber(1000));
  ASSERT_TRUE(RunJump(5));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(blocks[0]->GetGameObject().ActiveSelf());
  EXPECT_FALSE(blocks[1]->GetGameObject().ActiveSelf());
  EXPECT_DOUBLE_EQ(blocks[2]->GetLeftHp().ToDouble(), 700) << "three ordinary jumps after two dives";
  // Unlike a fall within a roll, which keeps the time of the whole roll, the handover counts
  // afresh: the time is that of 3 jumps, not 5.
  EXPECT_NEAR(d.CurrentJumpUnitTime(), d.JumpUnitTime(3), 1e-6f);
  EXPECT_EQ(d.RemainingJumps(), 0);
}

// The column has ten blocks that one hit would break, so the single jump alone rules out the dive.
TEST_F(DrillTest, OnePipOrASingleBlockNeverQuickBreaks) {
  {
    Drill& d = MakeDrill(100);
    StartJump(1);
    EXPECT_FALSE(d.IsQuickBreaking());
    ASSERT_TRUE(RunUntil([this] { return completions > 0; }, 10));
    eng::DestroyImmediate(&d.GetGameObject());
  }
}

TEST_F(DrillTest, ASingleBlockStageNeverQuickBreaks) {
  // The first jump breaks the only block; the two left over have nothing to hit, yet the roll
  // still completes once.
  Drill& d = MakeDrill(100, 1);
  StartJump(3);
  EXPECT_FALSE(d.IsQuickBreaking());
  ASSERT_TRUE(RunUntil([this] { return completions > 0; }, 20));
  Advance(1.0);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(ground->IsActiveGroundAvailable());
}

TEST_F(DrillTest, AFailedModelLoadStillHits) {
  // Must come before MakeDrill, which is where the drill asks for its model.
  Engine().Service<eng::Assets>().FailKey("S1_Drill", "no model");
  Drill& d = MakeDrill(10);
  EXPECT_FALSE(d.IsModelLoaded());
  EXPECT_FALSE(Lines("[Drill] The drill model could not be loaded").empty());
  ASSERT_TRUE(RunJump(1));
  EXPECT_DOUBLE_EQ(Top()->GetLeftHp().ToDouble(), kBlockHp - 10);
}

TEST_F(DrillTest, PartModelsFollowTheirLevels) {
  record->DrillRecord.UpgradeMap[E_DrillParts::Drill] = 4;
  record->DrillRecord.UpgradeMap[E_DrillParts::Body] = 5;
  Drill& d = MakeDrill(10);
  DrillModuleChecker* checker = d.ModuleChecker();
  ASSERT_NE(checker, nullptr);
  ASSERT_TRUE(checker->Isinitialized());
  EXPECT_EQ(checker->GetActiveDrill(), checker->BasicDrill()) << "level 4: the basic tip";
  EXPECT_TRUE(checker->GetModule(E_DrillParts::Body)->ActiveSelf());
  EXPECT_FALSE(checker->GetModule(E_DrillParts::Core)->ActiveSelf()) << "no stored level";
  EXPECT_EQ(d.ThrusterObject(), nullptr) << "no thruster without an upgraded booster";

  record->DrillRecord.UpgradeMap[E_DrillParts::Drill] = 5;
  // A changed level shows only after this call; the record alone does not switch the models. Level
  // 5 brings the upgraded tip, level 4 still the basic one.
  checker->CheckModuleVisibility();
  EXPECT_EQ(checker->GetActiveDrill(), checker->GetModule(E_DrillParts::Drill));
  EXPECT_FALSE(checker->BasicDrill()->ActiveSelf());

  // The body spins one way at rest and the other way, fast, while jumping.
  eng::Transform& body = checker->GetModule(E_DrillParts::Body)->GetTransform();
  const float before = body.LocalEulerAngles().y;
  Frames(6);
  // The remainder brings the difference into -180 to 180, so a turn past 0 or 360 still reads as a
  // small step. Six frames are 0.1 s: 0.8 degrees at rest, -36 while jumping.
  const float idleTurn = std::remainder(body.LocalEulerAngles().y - before, 360.f);
  EXPECT_NEAR(idleTurn, 8.f * 6.f / 60.f, 0.05f);
  StartJump(1);
  const float jumpStart = body.LocalEulerAngles().y;
  Frames(6);
  const float jumpTurn = std::remainder(body.LocalEulerAngles().y - jumpStart, 360.f);
  EXPECT_NEAR(jumpTurn, -360.f * 6.f / 60.f, 0.5f);
}

TEST_F(DrillTest, AnUpgradedBoosterShowsOneThrusterDuringJumps) {
  record->DrillRecord.UpgradeMap[E_DrillParts::Booster] = 5;
  Drill& d = MakeDrill(10);
  eng::GameObject* thruster = d.ThrusterObject();
  ASSERT_NE(thruster, nullptr);
  EXPECT_FLOAT_EQ(thruster->GetTransform().LocalScale().x, 0.f);
  // Two more calls on top of the thruster that already exists must not add another one; the count
  // below stays at 1.
  d.CheckAndLoadThruster();
  d.CheckAndLoadThruster();
  Frames(3);
  eng::GameObject* booster = d.ModuleChecker()->GetModule(E_DrillParts::Booster);
  EXPECT_EQ(booster->GetComponentsInChildren<ThrusterEffect>(true).size(), 1u);
  // Asked for again instead of using the pointer from above, which the repeated calls might have
  // replaced.
  ASSERT_NE(d.ThrusterObject(), nullptr);
  StartJump(3);
  Advance(0.3);
  EXPECT_NEAR(d.ThrusterObject()->GetTransform().LocalScale().x, 0.75f, 1e-4f);
  ASSERT_TRUE(RunUntil([this] { return completions > 0; }, 10));
  Advance(0.3);
  // Between rolls the thruster object stays and is hidden by its scale of 0.
  EXPECT_FLOAT_EQ(d.ThrusterObject()->GetTransform().LocalScale().x, 0.f);
}

TEST_F(DrillTest, HitsThrowPooledDebris) {
  Drill& d = MakeDrill(10);
  ASSERT_TRUE(RunJump(1));
  EXPECT_EQ(d.DebriParticles().size(), 5u);
  // Gives the five pieces time to land; the second hit then takes them again, and the list stays
  // at 5 instead of growing to 10.
  Advance(1.0);
  ASSERT_TRUE(RunJump(1));
  EXPECT_EQ(d.DebriParticles().size(), 5u) << "landed pieces are reused";
}

TEST_F(DrillTest, ADestroyedDrillActsOnNothingAfterwards) {
  Drill& d = MakeDrill(50);
  GroundBlock* top = Top();
  StartJump(4);
  Advance(0.35);
  // Read at this point and not assumed, as hits may have landed in the first 0.35 s. What counts
  // is that nothing changes after the drill is destroyed and that its callback stays silent.
  const double hp = top->GetLeftHp().ToDouble();
  eng::Destroy(d.GetGameObject());
  Advance(3.0);
  EXPECT_EQ(completions, 0);
  EXPECT_DOUBLE_EQ(top->GetLeftHp().ToDouble(), hp);
}

}  // namespace
