/*
 * Runs StageManager through its start and through roll requests, then compares the dice left, the
 * jumps, the collection passes, the analytics events, the logs and the final state with what is
 * expected. The fixture's MakeStage creates the doubles and starts the manager, so a test sets up
 * the record before that call and adjusts the doubles after it. Roll drives HandleDiceRollAsync to
 * completion. The onboarding test starts the request itself, because it has to look at the drill
 * while the request is still waiting. Events are checked a few frames after the action that sends
 * them.
 */
#include "game/slot/SlotManager.h"
#include "game/tutorial/OnboardingSequence.h"
#include "tests/game/stage/StageTestSupport.h"

namespace {

using stage_test::FakeDrill;
using testing_support::LogCapture;

class StageManagerTest : public stage_test::StageTest {};

TEST_F(StageManagerTest, TheStartPreparesThePartsAndOpensTheRollLoop) {
  StageManager& sm = MakeStage();
  EXPECT_EQ(sm.GetState(), E_GameState::Idle);
  EXPECT_EQ(Engine().TargetFrameRate(), 60);
  // InitDice adds its argument to initCount, so 2 is the total number of dice asked for and not
  // the number of calls.
  EXPECT_EQ(dice->initCount, 2);
  EXPECT_EQ(ground->inits, 1);
  EXPECT_EQ(drill->inits, 1);
  EXPECT_TRUE(drill->GetGameObject().ActiveSelf());
  // FakeGround reports its top at -2, which gives -2 + 5 = 3.
  EXPECT_FLOAT_EQ(sm.GetDrillY(), 3.f);  // 5 above the top of the ground
  EXPECT_NE(record->StageStartDate, eng::DateTime::MinValue);
  Frames(2);
  EXPECT_EQ(Events("m_stage_start"), 1);

  // A later start of the same stage sends nothing.
  eng::Destroy(sm.GetGameObject());
  // Only the manager's object was destroyed. The first set of parts is still in the scene, so the
  // next MakeStage gets false and adds no second set, and the player record is kept, which makes
  // this a repeated start of the same stage.
  Frames(1);
  MakeStage(false);
  Frames(2);
  EXPECT_EQ(Events("m_stage_start"), 1);
}

// One request per case over doubles of the dice, drill, drop and slot managers.
TEST_F(StageManagerTest, RollCases) {
  enum class Slot { None, StandIn };
  struct Case {
    const char* name;
    int dice, multiplier, stars;
    // Written into the manager after its own start has finished, since that start ends in Idle and
    // would hide any other value.
    E_GameState startState;
    int sum;
    E_DiceEvent event;
    FakeDrill::Mode drillMode;
    bool silentDice;
    // Sets End from inside the drill's Jump, before the jumps are reported as done, to show that
    // the rest of the request does not put Idle over it.
    bool clearDuringJumps;
    // Expected
    std::vector<int> jumps;
    // diceAfter is the number of dice left. countedRolls and mDice differ on purpose: a roll can
    // be counted without its event being sent, as at 21 stars. collections is compared with both
    // the coin pass and the event item pass.
    int diceAfter, countedRolls, mDice, collections, notifications;
    E_GameState endState;
    const char* logLine;
    // Lower limit in engine seconds. The loop also demands less than minSeconds + 1, so the silent
    // drill has to end between 15 and 16 seconds.
    double minSeconds;
  };
  const FakeDrill::Mode R = FakeDrill::Mode::Reports;
  // The rows fix the order of the checks. A wrong state is refused before the roll is counted; a
  // lack of dice is found after counting but before paying. A silent or throwing part still costs
  // the dice and still notifies the onboarding, but collects nothing. The first row jumps 11 with
  // multiplier 3, so the multiplier does not lengthen the jump, and the 24 of the double row is 12
  // x 2 for the double alone.
  const Case cases[] = {
      {"dice equal to the multiplier",
       3,
       3,
       20,
       E_GameState::Idle,
       11,
       E_DiceEvent::None,
       R,
       false,
       false,
       {11},
       0,
       1,
       1,
       1,
       1,
       E_GameState::Idle,
       "[ActionQueueTest] Entire dice roll sequence completed",
       0},
      {"star count 21 sends no m_dice",
       10,
       1,
       21,
       E_GameState::Idle,
       4,
       E_DiceEvent::None,
       R,
       false,
       false,
       {4},
       9,
       1,
       0,
       1,
       1,
       E_GameState::Idle,
       "[ActionQueueTest] HandleDiceRollAsync completed",
       0},
      {"too few dice: counted, not paid",
       1,
       2,
       5,
       E_GameState::Idle,
       4,
       E_DiceEvent::None,
       R,
       false,
       false,
       {},
       1,
       1,
       1,
       0,
       0,
       E_GameState::Idle,
       "[ActionQueueTest] Not enough dice, early return",
       0},
      {"a double of 6 and 6 jumps 24 times",
       10,
       2,
       5,
       E_GameState::Idle,
       12,
       E_DiceEvent::Double,
       R,
       false,
       false,
       {24},
       8,
       1,
       1,
       1,
       1,
       E_GameState::Idle,
       "[ActionQueueTest] Drill jump completed, starting coin collection",
       0},
      {"a Lucky roll waits for the slot",
       10,
       1,
       5,
       E_GameState::Idle,
       2,
       E_DiceEvent::Lucky,
       R,
       false,
       false,
       {},
       9,
       1,
       1,
       0,
       0,
       E_GameState::Idle,
       "[ActionQueueTest] Slot machine completed",
       0.75},
      {"a silent drill ends by the bound",
       10,
       1,
       5,
       E_GameState::Idle,
       5,
       E_DiceEvent::None,
       FakeDrill::Mode::Silent,
       false,
       false,
       {5},
       9,
       1,
       1,
       0,
       1,
       E_GameState::Idle,
       "The drill did not report its 5 jumps within 15 s",
       15},
      {"a throwing drill leaves Idle",
       10,
       1,
       5,
       E_GameState::Idle,
       5,
       E_DiceEvent::None,
       FakeDrill::Mode::Throws,
       false,
       false,
       {5},
       9,
       1,
       1,
       0,
       1,
       E_GameState::Idle,
       "the drill broke",
       0},
      {"silent dice end by the bound",
       10,
       1,
       5,
       E_GameState::Idle,
       5,
       E_DiceEvent::None,
       R,
       true,
       false,
       {},
       9,
       1,
       1,
       0,
       1,
       E_GameState::Idle,
       "The dice manager did not report the roll within 20 s",
       20},
      {"a request in Ready is refused uncounted",
       10,
       1,
       5,
       E_GameState::Ready,
       5,
       E_DiceEvent::None,
       R,
       false,
       false,
       {},
       10,
       0,
       0,
       0,
       0,
       E_GameState::Ready,
       "[ActionQueueTest] Stage is not ready, cannot roll dice",
       0},
      {"a request in End is refused uncounted",
       10,
       1,
       5,
       E_GameState::End,
       5,
       E_DiceEvent::None,
       R,
       false,
       false,
       {},
       10,
       0,
       0,
       0,
       0,
       E_GameState::End,
       "[ActionQueueTest] Game is ended, cannot roll dice",
       0},
      {"a clear during the jumps keeps End",
       10,
       1,
       5,
       E_GameState::Idle,
       3,
       E_DiceEvent::None,
       R,
       false,
       true,
       {3},
       9,
       1,
       1,
       1,
       1,
       E_GameState::End,
       "[ActionQueueTest] Setting game state to Idle",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Captured anew for each case, so that a line logged by an earlier row cannot satisfy this
    // one.
    LogCapture caseLogs;
    // Each row expects a roll count of 0 or 1, so it needs its own record. The fixture's pointer
    // must be replaced as well, because SetDice writes through it.
    record = &UseRecord();
    record->StarCount = c.stars;
    SetDice(c.dice);
    UDS().SavedDiceResultMultiplier = c.multiplier;
    // Creates new doubles, so everything set on dice and drill has to come after this call, and
    // their counters start at zero for each row.
    StageManager& sm = MakeStage();
    if (c.event == E_DiceEvent::Lucky) SlotManager::Build();
    dice->sum = c.sum;
    dice->diceEvent = c.event;
    dice->silent = c.silentDice;
    drill->mode = c.drillMode;
    if (c.clearDuringJumps) drill->onJump = [&sm] { sm.gameState = E_GameState::End; };
    sm.gameState = c.startState;
    // The cloud double keeps the events of all the rows, so the count below starts from this
    // index.
    const size_t eventsBefore = cloud->events.size();
    const double start = Engine().RealtimeSinceStartup();

    Roll(sm);
    // Read before the two extra frames, which are there for the events and must not count towards
    // the request's time.
    const double took = Engine().RealtimeSinceStartup() - start;
    Frames(2);

    EXPECT_EQ(drill->jumps, c.jumps);
    EXPECT_EQ(Dice(), c.diceAfter);
    EXPECT_EQ(UDS().GetRecordCount(E_RecordCountKeys::DiceRollCount), c.countedRolls);
    int mDice = 0;
    for (size_t i = eventsBefore; i < cloud->events.size(); ++i) mDice += cloud->events[i].name == "m_dice";
    EXPECT_EQ(mDice, c.mDice);
    EXPECT_EQ(drops->coinPasses, c.collections);
    EXPECT_EQ(drops->eventPasses, c.collections);
    EXPECT_EQ(caseLogs.Count("[Onboarding] Drill attack completion notified"), c.notifications);
    EXPECT_EQ(sm.GetState(), c.endState);
    EXPECT_TRUE(caseLogs.Contains(c.logLine)) << c.logLine;
    EXPECT_GE(took, c.minSeconds);
    EXPECT_LT(took, c.minSeconds + 1.0);

    eng::Destroy(sm.GetGameObject());
    // The next row creates objects with these same names. Leftovers would let its manager pick up
    // a double of this row, so they are destroyed and a frame is run first.
    for (const char* name : {"Parts", "Drill", "SlotManager"})
      if (eng::GameObject* go = eng::GameObject::Find(name)) eng::Destroy(go);
    Frames(1);
  }
}

// Every counted request sends "m_dice" with the multiplier and the running count, the stage and
// the star count added; a request without enough dice is counted and sent too.
TEST_F(StageManagerTest, EachCountedRequestSendsMDiceWithTheRunningCount) {
  // Four stars keep the event on: the cases above still send it at 20 stars and stop at 21.
  record->StarCount = 4;
  record->StageRecord.Stage = 2;
  SetDice(3);
  StageManager& sm = MakeStage();
  const size_t eventsBefore = cloud->events.size();
  // Three dice pay for 1 and then 2, leaving 3 - 1 - 2 = 0. The third request cannot pay its 2 but
  // is still counted, so its event carries cnt 3.
  for (int m : {1, 2, 2}) {
    UDS().SavedDiceResultMultiplier = m;
    Roll(sm);
  }
  Frames(2);
  EXPECT_EQ(Dice(), 0);
  using P = sdk::AnalyticsParameter;
  std::vector<std::vector<P>> sent;
  for (size_t i = eventsBefore; i < cloud->events.size(); ++i)
    if (cloud->events[i].name == "m_dice") sent.push_back(cloud->events[i].parameters);
  // Comparing whole lists also fixes the order of the parameters within an event and the order of
  // the events.
  const std::vector<std::vector<P>> expected{{{"diceMultiplier", std::int64_t{1}},
                                              {"cnt", std::int64_t{1}},
                                              {"stage", std::int64_t{2}},
                                              {"level", std::int64_t{4}}},
                                             {{"diceMultiplier", std::int64_t{2}},
                                              {"cnt", std::int64_t{2}},
                                              {"stage", std::int64_t{2}},
                                              {"level", std::int64_t{4}}},
                                             {{"diceMultiplier", std::int64_t{2}},
                                              {"cnt", std::int64_t{3}},
                                              {"stage", std::int64_t{2}},
                                              {"level", std::int64_t{4}}}};
  EXPECT_EQ(sent, expected);
}

TEST_F(StageManagerTest, APaidRollStoresItsMultiplierAndTheTopBlocksHealth) {
  StageManager& sm = MakeStage();
  UDS().SavedDiceResultMultiplier = 2;
  // Differs from the double's default of 42, so the 17 found in the record must have been copied
  // during the roll and not at the start.
  ground->leftHp = LargeNumber(17);
  Roll(sm);
  EXPECT_EQ(record->DiceResultMultiplier, 2);
  EXPECT_EQ(record->StageRecord.BlockLeftHp, LargeNumber(17));
  // Without a block nothing is copied.
  ground->leftHp.reset();
  // The empty optional stands for a column without a top block. The record must keep the earlier
  // 17 instead of being reset.
  Roll(sm);
  EXPECT_EQ(record->StageRecord.BlockLeftHp, LargeNumber(17));
}

TEST_F(StageManagerTest, TheOnboardingHoldsTheDrillUpToTenSeconds) {
  StageManager& sm = MakeStage();
  auto& onboarding = OnboardingSequence::GetState();
  onboarding.isActive = true;
  onboarding.isDrillAttackPaused = true;
  // Started without Roll, which would run the engine until the request ends and leave no moment to
  // see the drill held back.
  eng::Task<void> request = sm.HandleDiceRollAsync();
  Advance(3);
  EXPECT_TRUE(drill->jumps.empty());
  onboarding.isDrillAttackPaused = false;
  Frames(3);
  EXPECT_EQ(drill->jumps.size(), 1u);
  EXPECT_TRUE(logs.Contains("[StageManager] Drill attack resumed!"));
  // The first request has to be over before the second starts, since a request is accepted only
  // when the stage is ready for it.
  ASSERT_TRUE(RunUntil([&] { return request.IsCompleted(); }));

  onboarding.isDrillAttackPaused = true;
  request = sm.HandleDiceRollAsync();
  // Stops just short of the ten second limit: still one jump. The next wait allows at most 2 more
  // seconds, within which the second jump must come although the pause flag is still up.
  Advance(9.8);
  EXPECT_EQ(drill->jumps.size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return request.IsCompleted(); }, 2));
  EXPECT_EQ(drill->jumps.size(), 2u);
  EXPECT_TRUE(logs.HasWarning("[StageManager] Drill attack wait timeout! Forcing resume."));
}

TEST_F(StageManagerTest, MissingPartsAreSkippedWithWarnings) {
  // No doubles are created here, so the fixture's dice, drill, drops and ground pointers stay null
  // and must not be used in this test.
  StageManager& sm = MakeStage(false);
  EXPECT_EQ(sm.GetState(), E_GameState::Idle);
  Roll(sm);
  EXPECT_EQ(sm.GetState(), E_GameState::Idle);
  // The roll is paid even without a dice manager: 30 - 1 = 29. Its sum of 0 then gives a distance
  // of 0, so the jump step ends at once and the request can finish.
  EXPECT_EQ(Dice(), 29);
  EXPECT_TRUE(logs.HasWarning("[StageManager] No dice manager in the scene: the roll reports sum 0, None"));
  EXPECT_TRUE(logs.Contains("[ActionQueueTest] Distance is 0 or less, completing immediately"));
  EXPECT_TRUE(logs.HasWarning("[StageManager] No drop manager in the scene: nothing is collected"));
  EXPECT_TRUE(logs.HasWarning("[StageManager] No pool in the scene: no light for stage 1"));
}

}  // namespace
