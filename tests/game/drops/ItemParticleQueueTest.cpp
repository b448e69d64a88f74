// The item particle queue: one drain, jobs 500 ms apart, the clamp and the routing by item type.
#include "engine/core/Engine.h"
#include "engine/ui/Sprite.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/PopupRoot.h"
#include "tests/game/drops/DropsTestSupport.h"

namespace drops_test {
namespace {

// Drives the item particle queue on the manual clock and checks its timing, its count limits and
// where event icons end up. Set-up loads a small atlas and runs the service's set-up to its end,
// so each test starts with a ready service. The tests queue work through SpawnItemParticle, step
// frames, then read the outcome from the service's counters, the children of its containers and
// the captured log. Whether MakeStageHud has been called decides if an event item finds a stage to
// fly on or takes the fallback.
class ItemParticleQueueTest : public DropsTest {
 protected:
  void SetUp() override {
    DropsTest::SetUp();
    // The atlas and its label are registered before Init, which is then awaited. It holds no
    // sprite for Event_TurkeyMayhem, and the missing-sprite test depends on that.
    Assets().RegisterAtlas("Atlas_Item", {SpriteNamed("item_Event_PrestigeClub_5"), SpriteNamed("item_Dice")});
    Assets().AddLabel(AtlasManager::ESSENTIAL_ATLAS_LABEL, "Atlas_Item");
    eng::Task<void> atlases = AtlasManager::Instance()->Init();
    ASSERT_TRUE(RunUntil([&] { return atlases.IsCompleted(); }, 1));
    SetUpService();
  }
  static eng::SpriteAsset SpriteNamed(const std::string& name) {
    eng::SpriteAsset sprite;
    sprite.key = name;
    sprite.width = 64;
    sprite.height = 64;
    return sprite;
  }
  // Sprite icons flying (the event items' icons).
  int SpriteIconsShown() const {
    int n = 0;
    // The && binds tighter than the ?:, so a child adds 1 only if it is active and its name starts
    // with the prefix (rfind from position 0 can match only there).
    for (const auto& child : UIParticleManager::GetInstance()->ParticleContainer()->Children())
      n += child->ActiveSelf() && child->Name().rfind("SpriteIcon_", 0) == 0 ? 1 : 0;
    return n;
  }
  // A stage HUD with an event button for the prestige club.
  static eng::RectTransform& MakeStageHud() {
    eng::RectTransform& canvas = eng::RectTransform::Create("BaseCanvas");
    canvas.GetGameObject().AddComponent<eng::Canvas>();
    eng::RectTransform& hud = eng::RectTransform::Create(UIParticleManager::STAGE_HUD_NAME, &canvas);
    // The name is "Btn_" plus the key EventKeyOf gives for Event_PrestigeClub_5; the event tests
    // need that key in the name for the icon to find the button.
    eng::RectTransform& button = eng::RectTransform::Create("Btn_Event_PrestigeClub", &hud);
    button.SetAnchoredPosition({300.f, 500.f});
    button.GetGameObject().SetActive(false);  // an inactive button still counts
    return button;
  }
};

TEST_F(ItemParticleQueueTest, RequestsRunOneAtATimeFiveHundredMillisecondsApartInOneDrain) {
  const double start = Engine().Time();
  std::vector<double> done(3, -1);
  std::vector<eng::Task<void>> requests{Service().SpawnItemParticle(E_ItemType::Coin_A, 10),
                                        Service().SpawnItemParticle(E_ItemType::Dice, 2),
                                        Service().SpawnItemParticle(E_ItemType::Shield, 1)};
  // Checked before any frame has run: the first request alone starts the drain, inside the call.
  EXPECT_TRUE(Service().IsProcessingParticle());
  bool diceBeforeItsTurn = false;
  std::vector<eng::Task<void>> late;
  while (Engine().Time() - start < 1.7) {
    Frames(1);
    const double t = Engine().Time() - start;
    // Dice are the only 3D icons asked for here, so a non-zero count before the coin job's 0.5 s
    // slot is over means the dice job started early. The 0.49 keeps the boundary frame out of the
    // check.
    if (t < 0.49 && Service().Active3DParticleCount() > 0) diceBeforeItsTurn = true;
    // Made during the dice job's slot (0.5 to 1.0 s), this request queues behind the shield and
    // gets about 1.5 to 2.0 s. The loop stops at 1.7 s, so the drain must still be running then.
    if (late.empty() && t > 0.6) late.push_back(Service().SpawnItemParticle(E_ItemType::CardPack_A, 1));  // mid-drain
    for (size_t i = 0; i < 3; ++i)
      if (done[i] < 0 && requests[i].IsCompleted()) done[i] = t;
  }
  EXPECT_FALSE(diceBeforeItsTurn) << "the dice job starts after the coin job's 500 ms";
  // A wait can only end on a frame, so each job may overshoot a little and pass the delay on to
  // the next; the tolerance therefore grows by 0.02 s per job.
  EXPECT_NEAR(done[0], 0.5, 0.02);
  EXPECT_NEAR(done[1], 1.0, 0.04);
  EXPECT_NEAR(done[2], 1.5, 0.06);
  for (auto& r : requests) EXPECT_TRUE(r.IsCompletedSuccessfully());
  EXPECT_TRUE(Service().IsProcessingParticle()) << "the request made during the drain joined it";
  Await(late.front());
  Frames(1);
  EXPECT_FALSE(Service().IsProcessingParticle());
  EXPECT_EQ(Service().IdleIconCount("StarIcon"), 0) << "coins, shields and card packs show nothing";
  EXPECT_EQ(Service().IdleSpriteIconCount(AtlasManager::Instance()->GetItemSprite(E_ItemType::Dice)), 0);
}

TEST_F(ItemParticleQueueTest, CountsAreClampedToOneToForty) {
  // 0 and -5 are raised to 1, and 1000 is cut to 40.
  for (auto [asked, shown] : {std::pair{0, 1}, std::pair{-5, 1}, std::pair{1000, 40}}) {
    eng::Task<void> request = Service().SpawnItemParticle(E_ItemType::Dice, asked);
    ASSERT_TRUE(RunUntil([&] { return Service().Active3DParticleCount() > 0; }, 1));
    Frames(1);
    EXPECT_EQ(Service().Active3DParticleCount(), shown) << asked;
    Await(request);
    // Active3DParticleCount covers all flights, so this case's dice must be gone before the next
    // case counts its own.
    ASSERT_TRUE(RunUntil([&] { return Service().Active3DParticleCount() == 0; }, 3));
  }
  // The three cases show 1, 1 and 40 dice. A pool of 40 rather than 42 proves that landed dice are
  // returned and used again.
  EXPECT_EQ(Service().IdleIcon3DCount("DiceForParticle"), 40);
}

TEST_F(ItemParticleQueueTest, EventKeysDropEveryUnderscoreNumber) {
  EXPECT_EQ(UIParticleManager::EventKeyOf(E_ItemType::Event_PrestigeClub_5), "Event_PrestigeClub");
  EXPECT_EQ(UIParticleManager::EventKeyOf(E_ItemType::Event_TurkeyMayhem), "Event_TurkeyMayhem");
  // Only a number after an underscore is dropped: "_5" goes, while a word such as "_Medal" stays
  // part of the key.
  EXPECT_EQ(UIParticleManager::EventKeyOf(E_ItemType::Event_PrestigeClub_Medal), "Event_PrestigeClub_Medal");
  // A value outside the enum has no name, so its digits become the key; with no underscore before
  // them they are kept.
  EXPECT_EQ(UIParticleManager::EventKeyOf(static_cast<E_ItemType>(123456)), "123456");
}

TEST_F(ItemParticleQueueTest, EventItemsFlyToTheirHudButtonOrFallBackOutsideTheStage) {
  LogCapture log;
  // Outside the stage scene (no stage HUD): the fallback flight to the bottom centre and the error.
  eng::Task<void> outside = Service().SpawnItemParticle(E_ItemType::Event_PrestigeClub_5, 3);
  ASSERT_TRUE(RunUntil([&] { return SpriteIconsShown() == 3; }, 1));
  EXPECT_TRUE(log.HasError("UIParticleManager Error: "));
  EXPECT_TRUE(log.Contains("UI_Stage"));
  Await(outside);
  EXPECT_TRUE(outside.IsCompletedSuccessfully());
  // The check below counts every active effect in the container, so those of the first flight need
  // time to end.
  Advance(2.0);

  // On the stage the icons dive into the HUD button whose name holds the event key.
  eng::RectTransform& button = MakeStageHud();
  // A fresh capture, because `log` already holds the error from the flight outside the stage.
  LogCapture onStage;
  eng::Task<void> request = Service().SpawnItemParticle(E_ItemType::Event_PrestigeClub_5, 1);
  // One icon gives one arrival effect, and its position shows where the icon landed.
  ASSERT_TRUE(RunUntil([&] { return ActiveChildren(Service().EffectContainer()) == 1; }, 3));
  eng::RectTransform* shown = nullptr;
  for (const auto& child : Service().EffectContainer()->Children())
    if (child->ActiveSelf()) shown = static_cast<eng::RectTransform*>(&child->GetTransform());
  ASSERT_NE(shown, nullptr);
  const eng::RectTransform& effect = *shown;
  // The button lies on another canvas, so its anchored position can't be compared directly; the
  // service's own conversion gives the expected point.
  const eng::Vector2 expected = Service().RectTransformToCanvasPosition(button);
  EXPECT_NEAR(effect.AnchoredPosition().x, expected.x, 1e-2f);
  EXPECT_NEAR(effect.AnchoredPosition().y, expected.y, 1e-2f);
  EXPECT_TRUE(onStage.Texts(eng::LogLevel::Error).empty());
  EXPECT_TRUE(request.IsCompletedSuccessfully());
}

TEST_F(ItemParticleQueueTest, AnOpenPopupsPriorityTargetTakesTheFlightOnTheStage) {
  PopupPrefabs::RegisterAll(Assets());
  Assets().RegisterPrefab("PopupEventTest", [](eng::Transform* parent) -> eng::GameObject& {
    eng::GameObject& root = PopupPrefabs::PopupRootObject("PopupEventTest", parent);
    // The name is the event key followed by "_PriorityTarget", the same string that is looked up
    // across the open popups below.
    eng::RectTransform& target = eng::RectTransform::Create("Event_PrestigeClub_PriorityTarget", &root.GetTransform());
    target.SetAnchoredPosition({-250.f, 100.f});
    root.AddComponent<PopupRoot>();
    return root;
  });
  eng::Task<void> layer = PopupManager::Instance()->Init();
  ASSERT_TRUE(RunUntil([&] { return layer.IsCompleted(); }, 2));
  eng::Task<void> opened = PopupManager::Instance()->Add("PopupEventTest", E_PopupType::Default);
  ASSERT_TRUE(RunUntil([&] { return opened.IsCompleted(); }, 2));
  eng::GameObject* target = PopupManager::Instance()->FindChildObjectFromAllPopups("Event_PrestigeClub_PriorityTarget");
  ASSERT_NE(target, nullptr);
  // Both targets now exist, at (300, 500) on the HUD and (-250, 100) in the popup, so the effect's
  // position tells which one won.
  MakeStageHud();

  LogCapture log;
  Service().SpawnItemParticle(E_ItemType::Event_PrestigeClub_5, 1);
  ASSERT_TRUE(RunUntil([&] { return ActiveChildren(Service().EffectContainer()) == 1; }, 3));
  const eng::RectTransform* shown = nullptr;
  for (const auto& child : Service().EffectContainer()->Children())
    if (child->ActiveSelf()) shown = static_cast<const eng::RectTransform*>(&child->GetTransform());
  ASSERT_NE(shown, nullptr);
  const eng::Vector2 expected =
      Service().RectTransformToCanvasPosition(static_cast<eng::RectTransform&>(target->GetTransform()));
  EXPECT_NEAR(shown->AnchoredPosition().x, expected.x, 1e-2f);
  EXPECT_NEAR(shown->AnchoredPosition().y, expected.y, 1e-2f);
  EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty());
}

TEST_F(ItemParticleQueueTest, AnEventItemWithoutASpriteEndsAtOnceWithoutDelayingTheNextJob) {
  LogCapture log;
  const double start = Engine().Time();
  // The job without a sprite goes first on purpose: if it used up a normal 500 ms slot, the coin
  // job would end near 1.0 s instead of 0.5 s.
  eng::Task<void> missing = Service().SpawnItemParticle(E_ItemType::Event_TurkeyMayhem, 2);
  eng::Task<void> next = Service().SpawnItemParticle(E_ItemType::Coin_A, 2);
  Frames(1);
  EXPECT_TRUE(missing.IsCompletedSuccessfully());
  EXPECT_TRUE(log.HasWarning("UIParticleManager: Sprite not found for itemType Event_TurkeyMayhem"));
  Await(next);
  EXPECT_NEAR(Engine().Time() - start, 0.5, 0.02);
}

}  // namespace
}  // namespace drops_test
