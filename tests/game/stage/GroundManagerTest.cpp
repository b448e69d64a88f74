/*
 * Drives the ground manager through stages and checks which blocks exist, where they stand and
 * when the stage is cleared. A test sets the block count and the saved stage record before
 * InitGround, which builds the first blocks, goal and markers from them; BreakTop then drives the
 * top-up and the clear. Block i stands at y = -2 x (i + 1), and most expected heights follow from
 * that. Results are read from live objects and from log lines, so the wording of the manager's
 * messages matters to these tests.
 */
#include "engine/ui/WorldText.h"
#include "game/stage/LeftBlockCount.h"
#include "tests/game/stage/GroundTestSupport.h"

namespace {

using ground_test::GroundWithStageTest;

class GroundManagerTest : public GroundWithStageTest {
 protected:
  // Keys of the "Block Generated" lines, by index.
  std::map<int, std::string> GeneratedKeys() const {
    // Depends on the line format: the index follows "Index: " and the key is everything after
    // "Type: ", so nothing may come after the key. The map is sorted, so begin() is the lowest
    // index made; an index logged twice keeps its later key.
    std::map<int, std::string> keys;
    for (const std::string& line : Lines("[GroundManager] Block Generated - Index: ")) {
      const int index = std::stoi(line.substr(line.find("Index: ") + 7));
      keys[index] = line.substr(line.find("Type: ") + 6);
    }
    return keys;
  }
  int ActiveCount() const { return static_cast<int>(Blocks().size()); }
  // Texts are ordered from the highest marker to the lowest, whatever their order in the
  // hierarchy, so front() belongs to the marker nearest the top and back() to the deepest one.
  std::vector<std::string> MarkerTexts() const {
    std::vector<std::pair<float, std::string>> found;
    for (LeftBlockCount* m : ground->GetGameObject().GetComponentsInChildren<LeftBlockCount>(true))
      found.emplace_back(m->GetTransform().Position().y, m->leftBlockCountText->GetText());
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (const auto& f : found) out.push_back(f.second);
    return out;
  }
};

}  // namespace

TEST_F(GroundManagerTest, AFiftyBlockStageKeepsAWindowOfTwentyToppedUpByAtMostFivePerBreak) {
  SetBlockCount(50);
  InitGround();
  EXPECT_EQ(ActiveCount(), 20);
  EXPECT_EQ(ground->GetGroundCount(), 20);
  EXPECT_FALSE(ground->IsGoalReached());
  EXPECT_TRUE(logs.Contains("[GroundManager] RemainingBlocks: 50, InitialSpawnCount: 20"));
  const std::vector<GroundBlock*> blocks = Blocks();
  for (size_t i = 0; i < blocks.size(); ++i)
    EXPECT_NEAR(blocks[i]->GetTransform().Position().y, -2.f * static_cast<float>(i + 1), 1e-4f);

  BreakTop();
  EXPECT_EQ(ActiveCount(), 20) << "one broken, one added";
  EXPECT_EQ(ground->GetGroundCount(), 21);
  EXPECT_EQ(ground->GetDestroyedGroundCount(), 1);
  EXPECT_EQ(record->StageRecord.FloorIndex, 1);

  // The drill falls through five blocks at once: those above it are hidden, five come back.
  const std::vector<GroundBlock*> now = Blocks();
  // Block 0 is gone, so now[5] is block 6, with blocks 1 to 5 above it.
  PutDrillUnder(*now[5]);
  BreakTop();
  EXPECT_EQ(ground->GetGroundCount(), 26);
  // Six blocks leave at once, the five hidden and the broken one, while the refill is capped at
  // five: 20 - 6 + 5 = 19. The next break finds 18 and adds two, which restores the window of 20.
  EXPECT_EQ(ActiveCount(), 19) << "at most 5 per break";
  BreakTop();
  EXPECT_EQ(ActiveCount(), 20);
}

TEST_F(GroundManagerTest, ATwelveBlockStageSetsTheGoalWithItsLastBlockAndEndsOnTheTwelfthBreakOnly) {
  SetBlockCount(12);
  InitGround();
  EXPECT_EQ(ActiveCount(), 12);
  EXPECT_TRUE(ground->IsGoalReached());
  EXPECT_EQ(logs.Count("[GroundManager] ========== GOAL SET =========="), 1);
  // The last block, index 11, stands at -24 and the goal 8 below it, at -32. The decorative blocks
  // then start at -35.75 and go down in steps of 2.
  EXPECT_NEAR(ground->GetGoal()->GetTransform().Position().y, -24.f - 8.f, 1e-4f);
  EXPECT_TRUE(ground->GetGoal()->ActiveSelf());
  const std::vector<eng::GameObject*> deco = ground->GetDecorativeGroundList();
  ASSERT_EQ(deco.size(), 8u);
  for (size_t i = 0; i < deco.size(); ++i)
    EXPECT_NEAR(deco[i]->GetTransform().Position().y, -32.f - 1.75f - 2.f * static_cast<float>(i + 1), 1e-4f);
  // Indices 12..19 below the goal, with the stage-1 looks and kinds on every stage.
  EXPECT_EQ(Lines("Decorative block created below Goal - Index: 15, Type: BG_GoldBlock").size(), 1u);
  EXPECT_EQ(Lines("Decorative block created below Goal - Index: 16, Type: BG_DiceBlock").size(), 1u);
  EXPECT_EQ(Lines("Decorative block created below Goal - Index: 13, Type: S1_GroundBlock_2").size(), 1u);

  // Stops one break short of the end, so the clear is shown to come from the twelfth break and not
  // from the goal having been set.
  for (int i = 0; i < 11; ++i) BreakTop();
  EXPECT_EQ(Clears(), 0);
  EXPECT_EQ(ActiveCount(), 1) << "nothing is generated after the goal";
  BreakTop();
  EXPECT_EQ(stage->GetState(), E_GameState::End);
  EXPECT_TRUE(logs.Contains("[GroundManager] Stage Clear! 12/12 blocks destroyed"));
  EXPECT_EQ(Clears(), 1);
  // Decorative blocks are real ground blocks that can be hit, so breaking one must not report the
  // clear a second time.
  HitBlock(*deco[0]->GetComponent<GroundBlock>(), 1000);  // a decorative block broken after the clear
  EXPECT_EQ(Clears(), 1);
  EXPECT_EQ(logs.Count("Stage Clear!"), 1);
}

TEST_F(GroundManagerTest, DuringTheOnboardingEveryBlockIsMadeAtOnceAndTheGoalIsSet) {
  // Has to come before InitGround, where the choice between the window of 20 and the full 30
  // blocks is made.
  StartOnboarding();
  SetBlockCount(30);
  InitGround();
  EXPECT_EQ(ActiveCount(), 30);
  EXPECT_TRUE(ground->IsGoalReached());
  BreakTop();
  EXPECT_EQ(ground->GetGroundCount(), 30) << "the window is not topped up after the goal";
}

TEST_F(GroundManagerTest, BlockKindsFollowTheIndexStageAndAttackedIndices) {
  SetBlockCount(50);
  record->StageRecord.AttackedBlockIndices = {5, 9, 999};
  InitGround();
  // The first 20 blocks plus one added per break give 45, indices 0 to 44, which is the size
  // checked below.
  for (int i = 0; i < 25; ++i) BreakTop();  // makes indices up to 44
  const std::map<int, std::string> keys = GeneratedKeys();
  EXPECT_EQ(keys.at(0), "S1_GroundBlock_1");
  EXPECT_EQ(keys.at(1), "S1_GroundBlock_2");
  EXPECT_EQ(keys.at(5), "BG_ConcreteBlock") << "attacked beats gold";
  EXPECT_EQ(keys.at(9), "BG_ConcreteBlock") << "attacked beats dice";
  EXPECT_EQ(keys.at(8), "S1_GroundBlock_1") << "stage 1: 8 is a stage block";
  EXPECT_EQ(keys.at(10), "BG_GoldBlock");
  EXPECT_EQ(keys.at(16), "BG_DiceBlock");
  EXPECT_EQ(keys.at(40), "BG_GoldBlock");
  EXPECT_EQ(keys.at(24), "BG_DiceBlock");
  EXPECT_EQ(keys.size(), 45u) << "index 999 lies outside the stage and changes nothing";
  const auto concrete =
      std::count_if(keys.begin(), keys.end(), [](const auto& k) { return k.second == "BG_ConcreteBlock"; });
  EXPECT_EQ(concrete, 2);

  // Stage 2 (look 2): 8 is a dice block, 9 a stage block.
  record->StageRecord.AttackedBlockIndices.clear();
  // GetBlockKey reads the record at the time of the call, so changing the stage number is enough
  // here and no blocks need to be rebuilt.
  record->StageRecord.Stage = 2;
  EXPECT_EQ(ground->GetBlockKey(8), "BG_DiceBlock");
  EXPECT_EQ(ground->GetBlockKey(9), "S2_GroundBlock_2");
  // Index 40 also meets the dice rule on stage 2, as the table below shows, so this proves that
  // gold is decided before dice.
  EXPECT_EQ(ground->GetBlockKey(40), "BG_GoldBlock");
  record->StageRecord.Stage = 7;
  // Stage 7 has the look of stage 2. Within a look, even indices take the first block and odd ones
  // the second.
  EXPECT_EQ(ground->GetBlockKey(2), "S2_GroundBlock_1") << "the looks loop every five stages";
  for (auto [stageNumber, index, dice] : std::vector<std::tuple<int, int, bool>>{{1, 0, false},
                                                                                 {1, 8, false},
                                                                                 {1, 9, true},
                                                                                 {1, 16, true},
                                                                                 {1, 40, false},
                                                                                 {1, 48, true},
                                                                                 {2, 8, true},
                                                                                 {2, 9, false},
                                                                                 {2, 40, true},
                                                                                 {3, -8, false}})
    EXPECT_EQ(GroundManager::ShouldSpawnDiceBlock(stageNumber, index), dice) << stageNumber << "/" << index;
}

TEST_F(GroundManagerTest, AResumedStageStartsAtItsBreakCountWithTheSavedHealthOnTop) {
  SetBlockCount(30);
  // Seven blocks are already broken, so the first one made is index 7 at y = -16, and 23 remain,
  // enough for a full window of 20.
  record->StageRecord.BreakCount = 7;
  record->StageRecord.BlockLeftHp = LargeNumber(42);
  InitGround();
  ASSERT_EQ(ActiveCount(), 20);
  EXPECT_NEAR(Top()->GetTransform().Position().y, -14.f - 2.f, 1e-4f);
  EXPECT_EQ(Top()->GetLeftHp(), LargeNumber(42));
  // The saved health belongs to the block that was being drilled; the next one must start full.
  EXPECT_EQ(Blocks()[1]->GetLeftHp(), LargeNumber(kBlockHp));
  EXPECT_EQ(GeneratedKeys().begin()->first, 7);
  EXPECT_EQ(ground->GetDestroyedGroundCount(), 7);
  EXPECT_NEAR(MainCamera().GetTransform().Position().y, -16.f + 5.f, 1e-4f);
  EXPECT_EQ(ground->GetTopGroundLeftHp(), LargeNumber(42));
  EXPECT_EQ(ground->GetDrillStartY(), -16.f + 5.f);
}

TEST_F(GroundManagerTest, DamagedSavesAreReadSafely) {
  struct Case {
    int breakCount;
    double leftHp;
    int expectedFirst;
    double expectedTopHp;
    const char* warning;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The first case also covers a saved health of 0, which gives a full top block and not a dead
  // one.
  for (const Case c :
       {Case{-3, 0, 0, kBlockHp, "is negative"}, Case{2, 250, 2, kBlockHp, "above the top block's full health"},
        Case{2, nan, 2, kBlockHp, "not a finite number"}}) {
    SCOPED_TRACE(c.warning);
    SetBlockCount(10);
    record->StageRecord.BreakCount = c.breakCount;
    record->StageRecord.BlockLeftHp = LargeNumber(0);
    // Written straight into the field, so the value does not pass through the LargeNumber
    // constructor first.
    record->StageRecord.BlockLeftHp.coefficient = c.leftHp;  // as a damaged file would give it
    // Without this, the lines of the previous case would stay: its index 0 would remain the lowest
    // key and hide that the next case starts at 2.
    logs.lines.clear();
    // The old manager is destroyed and the pointer replaced before InitGround, so each case starts
    // without the blocks of the one before.
    eng::DestroyImmediate(ground->GetGameObject());
    ground = &GroundManager::Build();
    InitGround();
    EXPECT_EQ(GeneratedKeys().begin()->first, c.expectedFirst);
    EXPECT_EQ(Top()->GetLeftHp(), LargeNumber(c.expectedTopHp));
    EXPECT_TRUE(logs.HasWarning(c.warning));
    EXPECT_GE(record->StageRecord.BreakCount, 0) << "a negative count is stored as 0";
  }
}

TEST_F(GroundManagerTest, ASaveAtTheBlockCountPlacesTheGoalAndClearsOnceTheStageIsIdle) {
  // 10 is a save exactly at the block count and 13 one beyond it. The goal follows the saved
  // count, not the stage's: -28 for 10 and -34 for 13.
  for (int broken : {10, 13}) {
    SCOPED_TRACE(broken);
    SetBlockCount(10);
    record->StageRecord.BreakCount = broken;
    NewStage();
    // Holds the stage before Idle, so the test can see that InitGround alone does not clear it.
    stage->gameState = E_GameState::Ready;
    logs.lines.clear();
    eng::DestroyImmediate(ground->GetGameObject());
    ground = &GroundManager::Build();
    InitGround();
    EXPECT_EQ(ActiveCount(), 0);
    // With no block left, the top height is the lowest float, so any real height compares as above
    // it.
    EXPECT_EQ(ground->GetTopGroundY(), std::numeric_limits<float>::lowest());
    EXPECT_FALSE(ground->IsActiveGroundAvailable());
    EXPECT_FALSE(ground->GetTopGroundLeftHp().has_value());
    const float goalY = -2.f * static_cast<float>(broken) - 8.f;
    EXPECT_NEAR(ground->GetGoal()->GetTransform().Position().y, goalY, 1e-4f);
    EXPECT_EQ(ground->GetDecorativeGroundList().size(), 8u);
    EXPECT_NEAR(MainCamera().GetTransform().Position().y, goalY + 5.f, 1e-4f);
    EXPECT_NEAR(ground->GetDrillStartY(), goalY + 2.f, 1e-4f);
    EXPECT_EQ(Clears(), 0) << "not before the start flow is Idle";
    stage->gameState = E_GameState::Idle;
    // The clear is not raised by the state change itself; frames have to run for it to be noticed.
    Frames(2);
    EXPECT_EQ(stage->GetState(), E_GameState::End);
    EXPECT_EQ(Clears(), 1);
  }
}

TEST_F(GroundManagerTest, MarkersStandBesideEveryThirdBlockWithTheBlocksLeftInThrees) {
  SetBlockCount(50);
  InitGround();
  // Initial blocks 0..19: markers at 3, 6, ..., 18 showing 47, 44, ... rounded down to threes.
  EXPECT_EQ(MarkerTexts(), (std::vector<std::string>{"x45", "x42", "x39", "x36", "x33", "x30"}));
  // Block 21 leaves 50 - 21 = 29 blocks, rounded down to 27. The six earlier markers are still
  // there because the three broken blocks, 0 to 2, carried none.
  for (int i = 0; i < 3; ++i) BreakTop();  // blocks 20, 21, 22: a marker at 21
  std::vector<std::string> texts = MarkerTexts();
  EXPECT_EQ(texts.back(), "x27");
  EXPECT_EQ(texts.size(), 7u);
  EXPECT_TRUE(logs.Contains("[GroundManager] Spawning LeftBlockCount on block 3"));
  EXPECT_TRUE(logs.Contains("[GroundManager] LeftBlockCount worldPosition set to: (0.00, -8.00, 9.50)"));
  EXPECT_EQ(LeftBlockCount::FormatLeftBlockCount(50), "x48");
  EXPECT_EQ(LeftBlockCount::FormatLeftBlockCount(3), "x3");
  EXPECT_EQ(LeftBlockCount::FormatLeftBlockCount(2), "x0");
  EXPECT_EQ(LeftBlockCount::FormatLeftBlockCount(-1), "x0");

  // A resumed stage counts from its resume index: block 7 is the top, markers at 9, 12, ...
  eng::DestroyImmediate(ground->GetGameObject());
  // Must be set before InitGround reads it. The first marker is then on block 9, where 50 - 9 = 41
  // rounds down to 39.
  record->StageRecord.BreakCount = 7;
  ground = &GroundManager::Build();
  InitGround();
  EXPECT_EQ(MarkerTexts().front(), "x39");
}
