// The steal raid's scene on the manual clock: the floors' taps and decisions, the reward
// floors, the character's jump and fall, the follower and the coin burst.
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/HapticsRecorder.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "game/raids/CoinCollectEffect.h"
#include "game/raids/StealNpcPose.h"
#include "game/raids/StealPlayerBox.h"
#include "game/raids/StealPlayerFloor.h"
#include "game/raids/StealPlayerNpc.h"
#include "game/raids/StealPlayerNpcFollower.h"
#include "game/ui/IInstancePool.h"
#include "tests/game/raids/RaidsTestSupport.h"
#include "tests/support/VectorExpect.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::ExpectNear;

using eng::Vector3;
using raids_test::RaidsTest;

// A scene pool that hands out plain objects by key and counts what it was asked for.
class CountingPool : public eng::Component, public IInstancePool {
 public:
  // Counts every GetAsync call by key, also those answered with a reused object, so it tells how
  // often something was asked for and not how many objects exist.
  std::map<std::string, int> requests;
  std::map<std::string, std::vector<eng::Ref<eng::GameObject>>> made;
  // Returns the first inactive object made under the key, or makes a new one. Either way the
  // object comes back inactive and the caller has to activate it: two requests in a row without an
  // activation between them yield the same object. The parent argument is ignored.
  eng::Task<eng::GameObject*> GetAsync(const std::string& key, eng::Transform*) override {
    ++requests[key];
    for (auto& ref : made[key])
      if (ref && !ref->ActiveSelf()) co_return ref.TryGet();
    eng::GameObject& go = eng::GameObject::Create(key);
    go.SetActive(false);
    made[key].emplace_back(&go);
    co_return &go;
  }
};

class StealScene : public RaidsTest {
 protected:
  void SetUp() override {
    RaidsTest::SetUp();
    // The camera has to exist before MakeFloor runs, because a floor takes it while its component
    // is being added.
    eng::GameObject& cam = eng::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<eng::Camera>();
    // Above the floors, looking straight down.
    cam.GetTransform().SetPosition({0.f, 10.f, 0.f});
    // A pitch of 90 degrees turns the view from +z to -y, so a tap on the screen becomes a ray
    // going down onto the floors.
    cam.GetTransform().SetEulerAngles({90.f, 0.f, 0.f});
    camera = cam.GetComponent<eng::Camera>();
  }

  StealPlayerFloor& MakeFloor(const char* name, const Vector3& at) {
    eng::GameObject& go = eng::GameObject::Create(name);
    go.GetTransform().SetPosition(at);
    eng::GameObject& arrow = eng::GameObject::Create("Arrow", &go.GetTransform());
    arrow.SetActive(false);
    auto& floor = go.AddComponent<StealPlayerFloor>();  // takes the camera and adds its collider
    // The box is centred on the floor, so with a height of 0.4 its top lies 0.2 above the floor's
    // position.
    floor.floorCollider->SetSize({2.f, 0.4f, 2.f});
    floor.arrow = &arrow;
    return floor;
  }

  // Taps the screen point above a world point, with the touch (0) or the mouse.
  void TapAt(const Vector3& world, int pointer = 0) {
    // Projecting the point first lets the tests name taps in world units; the floor then has to
    // find its way back from the screen point to its collider.
    const Vector3 s = camera->WorldToScreenPoint(world);
    eng::EventSystem::Get().Tap({s.x, s.y}, pointer);
  }

  eng::Camera* camera = nullptr;
};

// A chance and a roll are both given here, so the outcome does not depend on the random generator.
TEST_F(StealScene, TheDecisionIsStrictlyBelowTheChanceAndIsKept) {
  struct Case {
    float chance;
    float roll;
    bool right;
  };
  // The pairs sit on the edges of the comparison: 79.99 against 80 holds and 80 against 80 does
  // not. For the same reason a roll of 100 loses even at a chance of 100, and a roll of 0 loses at
  // a chance of 0.
  const Case cases[] = {{80, 79.99f, true}, {80, 80, false}, {100, 100, false}, {100, 0, true}, {0, 0, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    // A floor keeps its first decision for life, so each case needs a new one.
    StealPlayerFloor& floor = MakeFloor(("F" + std::to_string(n++)).c_str(), {0, 0, 0});
    EXPECT_EQ(floor.IsRightFloor(c.chance, c.roll), c.right);
    // Later calls answer the first decision, whatever they are given.
    EXPECT_EQ(floor.IsRightFloor(c.right ? 0.f : 100.f), c.right);
    // Taken alone, 50 against 50 is a wrong floor, so a right one that stays right proves the roll
    // is no longer looked at.
    EXPECT_EQ(floor.IsRightFloor(50, 50), c.right);
    eng::DestroyImmediate(floor.GetGameObject());
  }
  // Drawn: a chance of 0 never holds.
  for (int i = 0; i < 20; ++i) {
    StealPlayerFloor& floor = MakeFloor("Zero", {0, 0, 0});
    // Without a roll the floor draws its own, which is why this is repeated on 20 fresh floors.
    EXPECT_FALSE(floor.IsRightFloor(0));
    eng::DestroyImmediate(floor.GetGameObject());
  }
}

TEST_F(StealScene, RewardFloorsAreWalkedInOrderAndAShorterBoxListMeansNoBox) {
  StealPlayerFloor& floor = MakeFloor("Floor", {0, 0, 0});
  auto& r0 = eng::GameObject::Create("R0").AddComponent<eng::BoxCollider>();
  r0.GetTransform().SetPosition({1, 2, 3});
  r0.SetSize({2, 1, 2});
  auto& r1 = eng::GameObject::Create("R1").AddComponent<eng::BoxCollider>();
  r1.GetTransform().SetPosition({0, 0, 6});
  StealPlayerBox& box = StealPlayerBox::Build("Box", false, nullptr);
  floor.nextRewardFloors = {&r0, &r1};
  // One box for two floors: index 0 has a box, and index 1 lies past the end of this list and must
  // read as no box.
  floor.rewardBoxes = {&box};

  EXPECT_TRUE(floor.HasNextFloor());
  // The box is centred at y 2 and is 1 high, so its top is at 2 + 0.5 = 2.5.
  ExpectNear(floor.GetNextFloorPosition(), {1, 2.5f, 3});  // the top centre
  EXPECT_EQ(floor.GetCurrentBox(), &box);
  EXPECT_FALSE(floor.IsLastNextFloor());
  floor.MoveToNextFloor();
  ExpectNear(floor.GetNextFloorPosition(), {0, 0.5f, 6});
  EXPECT_EQ(floor.GetCurrentBox(), nullptr);
  EXPECT_TRUE(floor.IsLastNextFloor());
  // This steps to index 2 of a list of 2. From there on no floor is left, and the position falls
  // back to the origin instead of reading past the list.
  floor.MoveToNextFloor();
  EXPECT_FALSE(floor.HasNextFloor());
  ExpectNear(floor.GetNextFloorPosition(), {0, 0, 0});
  floor.ResetNextFloorIndex();
  EXPECT_EQ(floor.GetCurrentBox(), &box);
}

// Each step changes one condition and then checks that the number of reported taps has grown or
// stayed the same.
TEST_F(StealScene, AFloorTakesATapOnlyOnItsOwnColliderWhileItsArrowShows) {
  StealPlayerFloor& floor = MakeFloor("Floor", {2, 0, 1});
  std::vector<Vector3> taps;
  floor.SetOnClickFloor([&](Vector3 p) { taps.push_back(p); });
  Frames(1);

  TapAt({2, 0, 1});  // arrow hidden
  Frames(2);
  EXPECT_TRUE(taps.empty());

  floor.ShowArrow(true);
  // The tap is half a unit off the centre and still inside the 2 x 2 top. The reported point is
  // the centre all the same, so the character lands in the middle wherever the floor was touched.
  TapAt({2.5f, 0, 1.5f}, eng::Input::kMouse);
  Frames(2);
  ASSERT_EQ(taps.size(), 1u);
  ExpectNear(taps[0], {2, 0.2f, 1});  // the top centre of the collider

  // The collider covers x 1 to 3 and z 0 to 2, so this point misses it.
  TapAt({6, 0, 6});  // beside it
  Frames(2);
  EXPECT_EQ(taps.size(), 1u);

  // A nearer collider over it takes the ray.
  auto& cover = eng::GameObject::Create("Cover").AddComponent<eng::BoxCollider>();
  cover.GetTransform().SetPosition({2, 3, 1});
  Frames(1);
  TapAt({2, 0, 1});
  Frames(2);
  EXPECT_EQ(taps.size(), 1u);
  eng::DestroyImmediate(cover.GetGameObject());

  // The cover is gone and the arrow is still on, so only this call can stop the last tap.
  floor.DisableClick();
  TapAt({2, 0, 1});
  Frames(2);
  EXPECT_EQ(taps.size(), 1u);
}

TEST_F(StealScene, AWrongFloorShakesFallsFiftyUnitsAndHides) {
  StealPlayerFloor& floor = MakeFloor("Floor", {0, 0, 4});
  floor.SetOnClickFloor([](Vector3) {});
  eng::Task<void> fall = floor.FallDown(2.f);
  // Holds as soon as FallDown has handed back its task, before a frame has passed.
  EXPECT_FALSE(floor.isClickable);
  Advance(0.3);
  EXPECT_NEAR(floor.GetTransform().Position().y, 0.f, 1e-3f);  // shaking in place
  // 0.3 + 1.8 = 2.1 s, just past the 2 s given to FallDown.
  Advance(1.8);
  EXPECT_TRUE(fall.IsCompleted());
  EXPECT_FALSE(floor.GetGameObject().ActiveSelf());
  EXPECT_NEAR(floor.GetTransform().Position().y, -50.f, 1e-3f);
  // The shake may leave the floor off its starting x, so a bound is checked here and not an exact
  // value.
  EXPECT_LE(std::abs(floor.GetTransform().Position().x), 3.f);
}

class StealNpcTest : public StealScene {
 protected:
  void SetUp() override {
    StealScene::SetUp();
    // Set before the character is built, so that content asked for during Build is looked up in
    // the source tree.
    Engine().Service<eng::Assets>().SetContentPath(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content");
    npc = &StealPlayerNpc::Build(nullptr);
    Frames(1);
  }
  std::string State() const { return npc->animator->GetCurrentStateName(); }
  StealPlayerNpc* npc = nullptr;
};

// The checks follow one clock: the turn ends between 0.45 and 0.55 s, the Jump state then runs
// until the take-off at 1.0 s, and the flight is over by 1.55 s.
TEST_F(StealNpcTest, AJumpTurnsTakesOffAfterTheDelayArcsAndLandsWithTheHaptic) {
  eng::HapticsRecorder& haptics = *Engine().Service<eng::Haptics>().Recorder();
  npc->JumpToPosition({0, 0, 4});
  EXPECT_TRUE(npc->IsJumping());   // at once, so that a second tap is void
  npc->JumpToPosition({9, 0, 9});  // ignored while jumping
  Advance(0.45);
  EXPECT_EQ(State(), "Idle");  // still turning
  Advance(0.1);
  EXPECT_EQ(State(), "Jump");
  Advance(0.7);  // half way through the arc (take-off at 1.0 s)
  // At 1.25 s the character has covered half of the 4 units along z and is near the top of the
  // arc, 2 units up.
  EXPECT_NEAR(npc->GetTransform().Position().z, 2.f, 0.3f);
  EXPECT_NEAR(npc->GetTransform().Position().y, 2.f, 0.1f);
  EXPECT_TRUE(haptics.PlayedClips().empty());
  Advance(0.3);
  EXPECT_FALSE(npc->IsJumping());
  // The end is the first target and not {9, 0, 9}, so the second call was dropped and not queued.
  ExpectNear(npc->GetTransform().Position(), {0, 0, 4});
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(haptics.PlayedClips().size(), 1u);  // the "OnLanding" event at touch-down
}

// A target right above has no horizontal direction to turn to, so the Jump state starts in the
// first frame and the whole jump fits into about 1 s instead of 1.5.
TEST_F(StealNpcTest, AJumpStraightUpSkipsTheTurn) {
  npc->JumpToPosition({0, 3, 0});
  Frames(1);
  EXPECT_EQ(State(), "Jump");
  Advance(1.0);
  EXPECT_FALSE(npc->IsJumping());
  ExpectNear(npc->GetTransform().Position(), {0, 3, 0});
}

TEST_F(StealNpcTest, TheFallDropsFiftyUnitsOverFiveSecondsWithASway) {
  npc->GetTransform().SetPosition({1, 0, 4});
  // The task is let go and runs on with the frames; the test follows it through IsJumping, which
  // also covers the fall and so keeps taps out.
  npc->FallWithFloor({}, 5.f).Forget();
  EXPECT_TRUE(npc->IsJumping());
  Frames(1);
  EXPECT_EQ(State(), "Fail");
  Advance(0.5);
  EXPECT_NE(npc->GetTransform().Position().x, 1.f);  // swaying sideways early in the fall
  Advance(2.0);
  EXPECT_NEAR(npc->GetTransform().Position().x, 1.f, 1e-4f);
  // About 2.5 of the 5 s have passed. The drop grows with the square of the time, so half the time
  // gives a quarter of the way: 50 x 0.25 = 12.5 units down.
  EXPECT_NEAR(npc->GetTransform().Position().y, -50.f * 0.5f * 0.5f, 1.f);
  Advance(2.6);
  EXPECT_FALSE(npc->IsJumping());
  ExpectNear(npc->GetTransform().Position(), {1, -50, 4});
}

TEST_F(StealNpcTest, EveryStateHasItsOwnPoseAndTheCharactersTransformStaysTheJumps) {
  using Pose = StealNpcPose::Pose;
  // Packs the five pose values into a vector, which a set can order and compare.
  const auto key = [](const Pose& p) {
    return std::vector<float>{p.armSwing, p.armForward, p.legForward, p.legTuck, p.lift};
  };
  const struct {
    const char* state;
    // Jump is listed twice because it holds two poses: 0.3 s is before the take-off and 0.8 s is
    // in the air.
    float time;
  } moments[] = {{"Idle", 0.f}, {"Jump", 0.3f}, {"Jump", 0.8f}, {"Get", 0.2f}, {"Win", 0.25f}, {"Fail", 0.1f}};
  std::set<std::vector<float>> seen;
  // An insert that reports false means that an earlier moment already had exactly this pose.
  for (const auto& m : moments) EXPECT_TRUE(seen.insert(key(StealNpcPose::PoseOf(m.state, m.time))).second) << m.state;
  EXPECT_LT(StealNpcPose::PoseOf("Jump", 0.3f).lift, 0.f) << "crouches for the take-off";
  EXPECT_GT(StealNpcPose::PoseOf("Jump", 0.8f).armSwing, 90.f) << "arms up in the air";
  EXPECT_GT(StealNpcPose::PoseOf("Win", 0.25f).lift, 0.f) << "hops";

  // The poses move the model, never the character's own transform.
  npc->GetTransform().SetPosition({0, 0, 0});
  npc->PlayWinAnimation();
  Advance(0.25);
  ExpectNear(npc->GetTransform().Position(), {0, 0, 0});
  // The hop shows in the model's local position alone; a pose written to the character's own
  // transform would fight with the jump for it.
  EXPECT_GT(npc->GetTransform().Find("Model")->LocalPosition().y, 0.f);
}

TEST_F(StealScene, TheFollowerKeepsItsHeightAndEasesOrJumps) {
  eng::GameObject& target = eng::GameObject::Create("Target");
  auto& follower = eng::GameObject::Create("Shadow").AddComponent<StealPlayerNpcFollower>();
  // The height of 0.1 is the follower's own and has to survive the target's move to y 3.
  follower.GetTransform().SetPosition({0, 0.1f, 0});
  follower.target = &target.GetTransform();
  Frames(1);
  target.GetTransform().SetPosition({4, 3, 8});
  // The step is 5 x 0.1 = 0.5 of the remaining distance, so {0, 0} to {4, 8} gives {2, 4} in x and
  // z.
  Frames(1, 0.1);  // 5 per second x 0.1 s: half way
  ExpectNear(follower.GetTransform().Position(), {2, 0.1f, 4});
  follower.smoothFollow = false;
  Frames(1);
  ExpectNear(follower.GetTransform().Position(), {4, 0.1f, 8});
}

class CoinBurst : public StealScene {
 protected:
  void SetUp() override {
    StealScene::SetUp();
    // Play is given no pool, so the effect has to find this one in the scene.
    pool = &eng::GameObject::Create("PoolManager").AddComponent<CountingPool>();
    npc = &eng::GameObject::Create("Npc").GetTransform();
    npc->SetPosition({0, 0, -3});
  }
  int ActiveCoins() {
    int n = 0;
    // The check of the reference comes first, so a coin that was destroyed counts as 0 and is not
    // touched.
    for (auto& c : pool->made[CoinCollectEffect::COIN_KEY]) n += c && c->ActiveSelf() ? 1 : 0;
    return n;
  }
  CountingPool* pool = nullptr;
  eng::Transform* npc = nullptr;
};

TEST_F(CoinBurst, TenCoinsFlyOneAfterAnotherAndTheMergeEffectKeepsItsCooldown) {
  // Steps of 5 ms are fine enough to tell apart flights that start 20 ms from each other.
  constexpr double dt = 0.005;
  Frames(200, dt);  // game time past the first cooldown
  CoinCollectEffect::Play({0, 1, 4}, npc, 10);
  Frames(1, dt);
  EXPECT_EQ(pool->requests[CoinCollectEffect::COIN_KEY], 10);
  // The pool hands an inactive object out again, so ten active coins also prove that each was
  // activated before the next was requested.
  EXPECT_EQ(ActiveCoins(), 10);
  // The flights start 435 ms after the last coin, 20 ms apart, 0.5 s each.
  Frames(180, dt);  // 0.9 s
  // The first arrival is due at 0.435 + 0.5 = 0.935 s and the clock stands at 0.905 s.
  EXPECT_EQ(ActiveCoins(), 10);
  EXPECT_EQ(pool->requests[CoinCollectEffect::MERGE_EFFECT_KEY], 0);
  Frames(10, dt);  // 0.95 s: the first arrival
  EXPECT_EQ(ActiveCoins(), 9);
  EXPECT_EQ(pool->requests[CoinCollectEffect::MERGE_EFFECT_KEY], 1);
  Frames(40, dt);  // 1.15 s: all have arrived, one more effect 0.15 s after the first
  // The tenth coin starts 9 x 20 ms after the first and lands at 0.435 + 0.18 + 0.5 = 1.115 s.
  EXPECT_EQ(ActiveCoins(), 0);
  // Ten arrivals give two effects: those inside the 0.15 s after an effect play none.
  EXPECT_EQ(pool->requests[CoinCollectEffect::MERGE_EFFECT_KEY], 2);
  // Each effect shows for a second and goes back to the pool.
  Frames(250, dt);
  for (auto& fx : pool->made[CoinCollectEffect::MERGE_EFFECT_KEY]) EXPECT_FALSE(fx->ActiveSelf());
}

TEST_F(CoinBurst, ACharacterGoneBeforeTheArrivalPlaysNoEffectAndTheCoinsStillGoBack) {
  Frames(60);
  CoinCollectEffect::Play({0, 1, 4}, npc, 3);
  // The three flights start at 0.435, 0.455 and 0.475 s, so all the coins are in the air when the
  // character goes.
  Advance(0.5);
  eng::DestroyImmediate(npc->GetGameObject());
  // At 1.5 s every flight is over. The coins have to be handed back without the target they were
  // flying to.
  Advance(1.0);
  EXPECT_EQ(pool->requests[CoinCollectEffect::MERGE_EFFECT_KEY], 0);
  EXPECT_EQ(ActiveCoins(), 0);
}

}  // namespace
