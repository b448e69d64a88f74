// The dice manager: the choice of the roll, the throw, the report and the shows.
#include "engine/audio/Haptics.h"
#include "engine/audio/HapticsRecorder.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/core/Const.h"
#include "game/stage/DiceGraphic.h"
#include "game/stage/DiceManager.h"
#include "game/stage/DiceScene.h"
#include "game/stage/StageRules.h"
#include "game/tutorial/OnboardingSequence.h"
#include "game/ui/IItemParticleSpawner.h"
#include "tests/game/stage/DiceTestSupport.h"
#include "tests/game/stage/StageTestSupport.h"

#include <set>
#include <string>
#include <vector>

namespace {

using dice_test::Dice;
using testing_support::LogCapture;

// Boosters are switched by editing the set, and the change counts from the next question on, so a
// test can turn one on or off between two rolls.
class BoosterRules : public stage_test::FakeRules {
 public:
  std::set<E_BoostType> active;
  bool IsBoosterActive(E_BoostType t) const override { return active.count(t) > 0; }
};

// Stands in for the flying item particles. It notes each request with its time and then takes half
// a second, which lets a test prove that the roll waits for the flight.
class FakeFlights : public eng::Component, public IItemParticleSpawner {
 public:
  struct Request {
    E_ItemType type;
    int count;
    double at;
  };
  std::vector<Request> requests;
  eng::Task<void> SpawnItemParticle(E_ItemType itemType, int count, eng::RectTransform*) override {
    requests.push_back({itemType, count, eng::Time::Scaled()});
    co_await eng::Delay(0.5);
  }
};

// Collects what the three callbacks of one roll deliver, in the order they come. The sum of -1
// cannot come from dice, so it marks a roll that has not reported yet.
struct Report {
  std::vector<std::string> calls;
  int sum = -1;
  E_DiceEvent event = E_DiceEvent::None;
  double at = 0;
  int Ends() const { return static_cast<int>(std::count(calls.begin(), calls.end(), "end")); }
};

class DiceRollTest : public stage_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // The base SetUp runs first, so that these rules are the ones left in force.
    StageRules::Use(boosters);
  }

  DiceManager& MakeDice(int count = 2) {
    DiceManager& manager = DiceScene::Build();
    eng::Task<void> init = manager.InitDice(count);
    EXPECT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 2));
    // Result passes on an exception from the setup, so a broken start fails here and not later as
    // a puzzling roll.
    init.Result();
    Frames(1);
    return manager;
  }

  // Starts one roll; the report fills in as the callbacks come.
  std::shared_ptr<Report> Roll(DiceManager& manager) {
    // The callbacks hold the report by shared pointer, so it stays alive even if one of them comes
    // after the test has let go of its own copy.
    auto report = std::make_shared<Report>();
    manager.RollDice(
        [report](int sum, E_DiceEvent e) {
          report->calls.push_back("end");
          report->sum = sum;
          report->event = e;
          report->at = eng::Time::Scaled();
        },
        [report] { report->calls.push_back("show"); }, [report] { report->calls.push_back("run"); });
    return report;
  }
  std::shared_ptr<Report> RollToEnd(DiceManager& manager, double limit = 10) {
    // Returns as soon as the end is reported. The fade of a plain roll is still to come then, so
    // tests that need quiet dice let more time pass.
    auto report = Roll(manager);
    EXPECT_TRUE(RunUntil([&] { return report->Ends() > 0; }, limit));
    return report;
  }
  // The faces asked for in the roll data. Shown reads the faces on top, and the two agree only
  // while the dice still lie as they landed.
  static std::vector<int> Chosen(const DiceManager& manager) {
    std::vector<int> faces;
    for (const auto& d : manager.diceList) faces.push_back(d->GetRollData().faceValue);
    return faces;
  }
  static std::vector<int> Shown(const DiceManager& manager) {
    std::vector<int> faces;
    for (const auto& d : manager.diceList) faces.push_back(d->FaceLookingUp());
    return faces;
  }

  std::shared_ptr<BoosterRules> boosters = std::make_shared<BoosterRules>();
};

TEST_F(DiceRollTest, TheDrawTableWithAndWithoutLuckyRoll) {
  // The values sit on both sides of each limit. Plain draws give Double below 1000 and Lucky below
  // 2000; with the booster the limits move to 1500 and 3000, so both shares grow by half.
  struct Case {
    int r;
    bool boost;
    E_DiceEvent expected;
  };
  const Case cases[] = {
      {0, false, E_DiceEvent::Double},   {999, false, E_DiceEvent::Double}, {1000, false, E_DiceEvent::Lucky},
      {1999, false, E_DiceEvent::Lucky}, {2000, false, E_DiceEvent::None},  {9999, false, E_DiceEvent::None},
      {1499, true, E_DiceEvent::Double}, {1500, true, E_DiceEvent::Lucky},  {2999, true, E_DiceEvent::Lucky},
      {3000, true, E_DiceEvent::None},
  };
  for (const Case& c : cases) EXPECT_EQ(DiceManager::EventForDraw(c.r, c.boost), c.expected) << c.r << " " << c.boost;

  DiceManager& manager = MakeDice();
  EXPECT_EQ(manager.GetLuckyPityThreshold(), 10);
  boosters->active = {E_BoostType::Boost_LuckyRoll};
  EXPECT_EQ(manager.GetLuckyPityThreshold(), 7);
}

TEST_F(DiceRollTest, PityForcesALuckyAfterTheThresholdUnlessTheOnboardingRuns) {
  LogCapture log;
  DiceManager& manager = MakeDice();
  // Count 10 draws normally; a miss makes it 11 and the next roll is Lucky without a draw.
  uint32_t seed = 1;
  E_DiceEvent drawn;
  // Seeds are tried until one draws no Lucky. The count is set back to 10 in each round, since
  // every draw changes it.
  do {
    eng::Random::InitState(seed++);
    manager.luckyPityCount = 10;
    drawn = manager.GetRandomDiceEvent();
  } while (drawn == E_DiceEvent::Lucky);
  EXPECT_EQ(manager.luckyPityCount, 11);
  EXPECT_FALSE(log.Contains("Pity system activated"));
  // The count of 11 is now above the threshold of 10. Being equal to it was not enough, as the
  // loop has shown.
  EXPECT_EQ(manager.GetRandomDiceEvent(), E_DiceEvent::Lucky);
  EXPECT_EQ(manager.luckyPityCount, 0);
  EXPECT_TRUE(log.Contains("[DiceManager] Pity system activated! Lucky guaranteed after 11 rolls (threshold: 10)"));

  // With the booster a count of 8 already forces it.
  boosters->active = {E_BoostType::Boost_LuckyRoll};
  // The booster lowers the threshold to 7, and 8 is the first count above it.
  manager.luckyPityCount = 8;
  EXPECT_EQ(manager.GetRandomDiceEvent(), E_DiceEvent::Lucky);
  EXPECT_EQ(manager.luckyPityCount, 0);

  // While the onboarding runs the counter stays as it is.
  OnboardingSequence::GetState().isActive = true;
  for (uint32_t s = 1; s <= 30; ++s) {
    eng::Random::InitState(s);
    // Twenty is far above both thresholds and would force a Lucky and a reset outside the
    // onboarding.
    manager.luckyPityCount = 20;
    manager.GetRandomDiceEvent();
    EXPECT_EQ(manager.luckyPityCount, 20);
  }
}

TEST_F(DiceRollTest, FacesComeFromTheOnboardingThenTheTesterThenTheQueueThenTheDraw) {
  LogCapture log;
  DiceManager& manager = MakeDice();
  // All three sources of faces are filled at once, so each step shows which one wins. The queue is
  // used from the front and must stay untouched while the onboarding or the tester's pair decides.
  manager.testDiceSums = {{6, 4}, {3, 2}};
  manager.SetFixedDiceValues(4, 4);
  auto& onboarding = OnboardingSequence::GetState();
  onboarding.isActive = true;
  onboarding.fixedDice1 = 2;
  onboarding.fixedDice2 = 5;

  struct Step {
    const char* name;
    std::function<void()> before;
    std::vector<int> faces;  // empty: random
  };
  // The steps build on each other and cannot be reordered: the onboarding pair is used up by the
  // first roll, the tester's pair stays until it is switched off, and each queue entry serves one
  // roll.
  const Step steps[] = {
      {"onboarding pair", [] {}, {2, 5}},
      {"onboarding without a pair: random", [] {}, {}},
      {"tester pair", [&] { onboarding.isActive = false; }, {4, 4}},
      {"tester pair again", [] {}, {4, 4}},
      {"test queue", [&] { manager.SetFixedDiceValues(0, 4); }, {6, 4}},
      {"test queue", [] {}, {3, 2}},
      {"random", [] {}, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Has to run before the roll, because the faces are chosen when the dice are thrown.
    s.before();
    auto report = RollToEnd(manager);
    const std::vector<int> chosen = Chosen(manager);
    if (s.faces.empty()) {
      EXPECT_GE(chosen[0], 1);
      EXPECT_LE(chosen[0], 6);
    } else {
      EXPECT_EQ(chosen, s.faces);
    }
    // The result is read from the faces shown (a show parks the dice afterwards).
    if (chosen[0] != chosen[1]) {
      EXPECT_EQ(Shown(manager), chosen);
    }
    EXPECT_EQ(report->sum, chosen[0] + chosen[1]);
    EXPECT_EQ(report->Ends(), 1);
    // Gives the show or the fade time to finish, so the next roll starts with parked dice.
    Advance(3);
  }
  EXPECT_EQ(OnboardingSequence::GetFixedDiceValues(), std::make_pair(0, 0)) << "the pair served one roll";
  // Two rolls ran during the onboarding, but only the first had a pair to use.
  EXPECT_EQ(log.Count("[DiceManager] Using onboarding dice values: [2, 5]"), 1);
  EXPECT_EQ(log.Count("[DiceManager] Using cheat dice values: [4, 4]"), 2);
  EXPECT_TRUE(manager.testDiceSums.empty());
}

TEST_F(DiceRollTest, FixedValuesAreClampedAndOneZeroSwitchesThemOff) {
  LogCapture log;
  DiceManager& manager = MakeDice();
  // Values are pulled into the range 0 to 6: 9 becomes 6 and -3 becomes 0. A 0 on either side
  // means that no pair is fixed, although the other value is kept.
  manager.SetFixedDiceValues(9, 2);
  EXPECT_EQ(manager.GetFixedDiceValues(), std::make_pair(6, 2));
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "[DiceManager] Dice fixed: 6, 2"));
  manager.SetFixedDiceValues(-3, 4);
  EXPECT_EQ(manager.GetFixedDiceValues(), std::make_pair(0, 4));
  manager.SetFixedDiceValues(0, 4);
  EXPECT_EQ(manager.GetFixedDiceValues(), std::make_pair(0, 4));
  EXPECT_EQ(log.Count("[DiceManager] Dice unfixed"), 2);
  // Shared by every manager of the engine.
  manager.SetFixedDiceValues(3, 3);
  eng::Destroy(manager.GetGameObject());
  // The object goes away with the frame, so the next manager is built without the old one around.
  Frames(1);
  DiceManager& next = MakeDice();
  EXPECT_EQ(next.GetFixedDiceValues(), std::make_pair(3, 3));
}

TEST_F(DiceRollTest, ResultsAndTheOrderOfTheCallbacks) {
  DiceManager& manager = MakeDice();
  struct Case {
    std::pair<int, int> faces;
    E_DiceEvent event;
    std::vector<std::string> calls;
    double minSeconds, maxSeconds;  // from the end of the replay to the report
  };
  // The event follows from the faces here: an unequal pair is None, equal faces are Double, and
  // two ones are Lucky. Only the Lucky show calls back on its way, and for both shows the end is
  // reported after the show and not after the replay.
  const Case cases[] = {
      {{4, 2}, E_DiceEvent::None, {"end"}, 0, 0.05},
      {{2, 2}, E_DiceEvent::Double, {"end"}, 2.2, 2.8},
      {{1, 1}, E_DiceEvent::Lucky, {"show", "run", "end"}, 2.5, 3.3},
  };
  double replayEnd = -1;
  int lastEnds = 0;
  // The listeners stay on the dice for all three cases. With two dice per roll, every second call
  // marks the moment when both have landed.
  for (const auto& d : manager.diceList)
    d->OnRollEnd.AddListener([&](int) {
      if (++lastEnds % 2 == 0) replayEnd = eng::Time::Scaled();
    });
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumToString(c.event));
    LogCapture caseLog;
    // The queue is refilled for each case, as a roll takes its entry out.
    manager.testDiceSums = {c.faces};
    auto report = RollToEnd(manager);
    EXPECT_EQ(report->calls, c.calls);
    EXPECT_EQ(report->sum, c.faces.first + c.faces.second);
    EXPECT_EQ(report->event, c.event);
    EXPECT_EQ(manager.LastDiceEvent(), c.event);
    EXPECT_GE(report->at - replayEnd, c.minSeconds);
    EXPECT_LE(report->at - replayEnd, c.maxSeconds);
    // The log tells the same story: one line per die, then the sum and the event.
    EXPECT_EQ(caseLog.Count("rollEndCount: 1/2"), 1);
    EXPECT_EQ(caseLog.Count("rollEndCount: 2/2"), 1);
    for (int face : {c.faces.first, c.faces.second})
      EXPECT_TRUE(caseLog.Contains(
          fmt::format("[ActionQueueTest] OnSingleDiceRollEnd - faceValue: {0}, rollEndCount: ", face)));
    EXPECT_TRUE(caseLog.Contains(fmt::format("[ActionQueueTest] All dice rolled - sum: {0}, event: {1}",
                                             c.faces.first + c.faces.second, EnumToString(c.event))));
    if (c.event != E_DiceEvent::None) {
      // After a show the dice are parked; the backdrop stays on only after a Lucky.
      for (const auto& d : manager.diceList) EXPECT_EQ(d->GetTransform().Position(), DiceManager::PARK_POSITION);
      EXPECT_EQ(manager.GetDimmed()->ActiveSelf(), c.event == E_DiceEvent::Lucky);
    }
    // Time for a late or repeated callback to show itself before the list is compared again.
    Advance(2);
    EXPECT_EQ(report->calls, c.calls) << "every callback once";
  }
}

TEST_F(DiceRollTest, APlainRollFadesAwayUnlessANewRollComesFirst) {
  DiceManager& manager = MakeDice();
  manager.testDiceSums = {{3, 4}, {5, 6}};
  RollToEnd(manager);
  // Half a second is inside the 0.75 s wait, so the fade of the first roll is still pending when
  // the second one starts.
  Advance(0.5);
  // A new roll within 0.75 s cancels the fade: thrown at full scale with the dice's own look.
  auto second = Roll(manager);
  for (const auto& d : manager.diceList)
    EXPECT_EQ(d->GetTransform().LocalScale(), eng::Vector3(DiceManager::DICE_SCALE));
  // By now 1.5 s have passed since the first report. A fade that had not been cancelled would have
  // shrunk or parked the dice in the middle of the throw.
  Advance(1.0);
  for (const auto& d : manager.diceList)
    EXPECT_EQ(d->GetTransform().LocalScale(), eng::Vector3(DiceManager::DICE_SCALE));
  ASSERT_TRUE(RunUntil([&] { return second->Ends() > 0; }, 10));
  // Left alone, the dice fade and are parked with their look restored.
  Advance(1.2);
  for (const auto& d : manager.diceList) {
    EXPECT_EQ(d->GetTransform().Position(), DiceManager::PARK_POSITION);
    EXPECT_EQ(d->GetTransform().LocalScale(), eng::Vector3(DiceManager::DICE_SCALE));
    auto* renderer = d->GetDiceGraphic()->GetGameObject().GetComponent<eng::MeshRenderer>();
    // The fade changes the look of the dice, so the alpha has to be back at 1, or the next throw
    // would be invisible.
    EXPECT_FLOAT_EQ(renderer->SharedMaterial()->GetColor().a, 1.f);
  }
}

TEST_F(DiceRollTest, TesterSnakeEyesAfterADrawnNoneAreLuckyAndResetThePity) {
  DiceManager& manager = MakeDice();
  // Forces the draw to None, so the Lucky reported below can only come from the two ones on the
  // dice.
  manager.testDiceEvents = {E_DiceEvent::None};
  manager.SetFixedDiceValues(1, 1);
  manager.luckyPityCount = 5;
  auto report = RollToEnd(manager);
  EXPECT_EQ(report->event, E_DiceEvent::Lucky);
  EXPECT_EQ(report->sum, 2);
  // A drawn None alone would not clear the count of 5. The faces are judged after the landing, and
  // that result resets it.
  EXPECT_EQ(manager.luckyPityCount, 0);
}

TEST_F(DiceRollTest, DiceMatchGrantsAndFliesTwiceTheMultiplierBeforeTheReport) {
  DiceManager& manager = MakeDice();
  auto& flights = eng::GameObject::Create("Flights").AddComponent<FakeFlights>();
  manager.itemParticles = &flights;
  boosters->active = {E_BoostType::Boost_DiceMatch};
  UDS().SavedDiceResultMultiplier = 10;
  // Here Dice() is the fixture's count of dice owned by the player and not the die type.
  const int before = Dice();
  manager.SetFixedDiceValues(5, 3);
  auto report = RollToEnd(manager);
  EXPECT_EQ(Dice(), before + 20);
  ASSERT_EQ(flights.requests.size(), 1u);
  EXPECT_EQ(flights.requests[0].type, E_ItemType::Dice);
  EXPECT_EQ(flights.requests[0].count, 20);
  // The request comes before the report by at least the half second that the fake flight takes.
  // The small allowance covers rounding in the difference of two times.
  EXPECT_GE(report->at - flights.requests[0].at, 0.5 - 1e-9);
  EXPECT_EQ(report->sum, 8);

  // Without the booster nothing is granted.
  boosters->active.clear();
  RollToEnd(manager);
  EXPECT_EQ(Dice(), before + 20);
  EXPECT_EQ(flights.requests.size(), 1u);
}

TEST_F(DiceRollTest, DiceThatCannotBeReadyAreSkippedAndTheRollStillReportsOnce) {
  LogCapture log;
  DiceManager& manager = MakeDice();
  // Written with its namespace, since inside this fixture the plain name means the player's dice
  // count.
  Valtrune::Dice& first = *manager.diceList[0];
  Valtrune::Dice& second = *manager.diceList[1];
  // Switched off, disabled and shrunk: made ready again before the throw.
  first.GetGameObject().SetActive(false);
  first.SetEnabled(false);
  first.GetTransform().SetLocalScale(eng::Vector3(0.05f));
  // Under a switched-off parent it cannot be made ready.
  eng::GameObject& off = eng::GameObject::Create("Off");
  off.SetActive(false);
  // The die itself stays switched on, but under this parent it is not active in the scene. Setting
  // its own flag cannot change that, so the manager has to leave it out.
  second.GetTransform().SetParent(&off.GetTransform());
  manager.testDiceSums = {{6, 6}};
  auto report = RollToEnd(manager);
  EXPECT_TRUE(first.GetGameObject().ActiveSelf());
  EXPECT_TRUE(first.Enabled());
  EXPECT_TRUE(log.HasWarning("[DiceManager] Dice 1 is not ready (active: false, enabled: true, scale:"));
  EXPECT_EQ(report->calls, std::vector<std::string>{"end"});
  // Only the thrown die counts: the pair 6, 6 gives 6 and not 12, and a single die makes no
  // Double.
  EXPECT_EQ(report->sum, 6);
  EXPECT_EQ(report->event, E_DiceEvent::None);
  EXPECT_TRUE(log.Contains("rollEndCount: 1/1"));

  // With no die to throw the roll reports 0, None at once.
  first.GetTransform().SetParent(&off.GetTransform());
  // No frame runs between the roll and the checks, so the report has to come inside the call.
  // Without it a caller would wait forever for a die that never lands.
  auto none = Roll(manager);
  EXPECT_EQ(none->calls, std::vector<std::string>{"end"});
  EXPECT_EQ(none->sum, 0);
  EXPECT_TRUE(log.HasError("[DiceManager] No dice could be thrown"));
}

TEST_F(DiceRollTest, FaceChangesTickTheHapticsWithACooldown) {
  DiceManager& manager = MakeDice();
  eng::HapticsRecorder& recorder = *Engine().Service<eng::Haptics>().Recorder();
  recorder.Clear();
  manager.OnDiceFaceChanged(3);
  Frames(1, 0.05);
  manager.OnDiceFaceChanged(4);  // 0.05 s later: no tick
  EXPECT_EQ(recorder.PlayedClips().size(), 1u);
  // The third call comes only 0.025 s after the second but 0.075 s after the first. It ticks, so
  // the cooldown counts from the last tick played and a skipped call does not restart it.
  Frames(1, 0.025);
  manager.OnDiceFaceChanged(5);  // 0.075 s after the first tick
  ASSERT_EQ(recorder.PlayedClips().size(), 2u);
  EXPECT_FLOAT_EQ(recorder.PlayedClips()[0].level, 0.125f);
}

TEST_F(DiceRollTest, MoveToCenterLinesTheDiceUpFacingTheCamera) {
  // One die and three dice cover both ends of the layout: a single die in the middle and a row
  // spread evenly around it.
  for (int count : {1, 3}) {
    SCOPED_TRACE(count);
    DiceManager& manager = MakeDice(count);
    manager.testDiceEvents = {E_DiceEvent::None};
    manager.testDiceSums = {{2, 3}};
    RollToEnd(manager);
    std::vector<int> tops;
    // The top faces are noted before the move, because the move turns the dice and the question
    // which face looks up then has another answer.
    for (const auto& d : manager.diceList) tops.push_back(d->FaceLookingUp());
    eng::Task<void> move = manager.MoveToCenter(manager.doubleParticle, manager.doubleEffect);
    ASSERT_TRUE(RunUntil([&] { return move.IsCompleted(); }, 2));
    std::vector<float> xs;
    // The camera looks along its forward axis, so a face that looks at it points the opposite way.
    const eng::Vector3 back = -manager.diceCamera->GetTransform().Forward();
    for (size_t i = 0; i < manager.diceList.size(); ++i) {
      Valtrune::Dice& d = *manager.diceList[i];
      xs.push_back(d.GetTransform().Position().x);
      EXPECT_FLOAT_EQ(d.GetTransform().Position().y, 10.f);
      EXPECT_NEAR(d.GetTransform().LocalScale().x, 2.f, 1e-4f);
      // The face that was on top looks straight at the dice camera.
      const eng::Vector3 dir =
          d.GetDiceGraphic()->GetTransform().TransformDirection(d.faceMap.GetFaceDirection(tops[i]));
      // A dot product above 0.999 allows a deviation of about 2.5 degrees.
      EXPECT_GT(glm::dot(glm::normalize(dir), back), 0.999f);
    }
    // The spacing is 2.5 around the centre: with three dice, index 0 lands at (0 - 1) x 2.5 = -2.5
    // and index 1 at 0.
    const std::vector<float> expected = count == 1 ? std::vector<float>{0.f} : std::vector<float>{-2.5f, 0.f, 2.5f};
    ASSERT_EQ(xs.size(), expected.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-4f);
    EXPECT_TRUE(manager.doubleParticle->ActiveSelf());
    EXPECT_TRUE(manager.GetDimmed()->ActiveSelf());
    // The prediction manager is an object of its own and does not go with the dice manager. Both
    // are removed, so the next count starts with a fresh pair and no leftover twins.
    eng::Destroy(manager.GetGameObject());
    if (auto* p = eng::GameObject::Find("ProjectionSceneManager")) eng::Destroy(p);
    Frames(1);
  }
}

}  // namespace
