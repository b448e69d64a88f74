// The dice package: faces, the choice of the face, the prediction scene and the replay.
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/stage/DiceGraphic.h"
#include "game/stage/DiceLocomotion.h"
#include "game/stage/FaceMap.h"
#include "tests/game/stage/DiceTestSupport.h"
#include "tests/support/LogCapture.h"

#include <glm/gtc/quaternion.hpp>

#include <map>
#include <vector>

namespace {

using dice_test::Dice;
using dice_test::ProjectionSceneManager;
using eng::Vector3;
using testing_support::LogCapture;
using Valtrune::Face;
using Valtrune::FaceMap;
using Valtrune::Pose;

// The tests share one idea: a twin of the die is simulated ahead of time, its poses are recorded,
// and the visible graphic is turned inside the body so that the wanted face is on top at the last
// pose.
class DiceLandingTest : public dice_test::DiceTest {
 protected:
  // The face the die shows when its body stands at the pose (the graphic's turn included).
  static int FaceAt(const Dice& die, const Pose& pose) {
    // The graphic is a child of the body, so its turn is applied first and the body's rotation
    // after it. The result depends on the graphic's present turn, so this has to be called after
    // the outcome has been chosen.
    const eng::Matrix4 body = glm::mat4_cast(pose.rotation);
    const eng::Matrix4 graphic = glm::mat4_cast(die.GetDiceGraphic()->GetTransform().LocalRotation());
    return die.faceMap.FaceLookingUp(body * graphic);
  }
  static bool SameRotation(const eng::Quaternion& a, const eng::Quaternion& b) {
    // A quaternion and its negative describe the same rotation, which is why the sign of the dot
    // product is dropped.
    return std::abs(glm::dot(a, b)) > 1.f - 1e-5f;
  }
};

TEST_F(DiceLandingTest, SeededThrowsRestAndEndOnEveryChosenFace) {
  MakeManager();
  Dice& left = MakeDie();
  Dice& right = MakeDie();
  size_t longest = 0, total = 0;
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    eng::Random::InitState(seed);
    ThrowAndSimulate({&left, &right}, {});
    for (Dice* die : {&left, &right}) {
      const auto& poses = die->Simulation()->Trajectory();
      // A simulation stops after 300 steps at the latest, so a list of 300 poses means that the
      // time ran out before the die lay still.
      EXPECT_LT(poses.size(), 300u) << "seed " << seed << ": the throw never came to rest";
      longest = std::max(longest, poses.size());
      total += poses.size();
      for (int face = 1; face <= 6; ++face) {
        // One simulated throw serves all six faces: only the graphic is turned, while the body is
        // put back to the same last pose each time.
        die->ChangeOutcome(face);
        die->GetTransform().SetPositionAndRotation(poses.back().position, poses.back().rotation);
        ASSERT_EQ(die->FaceLookingUp(), face) << "seed " << seed;
      }
    }
  }
  // Throws rest well inside the 300 steps: replays of about two seconds.
  EXPECT_LT(longest, 250u);
  // 1000 seeds with two dice make 2000 throws. At 0.02 s a step, 120 poses last 2.4 s.
  EXPECT_LT(static_cast<double>(total) / 2000.0, 120.0);
}

TEST_F(DiceLandingTest, TheReplayLandsOnTheChosenFaceAndReportsIt) {
  LogCapture log;
  MakeManager();
  Dice& die = MakeDie();
  struct Case {
    int chosen;
    int reported;
  };
  // 7 is on no face: the die keeps the simulated face and still reports the chosen value.
  for (const Case c : {Case{1, 1}, Case{4, 4}, Case{6, 6}, Case{7, 7}, Case{-1, -1}}) {
    SCOPED_TRACE(c.chosen);
    // The offset of 40 keeps the seed positive for the case -1, which gets 39, and gives each case
    // a throw of its own.
    eng::Random::InitState(static_cast<uint32_t>(40 + c.chosen));
    int starts = 0, changes = 0;
    std::vector<int> ends;
    // The ids are kept because the same die serves every case. The listeners capture locals of
    // this loop by reference, so they must be gone before the next round, when those locals no
    // longer exist.
    const int a = die.OnRollStart.AddListener([&] { ++starts; });
    const int b = die.OnRollEnd.AddListener([&](int f) { ends.push_back(f); });
    const int d = die.OnFaceChanged.AddListener([&](int) { ++changes; });
    ThrowAndSimulate({&die}, {c.chosen});
    // Outcome is the face the physics produced, before any turn of the graphic. It is needed below
    // for the values that no face carries.
    const int simulated = die.Simulation()->Outcome();
    die.PlaySimulation();
    const std::vector<Pose> poses = die.Simulation()->Trajectory();
    // The faces shown along the replay, as the physics steps see them.
    int expectedChanges = 0;
    // Each comparison adds 0 or 1, so the sum is the number of times the top face changes between
    // neighbouring poses. Poses showing 2, 2, 5, 1 would give 2.
    for (size_t i = 1; i < poses.size(); ++i) expectedChanges += FaceAt(die, poses[i]) != FaceAt(die, poses[i - 1]);
    ASSERT_TRUE(RunUntil([&] { return !ends.empty(); }, 10));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, std::vector<int>{c.reported});
    EXPECT_FALSE(die.IsRolling());
    EXPECT_EQ(changes, expectedChanges);
    EXPECT_GT(expectedChanges, 0);
    // Compared exactly: the replay has to finish on the last recorded pose itself, not close to
    // it.
    EXPECT_EQ(die.GetPose().position, poses.back().position);
    // For 7 and -1 the shown face and the reported value may differ, so code that listens to
    // OnRollEnd must not assume that the value can be seen on the die.
    EXPECT_EQ(die.FaceLookingUp(), c.chosen >= 1 && c.chosen <= 6 ? c.chosen : simulated);
    die.OnRollStart.RemoveListener(a);
    die.OnRollEnd.RemoveListener(b);
    die.OnFaceChanged.RemoveListener(d);
  }
  EXPECT_TRUE(log.HasWarning("[Dice] No face carries the value 7"));
}

TEST_F(DiceLandingTest, RotationAxisAndAngleOfTheFaceTurn) {
  const Vector3 up(0, 1, 0), down(0, -1, 0), right(1, 0, 0), left(-1, 0, 0), zero(0);
  struct Case {
    Vector3 a, b, axis;
    float angle;
  };
  // Opposite or equal directions have a zero cross product and so no axis of their own; the table
  // fixes the one used instead. For up and right the cross product (0, 1, 0) x (1, 0, 0) gives (0,
  // 0, -1) directly. A zero direction gives a zero axis, still with an angle of 180.
  const Case cases[] = {
      {up, down, {0, 0, 1}, 180.f},      // turned about the negated axis (0, 0, -1)
      {right, left, {0, 0, -1}, 180.f},  // turned about (0, 0, 1)
      {up, right, {0, 0, -1}, 90.f},    {up, up, {0, 0, 1}, 0.f}, {zero, up, zero, 180.f},
  };
  for (const Case& c : cases) {
    const Vector3 axis = Dice::CalculateRotationAxis(c.a, c.b);
    EXPECT_NEAR(glm::distance(axis, c.axis), 0.f, 1e-6f);
    EXPECT_NEAR(Dice::CalculateRotationAngle(c.a, c.b, axis), c.angle, 1e-3f);
  }
}

TEST_F(DiceLandingTest, TheGraphicTurnsOnlyWhenTheChosenFaceIsNotOnTop) {
  MakeManager();
  Dice& die = MakeDie();
  // A die at rest with 1 on top: its twin is thrown with nothing.
  die.TeleportDice({0, DiceScene::FLOOR_Y + 0.675f, -10.f}, eng::Quaternion(1, 0, 0, 0), true);
  // The height 0.675 above the floor is half the die's edge, so the die already touches the floor
  // and the twin has nowhere to fall. That makes 1 a certain outcome.
  die.RollDiceWithOutCome({1, Vector3(0), Vector3(0)});
  ProjectionSceneManager::Instance()->Simulate();
  ASSERT_EQ(die.Simulation()->Outcome(), 1);
  const auto& graphic = die.GetDiceGraphic()->GetTransform();

  die.ChangeOutcome(1);
  EXPECT_TRUE(SameRotation(graphic.LocalRotation(), eng::Quaternion(1, 0, 0, 0)));
  die.ChangeOutcome(6);  // opposite: 180 degrees about (0, 0, -1)
  EXPECT_TRUE(SameRotation(graphic.LocalRotation(), glm::angleAxis(glm::pi<float>(), Vector3(0, 0, -1))));
  EXPECT_EQ(die.FaceLookingUp(), 6);
  // Each call works from the simulated outcome 1 and not from the turn left by the call before, so
  // 6 followed by 3 still ends on 3.
  die.ChangeOutcome(3);  // +X turned up
  EXPECT_EQ(die.FaceLookingUp(), 3);

  // Two faces carry 5 (+Z and -Z): each throw turns one of them up, at random.
  die.faceMap.faces[1].faceValue = 5;  // the -Z face
  std::map<float, int> picks;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    eng::Random::InitState(seed);
    die.ChangeOutcome(5);
    EXPECT_EQ(die.FaceLookingUp(), 5);
    // The height of the graphic's turned +Z axis tells the two faces apart: 1 when the +Z face is
    // up, -1 when the -Z face is. Rounding keeps float noise from making extra keys.
    ++picks[std::round((graphic.LocalRotation() * Vector3(0, 0, 1)).y)];
  }
  EXPECT_EQ(picks.size(), 2u);
}

TEST_F(DiceLandingTest, FaceMapLookupsAndTies) {
  FaceMap map;
  // An empty map has no face to offer and answers -1, which differs from the value 0 of an unknown
  // face below.
  EXPECT_EQ(map.FaceLookingUp(eng::Matrix4(1.f)), -1);
  // The first two directions both reach a height of about 0.707, so neither is nearer to up. The
  // third carries 7 as well but points down.
  map.AddFace({2, glm::normalize(Vector3(1, 1, 0))});
  map.AddFace({7, glm::normalize(Vector3(-1, 1, 0))});
  map.AddFace({7, Vector3(0, -1, 0)});
  EXPECT_EQ(map.FaceLookingUp(eng::Matrix4(1.f)), 2);  // a tie: the first listed
  EXPECT_EQ(map.GetFaces(7).size(), 2u);
  // An unknown value yields a default face with value 0 and a zero direction, not an error, so
  // callers have to test for it.
  EXPECT_EQ(map.GetFace(9).faceValue, 0);
  EXPECT_EQ(map.GetFaceDirection(9), Vector3(0));
  EXPECT_EQ(map.GetFace(7).faceDirection, glm::normalize(Vector3(-1, 1, 0)));
  // The same two faces in the opposite order: the answer changes to 7, so the order of the list
  // decides a tie and not the value.
  FaceMap swapped;
  swapped.AddFace(map.faces[1]);
  swapped.AddFace(map.faces[0]);
  EXPECT_EQ(swapped.FaceLookingUp(eng::Matrix4(1.f)), 7);
}

TEST_F(DiceLandingTest, RestCountingRecordsUpToTheSixthRestSample) {
  ProjectionSceneManager& manager = MakeManager();
  Dice& die = MakeDie();
  Valtrune::DiceSimulation& twin = *die.Simulation();
  int stationary = 0;
  size_t posesAtStationary = 0;
  twin.OnStationary = [&] {
    ++stationary;
    // The size is taken inside the callback to find out whether the current sample has been stored
    // by then.
    posesAtStationary = twin.Trajectory().size();
    manager.Simulate();  // a simulation that is running ignores a second one
  };
  // Drifting slowly in the air without gravity: the body falls asleep after 0.4 s of simulated
  // time, which at half speed is about 40 samples.
  die.TeleportDice({10, 30, 0}, std::nullopt, true);
  die.RollDiceWithOutCome({-1, Vector3(0.03f, 0, 0), Vector3(0)});
  twin.Locomotion()->RB()->SetUseGravity(false);
  // Half speed makes a step 0.02 x 0.5 = 0.01 s long, so 0.4 s of simulated time is 40 samples.
  manager.SetSimulationSpeed(0.5f);
  manager.Simulate();
  const auto& poses = twin.Trajectory();
  EXPECT_EQ(stationary, 1);
  ASSERT_GE(poses.size(), 40u);
  ASSERT_LE(poses.size(), 46u);
  // Rest at samples R..R+4: OnStationary at sample R+4 (its pose recorded), nothing after.
  EXPECT_EQ(posesAtStationary + 1, poses.size());
  // With 45 poses the rest begins at index 40 and covers 40 to 44. The two poses before it still
  // have to differ, or the rest would have been noticed too late.
  const size_t firstRest = poses.size() - 5;
  EXPECT_NE(poses[firstRest - 1].position, poses[firstRest - 2].position);
  EXPECT_FALSE(manager.IsSimulating());

  // A body at rest from the start: five poses.
  stationary = 0;
  die.TeleportDice({10, 30, 0}, std::nullopt, true);
  // Gravity is still off from the first part, so the twin hangs at height 30 without falling and
  // counts as resting from its first sample.
  manager.Simulate();
  EXPECT_EQ(twin.Trajectory().size(), 5u);
  EXPECT_EQ(stationary, 1);
}

TEST_F(DiceLandingTest, SimulationSpeedStretchesEachStep) {
  ProjectionSceneManager& manager = MakeManager();
  Dice& die = MakeDie();
  Valtrune::DiceSimulation& twin = *die.Simulation();
  // Without gravity and drag the body keeps a steady 1 unit/s along x, so the distance covered is
  // a direct measure of the simulated time.
  auto run = [&](float speed) {
    die.TeleportDice({10, 30, 0}, eng::Quaternion(1, 0, 0, 0), true);
    die.RollDiceWithOutCome({-1, Vector3(1, 0, 0), Vector3(0)});
    twin.Locomotion()->RB()->SetUseGravity(false);
    twin.Locomotion()->RB()->SetDrag(0);
    manager.SetSimulationSpeed(speed);
    manager.Simulate();
    return twin.Trajectory();
  };
  const std::vector<Pose> normal = run(1.f);
  const std::vector<Pose> fast = run(2.f);
  // The body never comes to rest, so the run ends at the limit of 300 steps and the indices used
  // below exist.
  ASSERT_EQ(fast.size(), 300u);
  // Step k at double speed stands for the same moment as step 2k at normal speed. The largest k
  // here is 149, so 2k = 298 stays inside the list.
  for (size_t k = 1; k < 150; k += 37) EXPECT_NEAR(fast[k].position.x, normal[2 * k].position.x, 1e-3f) << k;
  // 100 steps of 0.04 s at 1 unit/s make 4 units.
  EXPECT_NEAR(fast[100].position.x - fast[0].position.x, 4.f, 1e-2f);
}

TEST_F(DiceLandingTest, ThePredictionSceneHoldsOnlyWhatWasMovedIntoIt) {
  LogCapture log;
  eng::GameObject& go = eng::GameObject::Create("ProjectionSceneManager");
  // Kept inactive until the collision objects are set, because the manager moves them into its
  // scene when it wakes.
  go.SetActive(false);
  auto& manager = go.AddComponent<ProjectionSceneManager>();
  eng::GameObject& floor = eng::GameObject::Create("Floor");
  floor.GetTransform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<eng::BoxCollider>().SetSize({4, 1, 4});
  eng::GameObject& holder = eng::GameObject::Create("Holder");
  eng::GameObject& parented = eng::GameObject::Create("ParentedFloor", &holder.GetTransform());
  parented.GetTransform().SetPosition({20, -0.5f, 0});
  parented.AddComponent<eng::BoxCollider>().SetSize({4, 1, 4});
  manager.SetCollisionObjects({eng::Ref<eng::GameObject>(floor), eng::Ref<eng::GameObject>(parented)});
  go.SetActive(true);

  ASSERT_NE(manager.PredictionScene(), nullptr);
  EXPECT_EQ(manager.PredictionScene()->Name(), "PredictionScene");
  EXPECT_EQ(&go.GetScene(), manager.PredictionScene());
  EXPECT_EQ(&floor.GetScene(), manager.PredictionScene());
  EXPECT_NE(&parented.GetScene(), manager.PredictionScene());
  EXPECT_TRUE(log.HasWarning("Parented objects are not supported for moving."));

  // A second manager removes itself; the twins land on the moved floor only.
  eng::Ref<eng::GameObject> second(eng::GameObject::Create("Second"));
  second->AddComponent<ProjectionSceneManager>();
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(ProjectionSceneManager::Instance(), &manager);

  Dice& onFloor = MakeDie();
  Dice& offFloor = MakeDie();
  onFloor.TeleportDice({0, 2, 0}, eng::Quaternion(1, 0, 0, 0), true);
  // This die hangs over the parented floor, which stayed in the main scene. Its twin has nothing
  // below it there and falls until the steps run out.
  offFloor.TeleportDice({20, 2, 0}, eng::Quaternion(1, 0, 0, 0), true);
  onFloor.RollDiceWithOutCome({});
  offFloor.RollDiceWithOutCome({});
  manager.Simulate();
  // The floor is 1 high with its centre at -0.5, so its top is at 0 and a resting die has its
  // centre at half its edge.
  EXPECT_NEAR(onFloor.Simulation()->Trajectory().back().position.y, 0.675f, 0.02f);
  EXPECT_LT(offFloor.Simulation()->Trajectory().back().position.y, -10.f);

  // A destroyed die takes its twin along and leaves the manager.
  eng::Ref<eng::GameObject> twin(offFloor.Simulation()->GetGameObject());
  eng::Destroy(offFloor.GetGameObject());
  Frames(1);
  EXPECT_FALSE(twin);
  EXPECT_EQ(manager.Dices().size(), 1u);
}

TEST_F(DiceLandingTest, ADieWithoutAManagerMakesOne) {
  LogCapture log;
  // Made on purpose without MakeManager: the die itself has to find out that there is no manager
  // and create one.
  Dice& die = MakeDie();
  ASSERT_NE(ProjectionSceneManager::Instance(), nullptr);
  EXPECT_TRUE(log.HasWarning("ProjectionSceneManager not found, creating a new one"));
  EXPECT_EQ(die.Simulation()->GetGameObject().GetScene().Name(), "PredictionScene");
  // The die keeps its body and collider and no longer renders; the graphic renders only.
  EXPECT_EQ(die.GetGameObject().GetComponent<eng::MeshRenderer>(), nullptr);
  EXPECT_NE(die.GetGameObject().GetComponent<eng::BoxCollider>(), nullptr);
  eng::GameObject& graphic = die.GetDiceGraphic()->GetGameObject();
  EXPECT_NE(graphic.GetComponent<eng::MeshRenderer>(), nullptr);
  EXPECT_EQ(graphic.GetComponent<eng::Rigidbody>(), nullptr);
  EXPECT_EQ(graphic.GetComponent<Dice>(), nullptr);
  EXPECT_EQ(die.Simulation()->GetGameObject().GetComponent<eng::MeshRenderer>(), nullptr);
  // The twin exists for physics alone. A graphic left under it would be a second visible die.
  EXPECT_EQ(die.Simulation()->GetGameObject().Children().size(), 0u);
}

TEST_F(DiceLandingTest, TeleportStopsAReplayAndKeepsTheRotationWhenNoneIsGiven) {
  MakeManager();
  Dice& die = MakeDie();
  int ends = 0;
  die.OnRollEnd.AddListener([&](int) { ++ends; });
  eng::Random::InitState(3);
  ThrowAndSimulate({&die}, {2});
  die.PlaySimulation();
  Frames(10);
  ASSERT_TRUE(die.IsRolling());
  const eng::Quaternion turned = die.GetTransform().Rotation();
  die.TeleportDice({0, 0, -40});
  Frames(200);
  EXPECT_EQ(ends, 0);
  // A teleport stops the replay without finishing the roll: OnRollEnd stays silent and IsRolling
  // stays true. Code that waits for the end of a roll must not teleport the die in the middle of
  // it.
  EXPECT_TRUE(die.IsRolling());
  EXPECT_EQ(die.GetTransform().Position(), Vector3(0, 0, -40));
  EXPECT_TRUE(SameRotation(die.GetTransform().Rotation(), turned));
}

TEST_F(DiceLandingTest, PlayInTimeSamplesTheRecordedThrow) {
  eng::GameObject& go = eng::GameObject::Create("Body");
  go.AddComponent<eng::Rigidbody>().SetUseGravity(false);
  auto& loco = go.AddComponent<Valtrune::DiceLocomotion>();
  std::vector<Pose> poses;
  // There are 101 poses, and the x of each is its index, so the position of the body tells
  // directly which pose is shown.
  for (int i = 0; i <= 100; ++i) poses.push_back({Vector3(static_cast<float>(i), 0, 0), eng::Quaternion(1, 0, 0, 0)});
  int completions = 0;
  std::vector<float> shown;
  std::vector<int> done;
  // Over a duration of 1 s a step of 0.25 s advances a quarter of the list, which is 25 poses.
  eng::Task<void> replay = loco.PlayInTime(
      poses, [&] { ++completions; }, 1.f, {}, 0.25f);
  for (int step = 0; step < 5; ++step) {
    bool stepped = false;
    // The position is read after the physics step, since the replay moves the body in that rhythm
    // and not once per rendered frame.
    eng::Scheduler::Current().AfterPhysicsStep([&] { stepped = true; });
    ASSERT_TRUE(RunUntil([&] { return stepped; }, 1));
    shown.push_back(go.GetTransform().Position().x);
    done.push_back(completions);
  }
  // Poses 0, 25, 50 and 75 on four steps; the fifth turn of the routine completes, pose 100 is never shown.
  EXPECT_EQ(shown, (std::vector<float>{0, 25, 50, 75, 75}));
  EXPECT_EQ(done, (std::vector<int>{0, 0, 0, 1, 1}));

  // An empty list completes at the next physics step.
  int emptyDone = 0;
  eng::Task<void> empty = loco.PlayInTime(
      {}, [&] { ++emptyDone; }, 1.f);
  // Even with nothing to play the callback does not run inside the call, so the caller can finish
  // its own setup first.
  EXPECT_EQ(emptyDone, 0);
  ASSERT_TRUE(RunUntil([&] { return emptyDone == 1; }, 0.1));
}

}  // namespace
