// The treasure box: its filling, rise, opening and spill order, the splits of its content, the
// spill directions and the opening without its animation event.
#include "engine/anim/Animator.h"
#include "game/core/E_TutorialStep.h"
#include "game/ui/AnimEvent.h"
#include "tests/game/stage/StageDropsTestSupport.h"

#include <algorithm>
#include <cmath>

namespace drops_stage_test {
namespace {

class TreasureBoxTest : public StageDropsTest {
 protected:
  // The ground has to exist first, since the drill is placed relative to its top block and NewBox
  // takes its position from that block too.
  void SetUp() override {
    StageDropsTest::SetUp();
    Configure(5);
    InitGround();
    PutDrillUnder(*Top());
  }
  // A box in front of the top block, active, as a break leaves it.
  TreasureBox& NewBox() {
    eng::GameObject& go = TreasureBox::Build(nullptr);
    go.GetTransform().SetPosition(Top()->GetTransform().Position() + eng::Vector3{0.f, 0.f, 2.f});
    return *go.GetComponent<TreasureBox>();
  }
  // Runs until the box has spilled everything and gone.
  void Spill(TreasureBox& box) {
    // The box switches itself off once it is empty, so its active flag marks the end of the spill.
    // The pickups may still be on their way then, which is why the tests call Settle next.
    ASSERT_TRUE(RunUntil([&] { return !box.GetGameObject().ActiveSelf(); }, 5));
  }
  // Waits until no coin, dice or event pickup is active, so that the amounts in the inventory are
  // final when a test reads them.
  void Settle() {
    ASSERT_TRUE(RunUntil(
        [&] {
          return Active(DropPrefabs::COIN_KEY).empty() && Active(DropPrefabs::DICE_KEY).empty() &&
                 Active(EventKey()).empty();
        },
        10));
  }
  // Replaces the completed steps instead of adding to them, so each call states the full progress
  // and an empty list means none.
  void Steps(std::initializer_list<E_TutorialStep> steps) {
    record->TutorialProgress.CompletedSteps.clear();
    for (E_TutorialStep s : steps) record->TutorialProgress.CompletedSteps.insert(s);
  }
};

TEST_F(TreasureBoxTest, TenCoinsOfATotalOfAThousandComeOutAsTenPickupsOfAHundred) {
  TreasureBox& box = NewBox();
  box.Initialize(LargeNumber(1000), 10);
  // The values have to be read while all ten pickups are still out, so the wait ends at exactly
  // ten active coins. Each is worth 1000 / 10 = 100.
  ASSERT_TRUE(RunUntil([&] { return Active(DropPrefabs::COIN_KEY).size() == 10u; }, 4));
  for (double v : Values(DropPrefabs::COIN_KEY)) EXPECT_EQ(v, 100.0);
  Spill(box);
  Settle();
  EXPECT_EQ(Held(E_ItemType::Coin_A), 1000);
  // The opening's own event started the spill.
  EXPECT_FALSE(logs.Contains("[TreasureBox] OnOpen did not arrive"));
  EXPECT_FALSE(logs.Contains("[TreasureBox] OnOpen called but isOpening is false"));
  EXPECT_FALSE(box.IsOpening());
}

TEST_F(TreasureBoxTest, EventItemsAndDiceSplitIntoAtMostFiveGroups) {
  RunEvent();
  struct Case {
    int eventCount;
    int dice;
    std::vector<double> eventValues;  // sorted, high first
  };
  // Twelve items over five groups give 2 each with 2 left over, so two groups get 3: 3, 3, 2, 2,
  // 2. Three items fill only three groups of 1, as no group is empty.
  for (const Case& c : {Case{12, 7, {3, 3, 2, 2, 2}}, Case{3, 20, {1, 1, 1}}}) {
    // The inventory carries over from the first case to the second, so the checks compare gains
    // and not totals.
    const double eventsBefore = Held(E_ItemType::Event_TurkeyMayhem);
    const double diceBefore = Held(E_ItemType::Dice);
    TreasureBox& box = NewBox();
    box.Initialize(LargeNumber::Zero(), 10);  // no coins: the rest still spills
    box.AddEventItem(kEventKey, c.eventCount);
    box.AddDice(c.dice);
    ASSERT_TRUE(RunUntil([&] { return Active(EventKey()).size() == c.eventValues.size(); }, 4)) << c.eventCount;
    auto values = Values(EventKey());
    // Sorting through reverse iterators puts the highest first, which leaves the order in which
    // the groups come out unchecked.
    std::sort(values.rbegin(), values.rend());
    EXPECT_EQ(values, c.eventValues);
    Spill(box);
    Settle();
    EXPECT_EQ(Held(E_ItemType::Event_TurkeyMayhem) - eventsBefore, c.eventCount);
    EXPECT_EQ(Held(E_ItemType::Dice) - diceBefore, c.dice);
    EXPECT_EQ(Made(DropPrefabs::COIN_KEY), 0);
  }
}

TEST_F(TreasureBoxTest, TheShieldFollowsTheFirstShieldTutorial) {
  TreasureBox& box = NewBox();
  // Initializes the box before each question, so every count covers that many separate fillings of
  // the same box.
  auto shields = [&](int boxes) {
    int n = 0;
    for (int i = 0; i < boxes; ++i) {
      box.Initialize(LargeNumber(10), 10);
      n += box.ShouldDropShield() ? 1 : 0;
    }
    return n;
  };
  Steps({});
  EXPECT_EQ(shields(50), 0);
  Steps({E_TutorialStep::FirstShield_Ready});
  EXPECT_EQ(shields(50), 50);
  Steps({E_TutorialStep::FirstShield_Ready, E_TutorialStep::FirstShield_Complete});
  // With both steps done the shield is left to chance. Out of 1000 fillings between 61 and 139
  // must hold one, a band wide enough to absorb random variation.
  const int some = shields(1000);
  EXPECT_GT(some, 60);
  EXPECT_LT(some, 140);
}

TEST_F(TreasureBoxTest, SpillDirectionsKeepToTheTopBlocksSafeArea) {
  TreasureBox& box = NewBox();
  eng::Transform& top = Top()->GetTransform();
  // From the block's centre: 0.3 towards the angle in the block's axes.
  const eng::Vector2 centre = box.CalculateSafeHorizontalSpread(180.f, top.Position());
  EXPECT_NEAR(std::hypot(centre.x, centre.y), 0.3f, 1e-4f);
  // At 180 degrees the offset is (-0.3, 0) along the block's x and z axes, then turned by the
  // block's rotation. The y of the returned pair holds the world's z.
  const eng::Vector3 expected = top.Rotation() * eng::Vector3{-0.3f, 0.f, 0.f};
  EXPECT_NEAR(centre.x, expected.x, 1e-4f);
  EXPECT_NEAR(centre.y, expected.z, 1e-4f);
  // Within 1.5 of the edge: straight up.
  const eng::Vector3 edge = top.TransformPoint({5.f, 0.f, 0.f});
  EXPECT_EQ(box.CalculateSafeHorizontalSpread(200.f, edge), eng::Vector2(0.f, 0.f));
  // Without ground: (cos, sin) x 0.6 in world axes.
  for (eng::GameObject* go : ground->GetGroundList()) go->SetActive(false);
  // With every block inactive there is no area to keep to. At 270 degrees the cosine is 0 and the
  // sine -1, which gives (0, -0.6).
  const eng::Vector2 open = box.CalculateSafeHorizontalSpread(270.f, std::nullopt);
  EXPECT_NEAR(open.x, 0.f, 1e-4f);
  EXPECT_NEAR(open.y, -0.6f, 1e-4f);
}

TEST_F(TreasureBoxTest, WithoutItsOpenEventTheBoxSpillsOnceAnyway) {
  TreasureBox& box = NewBox();
  // Removed before Initialize, so the opening animation has nothing to pass its event to and the
  // box must rely on its own fallback.
  eng::DestroyImmediate(*box.GetGameObject().GetComponent<AnimEvent>());
  box.Initialize(LargeNumber(100), 10);
  ASSERT_TRUE(RunUntil([&] { return box.IsOpening(); }, 3));
  // The fallback must not fire early: 1.5 seconds after the opening began no coin has been made.
  // Spill then allows up to 5 more seconds, and the held 100 shows that the content came out only
  // once.
  Advance(1.5);
  EXPECT_EQ(Made(DropPrefabs::COIN_KEY), 0);
  Spill(box);
  Settle();
  EXPECT_EQ(Held(E_ItemType::Coin_A), 100);
  EXPECT_EQ(logs.Count("[TreasureBox] OnOpen did not arrive, spilling anyway."), 1);
}

TEST_F(TreasureBoxTest, DisablingCancelsTheRiseAndANewInitializeRestartsIt) {
  TreasureBox& box = NewBox();
  box.Initialize(LargeNumber(100), 10);
  Advance(0.3);
  // Comes while the first rise is still running. That rise must be cancelled, or two of them would
  // move and open the same box.
  box.Initialize(LargeNumber(100), 10);
  Advance(0.3);
  EXPECT_EQ(logs.Count("[TreasureBox] SpawnFromGround cancelled"), 1);
  box.GetGameObject().SetActive(false);
  Advance(0.1);
  EXPECT_EQ(logs.Count("[TreasureBox] SpawnFromGround cancelled"), 2);
  // Long enough for a rise that survived the disabling to show itself by opening the box or making
  // coins.
  Advance(2.0);
  EXPECT_EQ(Made(DropPrefabs::COIN_KEY), 0);
  EXPECT_FALSE(box.IsOpening());
}

}  // namespace
}  // namespace drops_stage_test
