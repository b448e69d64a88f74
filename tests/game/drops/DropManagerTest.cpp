// The drop manager: pools, the automatic trigger, the two passes with their collection text, the
// event-item choreography, collect effects and HUD target animations.
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/drops/DroppedEventCoin.h"
#include "game/ui/FloatingText.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "tests/game/drops/PickupTestSupport.h"

#include <fmt/format.h>

#include <map>

namespace pickup_test {
namespace {

// Drops pickups, lets them land and runs the collection passes under a manual clock, then checks
// balances, log lines and the scale of the HUD targets. Landed() creates a pinned pickup and
// queues it, and LandAll() makes the queued ones touch the ground, so a test calls them in that
// order before it starts a pass. Passes run over several frames, which is why the tests wait for a
// log line or a state and not for a return value. Many checks rest on exact log text, so rewording
// a message in the drop manager breaks them.
class DropManagerTest : public PickupTest {
 protected:
  // A pinned pickup that has landed on the ground block.
  IDroppable& Landed(const std::string& key, eng::Vector3 at, double value, eng::GameObject* target) {
    IDroppable& d = DropAt(key, at, value, target);
    Pin(d);
    pending.push_back(&d);
    return d;
  }
  // Lets a quarter of a second pass, then brings each queued pickup into contact with the ground's
  // first child. The queue is emptied so that a second call handles only pickups dropped since.
  void LandAll() {
    Advance(0.25);
    for (IDroppable* d : pending) Touch(*d, ground->GetTransform().GetChild(0).GetGameObject());
    pending.clear();
  }
  void SetUp() override {
    // The base must come first, as the ground is built in the scene it prepares.
    PickupTest::SetUp();
    ground = &MakeGround(20.f);
  }
  // Counts only active instances; finished effects stay in the pool as inactive objects.
  int ActiveEffects() const {
    int n = 0;
    for (eng::GameObject* fx : pool->Instances(DropManager::COLLECT_EFFECT_KEY)) n += fx->ActiveSelf() ? 1 : 0;
    return n;
  }
  // Makes a harvest event with kEventKey the current one. Tests that collect event items call this
  // before dropping them.
  std::shared_ptr<player_test::FakeEventService> UseEvents() {
    auto events = std::make_shared<player_test::FakeEventService>();
    events->SetCurrent(E_EventType::Event_Harvest, kEventKey);
    IEventService::Use(events);
    return events;
  }
  // The key of the event's pickup is the event key followed by the prefab suffix.
  std::string EventKey() const { return std::string(kEventKey) + DropPrefabs::EVENT_SUFFIX; }

  eng::GameObject* ground = nullptr;
  // Pointers to pickups that wait for LandAll; a test may edit this list to keep a pickup from
  // landing.
  std::vector<IDroppable*> pending;
};

TEST_F(DropManagerTest, AutoCollectionWaitsOneQuietSecondAfterTheLastLanding) {
  drops->OnItemDropped();
  // Steps of 0.125 s do not divide 0.6 evenly: five frames pass, 0.625 s. Being a power of two,
  // the step adds up without rounding error.
  Advance(0.6, 0.125);
  drops->OnItemDropped();
  Frames(7, 0.125);  // 0.875 s after the second landing, 1.5 s after the first
  EXPECT_FALSE(logs.Contains("[DropManager] Auto-collecting"));
  // Nine frames, 1.125 s after the second landing, so the quiet second is over.
  Frames(2, 0.125);
  EXPECT_TRUE(logs.Contains("[DropManager] Auto-collecting 2 items after 1s of inactivity."));
  EXPECT_EQ(drops->DroppedItemCount(), 0);
  // The value -1 stands for no landing to wait for; without this reset the trigger could fire
  // again for the same items.
  EXPECT_EQ(drops->LastDroppedTime(), -1.f);
}

TEST_F(DropManagerTest, TheTriggerWaitsForARunningPass) {
  stage->top = nullptr;  // no ground: the pickup in the air times out after 2 s
  IDroppable& inAir = DropAt(DropPrefabs::COIN_KEY, {0.f, 1.f, 0.f}, 5);
  Pin(inAir);
  drops->CollectCoinsOnly();
  // Arms the automatic trigger while the first pass is still busy with the pickup in the air.
  drops->OnItemDropped();
  drops->CollectCoinsOnly();
  EXPECT_TRUE(logs.Contains("[ActionQueueTest] Already collecting coins, returning"));
  // The quiet second is over by now, but the 2 s timeout of the running pass is not, so the
  // trigger has to hold back.
  Advance(1.5);
  EXPECT_TRUE(drops->IsCollectingCoins());
  EXPECT_FALSE(logs.Contains("[DropManager] Auto-collecting"));
  ASSERT_TRUE(RunUntil([&] { return logs.Contains("[DropManager] Auto-collecting"); }, 3));
  EXPECT_FALSE(inAir.SceneObject().ActiveSelf());
  // Granted once with its full value, although it never landed and a second pass followed.
  EXPECT_EQ(Count(E_ItemType::Coin_A), 5);
}

TEST_F(DropManagerTest, AnOpenPopupHoldsThePassAndItsSnapshot) {
  PopupPrefabs::RegisterAll(Assets());
  PopupManager& popups = *PopupManager::Instance();
  eng::Task<void> init = popups.Init();
  ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 5));
  // The loading display counts as an open popup here, so the pass has to wait for it.
  popups.ShowLoading();
  Landed(DropPrefabs::COIN_KEY, {0.f, 1.f, 0.f}, 1, &coinText->GetGameObject());
  LandAll();
  drops->CollectCoinsOnly();
  Advance(0.5);
  Landed(DropPrefabs::COIN_KEY, {0.f, 1.f, 0.f}, 2, &coinText->GetGameObject());  // dropped while it waits
  LandAll();
  EXPECT_FALSE(logs.Contains("[ActionQueueTest] No popups, starting coin collection"));
  popups.HideLoading();
  Frames(2);
  // Two coins, although only one was there when the pass was requested: the list is taken once the
  // popups are gone.
  EXPECT_TRUE(logs.Contains("[ActionQueueTest] Collecting 2 coins and shields"));
  ASSERT_TRUE(RunUntil([&] { return !drops->IsCollectingCoins(); }, 5));
  EXPECT_EQ(Count(E_ItemType::Coin_A), 3);
}

TEST_F(DropManagerTest, CollectAllTakesEveryKindThroughTheActionQueue) {
  auto events = UseEvents();
  Landed(DropPrefabs::COIN_KEY, {0.f, 1.f, 0.f}, 4, &coinText->GetGameObject());
  Landed(EventKey(), {0.f, 1.f, 0.f}, 2, &eventHud->GetGameObject());
  LandAll();
  drops->CollectAll();
  // The pass goes through the action queue, so one frame is run before its state is checked.
  Frames(1);
  EXPECT_TRUE(drops->IsCollecting());
  // A second request during the pass is refused and not queued, so nothing is granted twice.
  drops->CollectAll();
  EXPECT_TRUE(logs.Contains("[ActionQueueTest] Already collecting, returning"));
  ASSERT_TRUE(RunUntil([&] { return logs.Contains("CollectAll ActionQueue task completed"); }, 5));
  EXPECT_FALSE(drops->IsCollecting());
  EXPECT_EQ(Count(E_ItemType::Coin_A), 4);
  EXPECT_EQ(Count(E_ItemType::Event_TurkeyMayhem), 2);
  // The number after x counts pickups and the number after the equals sign is their summed value:
  // one coin worth 4.
  EXPECT_TRUE(logs.Contains("[DropManager] Displayed: Item_Coin x1 = 4"));
}

TEST_F(DropManagerTest, DropReusesTheFirstIdlePickupInCreationOrder) {
  IDroppable& first = DropAt(DropPrefabs::COIN_KEY, {0.f, 1.f, 0.f}, 1);
  IDroppable& second = DropAt(DropPrefabs::COIN_KEY, {0.f, 1.f, 0.f}, 1);
  EXPECT_NE(&first, &second);
  // Deactivating a pickup is what makes it idle and available for reuse.
  first.SceneObject().SetActive(false);
  second.SceneObject().SetActive(false);
  EXPECT_EQ(&DropAt(DropPrefabs::COIN_KEY, {0.f, 1.f, 0.f}, 1), &first);
  // The third drop took an existing pickup, so the pool did not grow beyond two.
  EXPECT_EQ(drops->Pickups(DropPrefabs::COIN_KEY).size(), 2u);
  // An unknown key yields null and an error line, so callers of Drop have to check the result.
  EXPECT_EQ(drops->Drop("Nowhere", {0.f, 0.f, 0.f}, LargeNumber(1), nullptr), nullptr);
  EXPECT_TRUE(logs.HasError("GetOrCreateDroppable Error: "));
}

TEST_F(DropManagerTest, CollectEffectsStartAtMostEvery75Milliseconds) {
  Frames(2);  // the preload
  EXPECT_EQ(drops->IdleEffectCount(DropManager::COLLECT_EFFECT_KEY), 3);
  drops->PlayCollectEffect({0.f, 0.f, 0.f}, DropManager::COLLECT_EFFECT_KEY);
  // Three frames make 0.05 s, less than the 0.075 s gap, so the next request is dropped.
  Frames(3);  // 0.05 s
  drops->PlayCollectEffect({0.f, 0.f, 0.f}, DropManager::COLLECT_EFFECT_KEY);
  Frames(1);
  EXPECT_EQ(ActiveEffects(), 1);
  Frames(3);
  // Seven frames after the first effect, about 0.117 s, the gap has passed and a second effect may
  // start.
  drops->PlayCollectEffect({0.f, 0.f, 0.f}, DropManager::COLLECT_EFFECT_KEY);
  Frames(1);
  EXPECT_EQ(ActiveEffects(), 2);
  Advance(2.0);
  EXPECT_EQ(ActiveEffects(), 0);
  // Ended effects must also leave the particle manager's count, not just become inactive.
  EXPECT_EQ(UIParticleManager::Instance()->Active3DParticleCount(), 0);
}

TEST_F(DropManagerTest, HudTargetsSwellWhileCountedAndPunchAtMostEvery80Milliseconds) {
  eng::GameObject& target = eventHud->GetGameObject();
  // Two starts and one end leave a count of 1, so the target has to stay swollen.
  drops->StartMoveTargetScaleAnimation(&target);
  drops->StartMoveTargetScaleAnimation(&target);
  drops->EndMoveTargetScaleAnimation(&target);
  Advance(0.3);
  EXPECT_NEAR(target.GetTransform().LocalScale().x, DropManager::TARGET_SWELL, 1e-4);
  ASSERT_NE(drops->TargetState(&target), nullptr);

  drops->ApplyMoveTargetPunchScalePublic(&target);
  const float firstPunch = drops->TargetState(&target)->LastPunchTime;
  // 0.05 s after the first punch, inside the 0.08 s gap: the request is ignored and the recorded
  // time stays as it was.
  Frames(3);
  drops->ApplyMoveTargetPunchScalePublic(&target);
  EXPECT_EQ(drops->TargetState(&target)->LastPunchTime, firstPunch);
  // Brings the distance to 0.15 s, so the next punch is accepted and its time recorded.
  Advance(0.1);
  drops->ApplyMoveTargetPunchScalePublic(&target);
  EXPECT_GT(drops->TargetState(&target)->LastPunchTime, firstPunch);
  Advance(0.2);

  // A pass that starts while the last one's restore runs (the automatic pass right after the
  // roll's): it only raises the count, and the restore that completes keeps its state, so its
  // own end restores the target and removes the state.
  drops->EndMoveTargetScaleAnimation(&target);    // the restore starts
  drops->StartMoveTargetScaleAnimation(&target);  // only raises the count
  // The earlier end took the count to 0 and this start raised it to 1. Had the restore removed the
  // state when it finished, the end that belongs to this start would find nothing.
  EXPECT_EQ(drops->TargetState(&target)->ActiveCollectionCount, 1);
  Advance(0.3);
  EXPECT_NEAR(target.GetTransform().LocalScale().x, 1.f, 1e-4);
  ASSERT_NE(drops->TargetState(&target), nullptr);
  EXPECT_EQ(drops->TargetState(&target)->ActiveCollectionCount, 1);
  drops->EndMoveTargetScaleAnimation(&target);
  Advance(0.3);
  EXPECT_EQ(drops->TargetState(&target), nullptr);
  EXPECT_NEAR(target.GetTransform().LocalScale().x, 1.f, 1e-4);
  // Each end so far had a matching start, so the warning must not have appeared yet.
  EXPECT_FALSE(logs.HasWarning("[DropManager] MoveTarget not in animation state"));

  // A target that was never counted still warns.
  drops->EndMoveTargetScaleAnimation(&target);
  EXPECT_TRUE(logs.HasWarning("[DropManager] MoveTarget not in animation state: " + target.Name()));
}

TEST_F(DropManagerTest, CoinPassShowsOneLinePerTypeAndGrantsEverything) {
  for (double v : {10.0, 20.0, 30.0}) Landed(DropPrefabs::COIN_KEY, {0.f, 1.f, 0.f}, v, &coinText->GetGameObject());
  Landed(DropPrefabs::DICE_KEY, {0.f, 1.f, 0.f}, 2, &diceButton->GetGameObject());
  // A coin worth zero still counts as a pickup: the line reads x4, while the sum stays 10 + 20 +
  // 30 = 60.
  Landed(DropPrefabs::COIN_KEY, {1.f, 1.f, 0.f}, 0, &coinText->GetGameObject());
  LandAll();
  // Dice are compared as a difference, so a starting balance does not disturb the check.
  const double dice = Count(E_ItemType::Dice);
  drops->CollectCoinsOnly();
  // The lines follow one another and do not appear together: coins first, dice later, each within
  // a tolerance of 0.02 s.
  EXPECT_NEAR(SecondsUntilLog("[DropManager] Displayed: Item_Coin x4 = 60"), 0.25, 0.02);
  EXPECT_NEAR(SecondsUntilLog("[DropManager] Displayed: Item_Dice x1 = 2"), 0.5, 0.02);
  ASSERT_TRUE(RunUntil([&] { return !drops->IsCollectingCoins(); }, 5));
  EXPECT_EQ(Count(E_ItemType::Coin_A), 60);
  EXPECT_EQ(Count(E_ItemType::Dice) - dice, 2);
  // The queued text uses the shortened type name Coin, whereas the displayed line names the
  // sprite, Item_Coin.
  EXPECT_TRUE(logs.Contains("[DropManager] Enqueued display: Coin x4 = 60"));
  std::vector<std::string> texts;
  for (auto* ft : eng::GameObject::FindObjectsOfType<FloatingText>(true)) texts.push_back(ft->GetText());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "<size=36><voffset=0.5><sprite name=Item_Coin></voffset></size> 60"),
            texts.end());
}

TEST_F(DropManagerTest, CoinsFarBelowTheDrillAreGrantedWithoutAFlight) {
  const float drillY = stage->GetDrillY();
  // 20.5 below the drill is past the limit of 20, while exactly 20 is still inside it and takes
  // the normal flight.
  IDroppable& deep = Landed(DropPrefabs::COIN_KEY, {0.f, drillY - 20.5f, 0.f}, 7, &coinText->GetGameObject());
  IDroppable& edge = Landed(DropPrefabs::COIN_KEY, {0.f, drillY - 20.f, 0.f}, 5, &coinText->GetGameObject());
  pending = {&edge};  // the deep one never lands
  LandAll();
  drops->CollectCoinsOnly();
  Frames(1);
  EXPECT_FALSE(deep.SceneObject().ActiveSelf());
  // After one frame only the deep coin has been paid out; the 5 of the other follow when its
  // flight ends, giving 12.
  EXPECT_EQ(Count(E_ItemType::Coin_A), 7);
  ASSERT_TRUE(RunUntil([&] { return !drops->IsCollectingCoins(); }, 5));
  EXPECT_EQ(Count(E_ItemType::Coin_A), 12);
  EXPECT_EQ(logs.Count("[DropManager] Item fell out of bounds"), 1);
  // Both count in the pass's text.
  EXPECT_TRUE(logs.Contains("[DropManager] Enqueued display: Coin x2 = 12"));
}

TEST_F(DropManagerTest, VisualIconCountAndFlyOutDelay) {
  struct Case {
    double total;
    int originals;
    int icons;
  };
  // Halves go to the even number: 2.5 gives 2 and 3.5 gives 4. One original worth 40 and thirty
  // originals both end at 25 icons, while 1000 spread over three originals stays at three.
  for (const Case& c : {Case{5, 1, 5}, Case{3, 3, 3}, Case{2.5, 2, 2}, Case{2.5, 1, 2}, Case{3.5, 1, 4},
                        Case{1000, 3, 3}, Case{100, 30, 25}, Case{40, 1, 25}})
    EXPECT_EQ(DropManager::CalculateVisualCount(LargeNumber(c.total), c.originals), c.icons) << c.total;
  // The delay shrinks as icons are added: 0.06 s for one, about 0.0583 s for five (58 once cut to
  // whole milliseconds) and 0.05 s for thirty.
  EXPECT_EQ(static_cast<int>(DropManager::CalculateCollectionDelaySimple(5) * 1000.f), 58);
  EXPECT_FLOAT_EQ(DropManager::CalculateCollectionDelaySimple(1), 0.06f);
  EXPECT_FLOAT_EQ(DropManager::CalculateCollectionDelaySimple(30), 0.05f);
  // Only a final underscore with a single letter is cut off. A digit or a longer ending stays, and
  // so does "_A", which would otherwise leave an empty name.
  EXPECT_EQ(DropManager::NormalizeItemTypeName("Coin_A"), "Coin");
  EXPECT_EQ(DropManager::NormalizeItemTypeName("CardPack_B"), "CardPack");
  EXPECT_EQ(DropManager::NormalizeItemTypeName("Event_PrestigeClub_1"), "Event_PrestigeClub_1");
  EXPECT_EQ(DropManager::NormalizeItemTypeName("Coin_A_Multyply"), "Coin_A_Multyply");
  EXPECT_EQ(DropManager::NormalizeItemTypeName("_A"), "_A");
}

TEST_F(DropManagerTest, OneEventItemWorthFiveFliesFiveIcons) {
  auto events = UseEvents();
  eng::GameObject& target = eventHud->GetGameObject();
  Landed(EventKey(), {0.f, 1.f, 0.f}, 5, &target);
  LandAll();
  eng::Task<void> pass = drops->CollectEventItemsAsync();
  EXPECT_NEAR(SecondsUntilLog("[DropManager] Displayed: Item_Event_TurkeyMayhem x1 = 5"), 0.25, 0.02);
  // Five icons for a value of 5, less the one real pickup, leaves four copies to create.
  ASSERT_TRUE(RunUntil([&] { return logs.Contains("[DropManager] Creating 4 visual clones"); }, 3));
  // The target is already at full swell when the copies are made, before the icons arrive.
  EXPECT_NEAR(target.GetTransform().LocalScale().x, DropManager::TARGET_SWELL, 1e-3);
  EXPECT_TRUE(logs.Contains("[DropManager] Creating 4 visual clones (total visual: 5, originals: 1)"));
  EXPECT_TRUE(logs.Contains("[DropManager] Collecting 1 originals + 4 visual clones (delay: 0.0583"));
  ASSERT_TRUE(RunUntil([&] { return pass.IsCompleted(); }, 5));
  Advance(2.0);  // the last flights and their arrival effects end
  // The copies add nothing to the balance: five icons flew, but the grant is the original's 5.
  EXPECT_EQ(Count(E_ItemType::Event_TurkeyMayhem), 5);
  EXPECT_EQ(drops->TargetState(&target), nullptr);
  EXPECT_NEAR(target.GetTransform().LocalScale().x, 1.f, 1e-3);
  int copies = 0;
  eng::GameObject::ForEachRoot([&](eng::GameObject& root) {
    // rfind with position 0 tests for a prefix, so only objects whose names begin with
    // VisualClone_ are counted.
    copies += root.Name().rfind("VisualClone_", 0) == 0 ? 1 : 0;
    return false;
  });
  EXPECT_EQ(copies, 0);
  EXPECT_EQ(UIParticleManager::Instance()->Active3DParticleCount(), 0);
}

TEST_F(DropManagerTest, EventItemsFarBelowAreGrantedAtOnceAndNothingSwells) {
  auto events = UseEvents();
  const float drillY = stage->GetDrillY();
  // Both lie more than 20 below the drill, at 21 and 25, so neither takes a flight.
  IDroppable& a = Landed(EventKey(), {0.f, drillY - 21.f, 0.f}, 2, &eventHud->GetGameObject());
  IDroppable& b = Landed(EventKey(), {0.f, drillY - 25.f, 0.f}, 3, &eventHud->GetGameObject());
  // Empties the queue because these two are never meant to land.
  pending.clear();
  eng::Task<void> pass = drops->CollectEventItemsAsync();
  ASSERT_TRUE(RunUntil([&] { return pass.IsCompleted(); }, 2));
  EXPECT_EQ(Count(E_ItemType::Event_TurkeyMayhem), 5);
  EXPECT_FALSE(a.SceneObject().ActiveSelf());
  EXPECT_FALSE(b.SceneObject().ActiveSelf());
  // With no icon on its way there is nothing for the target to react to, so its animation must not
  // start.
  EXPECT_FALSE(logs.Contains("[DropManager] Started moveTarget scale animation"));
  // The idle coin is the next drop of its key, and that drop grants again.
  IDroppable& reused = DropAt(EventKey(), {0.f, 1.f, 0.f}, 4);
  EXPECT_EQ(&reused, &a);
  dynamic_cast<DroppedEventCoin&>(reused).CollectImmediately();
  // 5 from the pass and 4 from the reused pickup. The new drop has to clear the mark of the
  // earlier collection, or this second grant would be lost.
  EXPECT_EQ(Count(E_ItemType::Event_TurkeyMayhem), 9);
}

// A full copy of a pooled (inactive) pickup: the original is activated only for the copy; the
// copy is worth zero, flies to the original's target, stands at the centre at the recorded scale
// x the multiplier on the overlay layer, and its body rests, kinematic and without gravity.
TEST_F(DropManagerTest, AFullCopyOfAnIdlePickupIsAFrozenPickupAtTheCentre) {
  eng::GameObject& target = eventHud->GetGameObject();
  IDroppable& original = DropAt(DropPrefabs::COIN_KEY, {2.f, 3.f, 0.f}, 7, &target);
  Advance(0.1);  // thrown: the body moves
  original.SceneObject().SetActive(false);
  const eng::Vector3 centre{0.f, 5.f, 1.f};
  // Scales are looked up by the address of the original; the recorded 2 times the multiplier 1.5
  // gives the 3 checked below.
  const std::map<const IDroppable*, eng::Vector3> scales{{&original, {2.f, 2.f, 2.f}}};
  IDroppable* copy = drops->CreateCloneDroppable(original, centre, 1.5f, scales);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &original);
  EXPECT_FALSE(original.SceneObject().ActiveSelf()) << "deactivated again";
  // Making the copy must not touch the value of the original, which still has to be granted.
  EXPECT_DOUBLE_EQ(original.GetValue().ToDouble(), 7.0);
  eng::GameObject& clone = copy->SceneObject();
  EXPECT_TRUE(clone.ActiveSelf());
  // Worth zero, so collecting the copy cannot grant the original's 7 a second time.
  EXPECT_DOUBLE_EQ(copy->GetValue().ToDouble(), 0.0);
  EXPECT_EQ(Base(*copy).GetMoveTarget(), &target);
  EXPECT_EQ(clone.Layer(), eng::Layers::Register(UIParticleManager::PARTICLE_LAYER));
  EXPECT_EQ(clone.GetTransform().LocalScale(), eng::Vector3(3.f));
  EXPECT_EQ(clone.GetTransform().Position(), centre);
  auto* body = clone.GetComponent<eng::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  // The original was moving when it was deactivated; the copy must not inherit that speed.
  EXPECT_EQ(body->Velocity(), eng::Vector3(0.f));
  Advance(0.5);
  EXPECT_EQ(clone.GetTransform().Position(), centre) << "it stays where it was put";

  // Without a recorded scale the copy is the multiplier's size.
  IDroppable* plain = drops->CreateCloneDroppable(original, centre, 0.5f, {});
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->SceneObject().GetTransform().LocalScale(), eng::Vector3(0.5f));
}

}  // namespace
}  // namespace pickup_test
