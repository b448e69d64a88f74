// The pickup contract: the throw, the landing, the safety rules, the collection and the kinds'
// grants.
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/drops/DroppedEventCoin.h"
#include "game/drops/DroppedItem.h"
#include "game/drops/DroppedShield.h"
#include "tests/game/drops/PickupTestSupport.h"

#include <cmath>
#include <stdexcept>

namespace pickup_test {
namespace {

// Takes pickups through their life, from throw and landing to the safety rules, the collection and
// the grant, and checks what reaches the inventory. A test makes a pickup, lets manual time pass
// or calls a collect method, then compares inventory, active state and log with what it expects.
// Inventory and logs are shared by the cases within a test, so grants are mostly measured as a
// difference from a count taken beforehand. Many tests run a table of cases on both sides of a
// limit.
TEST_F(PickupTest, ContactLandsOnlyAfterTheMinimumDropTime) {
  eng::GameObject& ground = MakeGround(20.f).GetTransform().GetChild(0).GetGameObject();
  struct Case {
    double after;
    bool lands;
  };
  // The two delays lie on either side of the minimum drop time. The early contact must leave both
  // the pickup's flag and the manager's landing count untouched, not just one of them.
  for (const Case& c : {Case{0.1, false}, Case{0.3, true}}) {
    IDroppable& d = DropAt(DropPrefabs::COIN_KEY, {0.f, 1.f, 0.f}, 1);
    Pin(d);
    const int landings = drops->DroppedItemCount();
    Advance(c.after);
    Touch(d, ground);
    EXPECT_EQ(d.IsDropped(), c.lands) << c.after;
    EXPECT_EQ(drops->DroppedItemCount(), landings + (c.lands ? 1 : 0)) << c.after;
    // The case with the refused contact is still active here, so it is put away before the next
    // one is dropped.
    d.SceneObject().SetActive(false);
  }
}

TEST_F(PickupTest, ThrowSpreadFollowsTheTopBlocksSafeArea) {
  struct Case {
    const char* name;
    bool withGround;
    eng::Vector3 from;
    float limit;  // |x| and |z| at most this; 0: straight up
  };
  // Near the middle of the block the spread reaches 0.3 each way. At x = 9, close to the rim, it
  // must be zero so the throw can't carry the pickup off, and without a block it may reach 0.6.
  for (const Case& c : {Case{"centre", true, {0.f, 1.f, 0.f}, 0.3f}, Case{"edge", true, {9.f, 1.f, 0.f}, 0.f},
                        Case{"no block", false, {0.f, 1.f, 0.f}, 0.6f}}) {
    eng::GameObject* block = c.withGround ? &MakeGround(20.f) : nullptr;
    // The blocks of earlier cases are already destroyed, so the stage's top is cleared by hand to
    // give a true "no block" state.
    if (!block) stage->top = nullptr;
    IDroppable& d = DropAt(DropPrefabs::COIN_KEY, c.from, 1);
    float maxSeen = 0.f;
    // The spread is random, so one sample proves little: all 50 must stay within the limit, and
    // the largest must pass half of it.
    for (int i = 0; i < 50; ++i) {
      const eng::Vector2 s = Base(d).CalculateSafeHorizontalSpread();
      EXPECT_LE(std::abs(s.x), c.limit + 1e-5f) << c.name;
      EXPECT_LE(std::abs(s.y), c.limit + 1e-5f) << c.name;
      maxSeen = std::max({maxSeen, std::abs(s.x), std::abs(s.y)});
    }
    if (c.limit > 0.f) {
      EXPECT_GT(maxSeen, c.limit * 0.5f) << c.name;  // the range is used, not just 0
    }
    d.SceneObject().SetActive(false);
    if (block) eng::DestroyImmediate(*block);
  }
}

TEST_F(PickupTest, OutOfBoundsAfterTheMinimumTimeIsGrantedSilently) {
  MakeGround(10.f);  // footprint x in [-5, 5], grown by 0.5
  struct Case {
    float x;
    bool collected;
  };
  // The limit is 5 + 0.5 = 5.5 and belongs to the inside, so 5.5 stays and 5.6 is collected.
  for (const Case& c : {Case{5.5f, false}, Case{5.6f, true}}) {
    const double before = Count(E_ItemType::Coin_A);
    IDroppable& d = DropAt(DropPrefabs::COIN_KEY, {c.x, 1.f, 0.f}, 7);
    Pin(d);
    Advance(0.1);
    EXPECT_TRUE(d.SceneObject().ActiveSelf()) << c.x << ": not before 0.2 s";
    // The total is now 0.4 s, past the 0.2 s minimum but far below the two-second timeout, so a
    // collection here can only come from the bounds rule.
    Advance(0.3);
    EXPECT_EQ(!d.SceneObject().ActiveSelf(), c.collected) << c.x;
    EXPECT_EQ(Count(E_ItemType::Coin_A) - before, c.collected ? 7 : 0) << c.x;
    d.SceneObject().SetActive(false);
  }
  // Two cases ran but only the one at 5.6 may log, and only once.
  EXPECT_EQ(logs.Count("[BaseDroppable] Item out of ground bounds! Collecting item silently."), 1);
}

TEST_F(PickupTest, TimesOutOnlyAfterTwoSeconds) {
  IDroppable& d = DropAt(DropPrefabs::DICE_KEY, {0.f, 1.f, 0.f}, 3);
  Pin(d);
  const double before = Count(E_ItemType::Dice);
  // 1.98 s is just short of the timeout; the further 0.1 s brings it to 2.08 s. The log check
  // stops at "2." so that it doesn't depend on the exact frame.
  Advance(1.98);
  EXPECT_TRUE(d.SceneObject().ActiveSelf());
  Advance(0.1);
  EXPECT_FALSE(d.SceneObject().ActiveSelf());
  EXPECT_EQ(Count(E_ItemType::Dice) - before, 3);
  EXPECT_TRUE(logs.HasWarning("[BaseDroppable] Drop timeout! Collecting item silently. (Elapsed: 2."));
}

// A pickup whose pop fails.
class BrokenPickup : public DroppedItem {
 protected:
  // With no co_await or co_return this is a plain function, so the exception leaves the call
  // itself instead of being stored in the returned task.
  eng::Task<void> PlayCollectAnimation() override { throw std::runtime_error("the pop broke"); }
};

TEST_F(PickupTest, EveryCollectionGrantsOnceResetsAndCallsBack) {
  eng::GameObject& plain = eng::GameObject::Create("NotARect");
  struct Case {
    const char* name;
    eng::GameObject* target;
    bool broken;
    const char* error;
  };
  // The four rows take different paths but must end alike: one grant, one callback and a reset
  // object. Only the last two log an error; the missing target gives a warning, checked after the
  // loop.
  const Case cases[] = {{"hud element", &coinText->GetGameObject(), false, nullptr},
                        {"no target", nullptr, false, nullptr},
                        {"target without a rectangle", &plain, false, "MoveToTarget Error: "},
                        {"failing pop", &coinText->GetGameObject(), true, "Collect Error: the pop broke"}};
  for (const Case& c : cases) {
    eng::GameObject& go = DropPrefabs::BuildItem("Pickup", E_ItemType::Coin_A, nullptr);
    const int layer = go.Layer();
    if (c.broken) {
      // Removed at once, so that the GetComponent<DroppedItem> below finds the BrokenPickup, which
      // matches as a derived type. The new component doesn't have the item type given to
      // BuildItem, hence the assignment.
      eng::DestroyImmediate(*go.GetComponent<DroppedItem>());
      go.AddComponent<BrokenPickup>().itemType = E_ItemType::Coin_A;
    }
    auto& d = *go.GetComponent<DroppedItem>();
    d.SetValue(LargeNumber(5));
    d.SetMoveTarget(c.target);
    d.Drop();
    const double before = Count(E_ItemType::Coin_A);
    int completions = 0;
    // A counter rather than a flag, so that a callback made twice fails the test as well as one
    // never made.
    d.Collect([&] { ++completions; });
    Advance(1.0);
    EXPECT_EQ(Count(E_ItemType::Coin_A) - before, 5) << c.name;
    EXPECT_EQ(completions, 1) << c.name;
    EXPECT_FALSE(go.ActiveSelf()) << c.name;
    EXPECT_EQ(go.Layer(), layer) << c.name;
    EXPECT_EQ(go.GetTransform().LocalScale(), eng::Vector3(1.f)) << c.name;  // its scale when it woke
    EXPECT_FALSE(go.GetComponent<eng::Rigidbody>()->IsKinematic()) << c.name;
    if (c.error) {
      EXPECT_TRUE(logs.HasError(c.error)) << c.name;
    }
    eng::DestroyImmediate(go);
  }
  EXPECT_TRUE(logs.HasWarning("MoveTarget is not set! Cannot collect dropped item."));
  Advance(2.0);  // the arrival effects end
  EXPECT_EQ(UIParticleManager::Instance()->Active3DParticleCount(), 0);
}

TEST_F(PickupTest, PickupsReleaseOnlyTheOverlayReferenceTheyTook) {
  UIParticleManager& particles = *UIParticleManager::Instance();
  particles.Enable3DParticleCamera();  // someone else's reference
  IDroppable& quiet = DropAt(DropPrefabs::COIN_KEY, {0.f, 1.f, 0.f}, 1, &coinText->GetGameObject());
  Pin(quiet);
  Base(quiet).CollectSilently();
  // The silent collection took no overlay reference and so must release none: the count stays at
  // 1, where a stray release would make it 0.
  EXPECT_EQ(particles.Active3DParticleCount(), 1);

  IDroppable& flown = DropAt(DropPrefabs::COIN_KEY, {0.f, 1.f, 0.f}, 1, &coinText->GetGameObject());
  flown.Collect();
  Frames(3);
  // One reference from the test and one from the pickup in flight; after the landing only the
  // test's own is left.
  EXPECT_EQ(particles.Active3DParticleCount(), 2);
  Advance(3.0);
  EXPECT_FALSE(flown.SceneObject().ActiveSelf());
  EXPECT_EQ(particles.Active3DParticleCount(), 1);
}

TEST_F(PickupTest, ShieldOverflowTurnsIntoDiceAndFliesThem) {
  struct Case {
    int held;
    int value;
    bool withTarget;
    int shields;
    int dice;
    int icons;
  };
  // The rows follow a cap of three shields. Holding 2 and gaining 2, one fits and one becomes a
  // die; holding 3 and gaining 50, all 50 become dice, but only 40 icons fly. The last row shows
  // that the overflow is granted without a target too.
  for (const Case& c : {Case{2, 2, true, 1, 1, 1}, Case{3, 50, true, 0, 50, 40}, Case{3, 1, false, 0, 1, 1}}) {
    record->Inventory[E_ItemType::Shield] = LargeNumber(c.held);
    const double dice = Count(E_ItemType::Dice);
    eng::GameObject* target = c.withTarget ? &shieldCounter->GetGameObject() : nullptr;
    IDroppable& d = DropAt(DropPrefabs::SHIELD_KEY, {0.f, 1.f, 0.f}, c.value, target);
    Pin(d);
    d.Collect();
    ASSERT_TRUE(RunUntil([&] { return !d.SceneObject().ActiveSelf(); }, 2));
    Frames(2);
    EXPECT_EQ(Count(E_ItemType::Shield), c.held + c.shields) << c.value;
    EXPECT_EQ(Count(E_ItemType::Dice) - dice, c.dice) << c.value;
    EXPECT_TRUE(logs.Contains(fmt::format("[DroppedShield] Spawned {0} overflow dice particles", c.icons))) << c.value;
    Advance(3.0);  // the icons land
  }
}

TEST_F(PickupTest, EventCoinGrantsOncePerDrop) {
  auto events = std::make_shared<player_test::FakeEventService>();
  events->SetCurrent(E_EventType::Event_Harvest, kEventKey);
  IEventService::Use(events);
  const std::string key = std::string(kEventKey) + DropPrefabs::EVENT_SUFFIX;
  // Reads the inventory afresh at each call, so the expected values are running totals: 4, then 4
  // + 3 = 7, which must hold to the end.
  auto held = [&] { return Count(E_ItemType::Event_TurkeyMayhem); };

  // A full collection, then the same pooled coin thrown again and granted by the silent rule.
  IDroppable& d = DropAt(key, {0.f, 1.f, 0.f}, 4, &eventHud->GetGameObject());
  Pin(d);
  d.Collect();
  ASSERT_TRUE(RunUntil([&] { return !d.SceneObject().ActiveSelf(); }, 2));
  Frames(1);
  EXPECT_EQ(held(), 4);
  IDroppable& again = DropAt(key, {0.f, 1.f, 0.f}, 3, &eventHud->GetGameObject());
  // The pool hands back the same object, so the mark left by the first grant must be cleared by
  // the new drop, or the 3 below would be refused.
  EXPECT_EQ(&again, &d);
  auto& coin = *dynamic_cast<DroppedEventCoin*>(&again);
  coin.CollectImmediately();
  EXPECT_EQ(held(), 7);
  coin.CollectImmediately();  // a second grant in the same drop
  EXPECT_EQ(held(), 7);
  EXPECT_TRUE(logs.HasWarning("[DroppedEventCoin] Reward already processed for "));

  // A zero value grants nothing and leaves the mark alone.
  IDroppable& zero = DropAt(key, {0.f, 1.f, 0.f}, 0);
  auto& zeroCoin = *dynamic_cast<DroppedEventCoin*>(&zero);
  zeroCoin.CollectImmediately();
  EXPECT_FALSE(zeroCoin.RewardProcessed());
  EXPECT_EQ(held(), 7);
}

}  // namespace
}  // namespace pickup_test
