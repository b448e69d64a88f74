/*
 * Plays the attack raid from a small stage scene into the raid and back, and then tests the hammer
 * on its own. A tap on a ground block makes the manager decide whether the swing is blocked; the
 * hammer plays it, the coins are granted, and the result popup opens and leads back to the stage.
 * Most raid tests run with no tutorial step completed, so their first attack is certain to land
 * and needs no luck. The times in the checks count from the tap or from the start of the swing,
 * and they depend on the lengths of the animations.
 */
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Primitives.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/raids/AttackPlayerManager.h"
#include "game/raids/AttackScene.h"
#include "game/raids/AttackUserAim.h"
#include "game/raids/AttackUserGroundBlock.h"
#include "game/raids/ConcreteUserProfile.h"
#include "game/raids/Hammer.h"
#include "game/raids/RaidPrefabs.h"
#include "game/raids/ResultPopup.h"
#include "game/raids/Shield.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/SceneStackManager.h"
#include "tests/game/raids/RaidsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

// Lets the tests tap a block without aiming at the screen. It stands outside the unnamed
// namespace, where it would be a different type from one that the manager's header can name.
struct AttackPlayerManagerTestAccess {
  static void Tap(AttackPlayerManager& m, AttackUserGroundBlock& b) { m.OnBlockClicked(b); }
};

namespace {

using raids_test::RaidsTest;
constexpr const char* STAGE = "TestStage";

class AttackRaid : public RaidsTest {
 protected:
  // The order matters: the roster and the prefabs are ready before the popup layer starts, and
  // both scenes are registered before the stage is loaded.
  void SetUp() override {
    RaidsTest::SetUp();
    player_test::FillConfig({{"Balance_Base_Coin_Per_Hit", "10"}});
    UseRoster(12, 4);
    InitRoster();
    eng::Assets& assets = Engine().Service<eng::Assets>();
    PopupPrefabs::RegisterAll(assets);
    // Registered after the normal prefabs, so that it takes the place of the real popup under the
    // same key.
    if (brokenResultPopup)
      assets.RegisterPrefab(ResultPopup::ATTACK_KEY, [](eng::Transform*) -> eng::GameObject& {
        throw std::runtime_error("the popup asset is broken");
      });
    RaidPrefabs::RegisterAll(assets);
    eng::Task<void> layer = PopupManager::Instance()->Init();
    // The popup layer loads over several frames, and no popup can be asked for until it is done.
    ASSERT_TRUE(RunUntil([&] { return layer.IsCompleted(); }, 5));
    // The marker exists only in this scene, so finding it later proves that the raid has returned.
    Engine().RegisterScene(STAGE, [](eng::Scene&) {
      eng::GameObject& cam = eng::GameObject::Create("Main Camera");
      cam.SetTag("MainCamera");
      cam.AddComponent<eng::Camera>();
      eng::GameObject::Create("StageMarker");
    });
    AttackScene::RegisterScene(Engine());
    Engine().LoadScene(STAGE);
    Frames(1);
  }

  // Into the raid from the stage, as the slot goes.
  AttackPlayerManager& Enter() {
    // Pushed rather than loaded, so the stack knows the stage as the scene to go back to.
    SceneStackManager::Instance()->PushScene(AttackScene::SCENE_NAME);
    EXPECT_TRUE(RunUntil([] { return eng::GameObject::Find(AttackPlayerManager::NAME) != nullptr; }, 10));
    // Two more frames let the objects of the scene start before a test touches them.
    Frames(2);
    return *eng::GameObject::Find(AttackPlayerManager::NAME)->GetComponent<AttackPlayerManager>();
  }
  static AttackUserGroundBlock& Block(AttackPlayerManager& m, int i) { return *m.groundBlocks[i].TryGet(); }
  static ResultPopup* Popup() {
    // An instance made from a prefab carries this ending in its name. Null means that no result
    // popup is open.
    eng::GameObject* go = eng::GameObject::Find(std::string(ResultPopup::ATTACK_KEY) + "(Clone)");
    return go ? go->GetComponent<ResultPopup>() : nullptr;
  }
  static eng::Vector2 ScreenPointOf(const eng::GameObject& go) {
    const eng::Vector3 s = eng::Camera::Main()->WorldToScreenPoint(go.GetTransform().Position());
    return {s.x, s.y};
  }
  void Complete(E_TutorialStep step) { record->TutorialProgress.CompletedSteps.insert(step); }
  double Coins() { return UDS().GetItemCount(E_ItemType::Coin_A).ToDouble(); }
  // Read during set-up, so a fixture has to change it before it calls the base.
  bool brokenResultPopup = false;
};

class AttackRaidWithoutPopup : public AttackRaid {
 protected:
  void SetUp() override {
    brokenResultPopup = true;
    AttackRaid::SetUp();
  }
};

TEST_F(AttackRaid, TheOnboardingFixesTheOutcomeAndOtherwiseOnlyADrawBelowTheChanceBlocks) {
  // A bare manager without the raid scene is enough, since the decision reads only the tutorial
  // steps, the shield and the chance.
  auto& m = eng::GameObject::Create("Manager").AddComponent<AttackPlayerManager>();
  auto& shieldObject = eng::GameObject::Create("Shield");
  Shield& shield = shieldObject.AddComponent<Shield>();
  struct Case {
    bool first, second, onboarding, withShield;
    float chance, draw;
    bool blocked;
  };
  // The first two rows set chance and draw against the expected outcome: chance 1 with draw 0
  // would block, yet the first attack lands. In the later rows a chance of 0.5 blocks at 0.49 but
  // not at 0.5. Because the comparison is strict, a chance of 0 blocks nothing.
  const Case cases[] = {
      {false, false, false, true, 1.f, 0.f, false},  // the first attack always lands
      {true, false, false, true, 0.f, 1.f, true},    // the second is always blocked
      {true, false, false, false, 1.f, 0.f, false},  // ... unless there is no shield
      {true, true, false, true, 0.5f, 0.4f, true},   // both done: the draw stands
      {true, true, false, true, 0.5f, 0.5f, false},
      {false, false, true, true, 0.5f, 0.5f, false},  // after the onboarding: strictly below
      {false, false, true, true, 0.5f, 0.49f, true},
      {false, false, true, false, 1.f, 0.f, false},
      {false, false, true, true, 0.f, 0.f, false},
      {false, false, true, true, 1.f, 1.f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << c.second << c.onboarding << c.withShield << " " << c.chance << " "
                                    << c.draw);
    record->TutorialProgress.CompletedSteps.clear();
    if (c.first) Complete(E_TutorialStep::FirstAttack_Complete);
    if (c.second) Complete(E_TutorialStep::SecondAttack_Complete);
    if (c.onboarding) Complete(E_TutorialStep::Onboarding_Complete);
    // Without a shield no swing is blocked, whatever the steps or the chance say.
    m.shield = c.withShield ? &shield : nullptr;
    m.shieldActivationChance = c.chance;
    // The draw is passed in, so each case is exact and does not depend on the random generator.
    EXPECT_EQ(m.IsSwingBlocked(c.draw), c.blocked);
  }
  // Back to no completed step, so the next call is the first attack again; completing that step
  // turns the following call into the second.
  record->TutorialProgress.CompletedSteps.clear();
  logs.lines.clear();
  m.IsSwingBlocked(0.f);
  EXPECT_TRUE(logs.Contains("[AttackPlayerManager] First attack - guaranteed success"));
  Complete(E_TutorialStep::FirstAttack_Complete);
  m.IsSwingBlocked(0.f);
  EXPECT_TRUE(logs.Contains("[AttackPlayerManager] Second attack - guaranteed failure"));
}

TEST_F(AttackRaid, BotBlocksCoverDistinctFreeBlocksOnlyAfterTheOnboarding) {
  AttackPlayerManager& during = Enter();
  Frames(5);
  for (const auto& bot : during.botConcreteBlocks) EXPECT_FALSE(bot->ActiveSelf()) << "none during the onboarding";

  CompleteOnboarding();
  int placedRuns = 0;
  // Placement is random, so many entries are needed to see it, and fixed seeds make each of them
  // repeatable.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    eng::Random::InitState(seed);
    Engine().LoadScene(AttackScene::SCENE_NAME);
    ASSERT_TRUE(RunUntil([] { return eng::GameObject::Find(AttackPlayerManager::NAME) != nullptr; }, 5));
    Frames(3);
    auto& m = *eng::GameObject::Find(AttackPlayerManager::NAME)->GetComponent<AttackPlayerManager>();
    int placed = 0;
    for (const auto& bot : m.botConcreteBlocks) {
      if (!bot->ActiveSelf()) continue;
      ++placed;
      // The block under it is hidden, takes no taps and lost its collider; no other bot block sits there.
      int under = 0;
      for (const auto& block : m.groundBlocks) {
        // Matched by x and z only, as the height differs a little. The difference of -0.01 checked
        // below means that the bot block sits just above the hidden one.
        const eng::Vector3 d = block->GetTransform().Position() - bot->GetTransform().Position();
        if (std::abs(d.x) > 0.01f || std::abs(d.z) > 0.01f) continue;
        ++under;
        EXPECT_FALSE(block->GetGameObject().ActiveSelf());
        EXPECT_FALSE(block->isGroundClickable);
        EXPECT_FALSE(block->onClickGround);
        // With this collider off, a ray at that place can only meet the bot block.
        EXPECT_FALSE(block->GetGroundModel()->GetComponent<eng::BoxCollider>()->Enabled());
        EXPECT_NEAR(d.y, -0.01f, 1e-4f);
      }
      EXPECT_EQ(under, 1);
      EXPECT_NE(bot->GetComponent<eng::Collider>(), nullptr);
    }
    int hidden = 0;
    for (const auto& block : m.groundBlocks) hidden += block->GetGameObject().ActiveSelf() ? 0 : 1;
    // Equal counts show the other direction: no ground block is hidden without a bot block on it.
    EXPECT_EQ(hidden, placed);
    placedRuns += placed > 0 ? 1 : 0;
  }
  // At 10 % each, four entries place at least one block in 1 - 0.9^4, or about 34 %, of the runs.
  // That is near 14 of 40, so more than 3 is a loose limit that still fails if placing stops
  // working.
  EXPECT_GT(placedRuns, 3) << "four entries at 10 % each";
}

TEST_F(AttackRaid, TapsAreTakenOnceAndOnlyByTheBlockTheRayHitsFirst) {
  AttackPlayerManager& m = Enter();
  AttackUserGroundBlock& target = Block(m, 4);
  int taps = 0;
  // Replaces the manager's handler with a counter, so the cases below test only the block's own
  // checks and start no swing.
  target.SetOnClickGround([&](AttackUserGroundBlock&) { ++taps; });
  const eng::Vector2 at = ScreenPointOf(*target.GetGroundModel());

  // A popup open.
  PopupManager::Instance()->Add(ResultPopup::ATTACK_KEY, E_PopupType::DoNotClose, [] {});
  ASSERT_TRUE(RunUntil([] { return Popup() != nullptr; }, 5));
  target.CheckGroundClick(at);
  EXPECT_EQ(taps, 0);
  PopupManager::Instance()->CloseAllPopup();
  // The popup must be gone, or it would be the reason for the next refused tap and hide what the
  // wall does.
  ASSERT_TRUE(RunUntil([] { return PopupManager::Instance()->IsEmpty(); }, 5));

  // A nearer collider in the way.
  eng::GameObject& wall = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Wall");
  // Halfway between the camera and the block, and large enough that the ray to the block must meet
  // it first.
  wall.GetTransform().SetPosition(eng::Camera::Main()->GetTransform().Position() * 0.5f +
                                  target.GetGroundModel()->GetTransform().Position() * 0.5f);
  wall.GetTransform().SetLocalScale(eng::Vector3(3.f));
  wall.AddComponent<eng::BoxCollider>();
  target.CheckGroundClick(at);
  EXPECT_EQ(taps, 0);
  // Destroyed at once rather than at the end of the frame, because the next taps follow in this
  // same frame.
  eng::DestroyImmediate(wall);

  // An inactive block.
  target.GetGameObject().SetActive(false);
  target.CheckGroundClick(at);
  EXPECT_EQ(taps, 0);
  target.GetGameObject().SetActive(true);
  // The same point now counts, which shows that the zeros before came from the popup, the wall and
  // the inactive block and not from a bad aim.
  target.CheckGroundClick(at);
  EXPECT_EQ(taps, 1);

  // Through the manager: a mouse press and a touch in one frame swing the hammer once.
  target.SetOnClickGround([&m](AttackUserGroundBlock& b) { AttackPlayerManagerTestAccess::Tap(m, b); });
  logs.lines.clear();
  // Both taps go through the event system as different pointers at one place.
  eng::EventSystem::Get().Tap(at, eng::Input::kMouse);
  eng::EventSystem::Get().Tap(at, 0);
  Frames(2);
  // The decision logs this line once for each swing, so the lines count the swings.
  int swings = 0;
  for (const auto& line : logs.lines)
    swings += line.text.find("First attack - guaranteed success") != std::string::npos;
  EXPECT_EQ(swings, 1);
  // The first tap closes all the blocks and hides their aims, not only those of the block that was
  // hit.
  for (const auto& block : m.groundBlocks) {
    EXPECT_FALSE(block->isGroundClickable);
    EXPECT_FALSE(block->aim->GetGameObject().ActiveSelf());
  }
}

TEST_F(AttackRaid, TheFirstAttackWinsTheCoinsAreGrantedBeforeTheCloseAndTheCloseReturns) {
  AttackPlayerManager& m = Enter();
  const double before = Coins();
  const double reward = Balancing::GetAttackPlayerRewardAmount(true).ToDouble();
  eng::GameObject& model = *Block(m, 4).GetGroundModel();
  AttackPlayerManagerTestAccess::Tap(m, Block(m, 4));
  // Ends 0.04 s before the popup is requested, when the hit block has fallen and the concrete
  // block has taken its place.
  Advance(7.2);
  EXPECT_EQ(Popup(), nullptr) << "requested at 7.24 s";
  EXPECT_LT(model.GetTransform().Position().y, -4.f) << "knocked out";
  EXPECT_NEAR(m.concreteBlock->GetTransform().Position().x, Block(m, 4).GetTransform().Position().x, 1e-3f);
  EXPECT_NEAR(m.concreteBlock->GetTransform().Position().y, 0.f, 1e-3f) << "hammered into the hole";
  ASSERT_TRUE(RunUntil([] { return Popup() != nullptr; }, 1));
  // Checked while the popup is still open: result and coins are already there, so leaving at this
  // point would lose nothing.
  EXPECT_EQ(UDS().LastAttackSuccess, std::optional<bool>(true));
  EXPECT_DOUBLE_EQ(Coins(), before + reward);
  EXPECT_EQ(Popup()->resultText->GetText(), "Success!");
  Popup()->OnClickClose();
  EXPECT_TRUE(logs.Contains("Popup Closed"));
  ASSERT_TRUE(RunUntil([] { return eng::GameObject::Find("StageMarker") != nullptr; }, 10));
  EXPECT_DOUBLE_EQ(Coins(), before + reward) << "closing only returns";
}

TEST_F(AttackRaid, TheSecondOnboardingAttackIsBlockedAndPaysTheFailureAmount) {
  // With only this step completed, the attack counts as the second one and is blocked whatever the
  // chance.
  Complete(E_TutorialStep::FirstAttack_Complete);
  AttackPlayerManager& m = Enter();
  const double before = Coins();
  AttackPlayerManagerTestAccess::Tap(m, Block(m, 0));
  // The waits add up to 1.65, 2.20 and 4.20 s after the tap, each just behind or just before the
  // event named in its check.
  Advance(1.65);
  EXPECT_TRUE(m.shield->GetGameObject().ActiveSelf()) << "pops in at 1.60 s";
  Advance(0.55);
  EXPECT_TRUE(m.shield->brokenModel->ActiveSelf()) << "shattered at 2.10 s";
  EXPECT_FALSE(m.shield->shieldModel->ActiveSelf());
  Advance(2.0);
  EXPECT_EQ(Popup(), nullptr) << "requested at 4.27 s";
  ASSERT_TRUE(RunUntil([] { return Popup() != nullptr; }, 1));
  EXPECT_EQ(UDS().LastAttackSuccess, std::optional<bool>(false));
  // A blocked attack pays as well, but by the amount for a failure.
  EXPECT_DOUBLE_EQ(Coins(), before + Balancing::GetAttackPlayerRewardAmount(false).ToDouble());
  EXPECT_EQ(Popup()->resultText->GetText(), "Failed");
  EXPECT_FALSE(m.hammer->handle->ActiveSelf());
}

// Opening the popup throws here. The manager logs an error and goes back to the stage by itself,
// so the player is not left in a raid that has no button to close.
TEST_F(AttackRaidWithoutPopup, ReturnsToTheStageWithTheCoinsGranted) {
  AttackPlayerManager& m = Enter();
  const double before = Coins();
  AttackPlayerManagerTestAccess::Tap(m, Block(m, 2));
  ASSERT_TRUE(RunUntil([] { return eng::GameObject::Find("StageMarker") != nullptr; }, 15));
  EXPECT_TRUE(logs.HasError("[AttackPlayerManager] The result popup cannot be shown"));
  EXPECT_EQ(UDS().LastAttackSuccess, std::optional<bool>(true));
  EXPECT_DOUBLE_EQ(Coins(), before + Balancing::GetAttackPlayerRewardAmount(true).ToDouble());
}

// Records what the label's font is asked for; holds everything but U+4E00.
class AskedFontFile final : public eng::IFontFile {
 public:
  // The query is const, which is why the list it writes to is mutable.
  bool HasGlyph(char32_t c, const std::string&) const override {
    asked.push_back(c);
    return c != U'\u4e00';
  }
  mutable std::u32string asked;
};

TEST_F(AttackRaid, EveryPictureTheSceneAsksForIsDrawnAndLongNamesFitTheirBlock) {
  AttackPlayerManager& m = Enter();
  // Compared with an empty list, so that a failure prints the names of the missing pictures.
  EXPECT_EQ(raids_test::UndrawnRaidArt(), std::vector<std::string>{});
  ConcreteUserProfile& label = *m.concreteUserProfile.TryGet();
  ASSERT_GT(label.nameWidth, 0.f);
  // The full size is kept as the measure for both limits: a name may shrink to the smallest scale,
  // but no further.
  const float size = label.userName->FontSize();
  for (const char* name : {"Ann", "CinderWizard73", "AVeryLongNicknameIndeedForOneBlock"}) {
    label.SetTextWithFallback(name);
    EXPECT_LE(label.userName->PreferredSize().x, label.nameWidth) << name;
    EXPECT_GE(label.userName->FontSize(), size * ConcreteUserProfile::NAME_MIN_SCALE - 1e-4f) << name;
  }
  // After the long name the short one is back at full size, so each fit starts from the original
  // size and not from the last one.
  label.SetTextWithFallback("Ann");
  EXPECT_EQ(label.userName->GetText(), "Ann");
  EXPECT_EQ(label.userName->FontSize(), size);
  label.SetTextWithFallback("AVeryLongNicknameIndeedForOneBlock");
  // The last three bytes are the UTF-8 form of the ellipsis. A name too long even at the smallest
  // size is cut and ends with it.
  EXPECT_EQ(label.userName->GetText().substr(label.userName->GetText().size() - 3), "\xE2\x80\xA6");
}

TEST_F(AttackRaid, LabelsAddTheGlyphsANameLacksAndUnknownBotsShowThePlayer) {
  auto file = std::make_shared<AskedFontFile>();
  // Installed before the label gets its font, so that the font's glyph questions reach this file.
  eng::FontAssets::Get().SetFontFile(file);
  auto& label = eng::GameObject::Create("Label").AddComponent<ConcreteUserProfile>();
  auto& text = eng::GameObject::Create("Name").AddComponent<eng::WorldText>();
  text.SetFont("LabelFont");
  label.userName = text;
  // Holds a letter twice, two control characters and one character that the file lacks. The text
  // is shown unchanged all the same; only what the font is asked for is filtered.
  label.SetTextWithFallback("J\u00fcrgen\x01\x7f\u00fc\u4e00");
  EXPECT_EQ(text.GetText(), "J\u00fcrgen\x01\x7f\u00fc\u4e00");
  EXPECT_EQ(file->asked, U"\u00fc\u4e00") << "controls and DEL are never asked for, each character once";
  EXPECT_TRUE(text.GetFontAsset().HasCharacter(U'\u00fc'));

  record->userName = "Me";
  // A known id shows the name from the roster, while an unknown one falls back to the player's own
  // name with a warning.
  label.SetBotProfile("bot_003");
  EXPECT_EQ(text.GetText(), "Bot3");
  label.SetBotProfile("no_such_bot");
  EXPECT_EQ(text.GetText(), "Me");
  EXPECT_TRUE(logs.HasWarning("[ConcreteUserProfile] Bot not found: no_such_bot"));
  // With no name stored, the player's label shows a fixed word instead of staying blank.
  record->userName.clear();
  label.SetMyProfile();
  EXPECT_EQ(text.GetText(), "You");
}

// ---- The hammer on its own

class HammerSwing : public RaidsTest {
 protected:
  // The handle gets a position, rotation and scale that are all far from the defaults, so a swing
  // that ends at a default pose instead of the starting one is noticed.
  void SetUp() override {
    RaidsTest::SetUp();
    eng::GameObject& root = eng::GameObject::Create("Hammer");
    hammer = &root.AddComponent<Hammer>();
    eng::GameObject& handle = eng::GameObject::Create("Handle", &root.GetTransform());
    handle.GetTransform().SetPosition({3.f, 2.f, -1.f});
    handle.GetTransform().SetEulerAngles({-90.f, 0.f, 20.f});
    handle.GetTransform().SetLocalScale(eng::Vector3(1.5f));
    eng::GameObject& left = eng::GameObject::Create("HammerLeft", &handle.GetTransform());
    left.GetTransform().SetLocalPosition({-2.f, 0.f, 1.f});
    hammer->handle = handle;
    hammer->hammerLeft = left;
    target = &eng::GameObject::Create("Target");
  }
  // The size is the view before the swing. Tests without this camera show that the swing does not
  // need one.
  eng::Camera& MainCamera(float size) {
    eng::GameObject& cam = eng::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<eng::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(size);
    return camera;
  }
  void ExpectAtRest() {
    const eng::Transform& h = hammer->handle->GetTransform();
    EXPECT_NEAR(glm::distance(h.Position(), eng::Vector3(3.f, 2.f, -1.f)), 0.f, 1e-3f);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(h.Rotation(), eng::math::Euler(-90.f, 0.f, 20.f))), 1.f, 1e-4f);
    EXPECT_NEAR(glm::distance(h.LocalScale(), eng::Vector3(1.5f)), 0.f, 1e-4f);
  }
  Hammer* hammer = nullptr;
  eng::GameObject* target = nullptr;
};

TEST_F(HammerSwing, TargetBoundsComeFromTheRendererElseTheColliderElseAUnitBox) {
  target->GetTransform().SetPosition({1.f, 2.f, 3.f});
  // The target has neither a renderer nor a collider yet, so the box is one unit wide around its
  // position.
  eng::Bounds b = Hammer::GetTargetBounds(*target);
  EXPECT_EQ(b.center, eng::Vector3(1.f, 2.f, 3.f));
  EXPECT_EQ(b.Size(), eng::Vector3(1.f));
  target->AddComponent<eng::BoxCollider>().SetSize({4.f, 1.f, 1.f});
  EXPECT_NEAR(Hammer::GetTargetBounds(*target).Size().x, 4.f, 1e-4f);
  eng::GameObject& box = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Box");
  box.GetTransform().SetLocalScale({2.f, 3.f, 1.f});
  // The collider is much larger than the drawn box, so the result of 2 by 3 by 1 can only come
  // from the renderer.
  box.AddComponent<eng::BoxCollider>().SetSize({9.f, 9.f, 9.f});
  EXPECT_NEAR(glm::distance(Hammer::GetTargetBounds(box).Size(), eng::Vector3(2.f, 3.f, 1.f)), 0.f, 1e-4f);
}

TEST_F(HammerSwing, AFreeSwingHitsAt182AndRestsVisibleWhereItStartedAt265) {
  eng::Camera& camera = MainCamera(8.f);
  // Starts at -1, so a callback that never runs fails the time checks.
  double hitAt = -1, doneAt = -1;
  const double start = Engine().Time();
  hammer->Swing(
      target, [&] { hitAt = Engine().Time() - start; }, nullptr, [&] { doneAt = Engine().Time() - start; });
  Advance(1.6);
  EXPECT_NEAR(camera.OrthographicSize(), Hammer::ZOOMED_ORTHOGRAPHIC_SIZE, 0.05f) << "pulled back for the wind-up";
  // Reaches 2.8 s in all, past the end at 2.65 s, so both callbacks have run and the camera is
  // back at its old size.
  Advance(1.2);
  EXPECT_NEAR(hitAt, 1.82, 0.03);
  EXPECT_NEAR(doneAt, 2.65, 0.03);
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 8.f);
  EXPECT_TRUE(hammer->handle->ActiveSelf());
  ExpectAtRest();
}

TEST_F(HammerSwing, ABlockedSwingNeverReachesTheTargetAndLeavesTheHandleHiddenWhereItStarted) {
  eng::GameObject& shieldObject = eng::GameObject::Create("Shield");
  Shield& shield = shieldObject.AddComponent<Shield>();
  bool reached = false;
  double doneAt = -1;
  const double start = Engine().Time();
  // No main camera: no zoom and no shake, the swing plays all the same.
  hammer->Swing(
      target, [&] { reached = true; }, &shield, [&] { doneAt = Engine().Time() - start; });
  Advance(1.55);
  // At 1.55 s the shield is still hidden, and 0.1 s later it is up, which pins the moment between
  // the two.
  EXPECT_FALSE(shieldObject.ActiveSelf());
  Advance(0.1);
  EXPECT_TRUE(shieldObject.ActiveSelf()) << "raised at 1.60 s";
  // The target stands at the origin, so the right side of its unit box is at 0.5 and the shield is
  // another 0.25 out.
  EXPECT_NEAR(shieldObject.GetTransform().Position().x, 0.75f, 1e-4f) << "in front of the unit box's right side";
  Advance(2.0);
  // The hit callback is skipped in a blocked swing, but the one for the end still runs, so a
  // caller may wait for that one in both cases.
  EXPECT_FALSE(reached);
  EXPECT_NEAR(doneAt, 3.27, 0.03);
  // Hidden, unlike after a free swing, though it is still put back in its starting pose for the
  // next one.
  EXPECT_FALSE(hammer->handle->ActiveSelf());
  ExpectAtRest();
}

}  // namespace
