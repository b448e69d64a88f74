/*
 * Runs tutorial steps against a small HUD and checks what the player and the saved record would
 * see. A test puts step data into TutorialConfig and then either asks Tutorial::Show for the step
 * or instantiates the overlay asset and calls ShowPointerOnly on it directly. Simulated frames and
 * taps move the step on, and the outcome is read from the returned task, the player record, the
 * log and whether an overlay object still exists. Step map, popup manager and time scale are
 * reached through static calls, so set-up has to put the map into a known state before a test adds
 * its own steps.
 */
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HighlightHole.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/OnboardingAction.h"
#include "game/tutorial/OnboardingActions.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialConfig.h"
#include "game/tutorial/TutorialHelper.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPrefabs.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/PopupRoot.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A HUD canvas "BaseCanvas" with the button "UI_Stage/RollDiceButton" that counts its clicks, the
// popup layer and the tutorial's overlay asset; the step map holds what each test sets.
class TutorialDisplayTest : public player_test::PlayerDataTest {
 protected:
  // Prefabs are registered before PopupManager starts, and its start is awaited before the HUD is
  // built. The ASSERT leaves SetUp at once on a timeout, and gtest then skips the test body, so no
  // test runs with a null button.
  void SetUp() override {
    PlayerDataTest::SetUp();
    // Kept as a pointer to the record itself, so later reads of TutorialProgress see what the
    // tutorial has written since.
    record = &UseRecord();
    eng::GameObject& camera = eng::GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<eng::Camera>();
    eng::Assets& assets = Engine().Service<eng::Assets>();
    PopupPrefabs::RegisterAll(assets);
    TutorialPrefabs::RegisterAll(assets);
    eng::Task<void> init = PopupManager::Instance()->Init();
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 5));
    eng::RectTransform& hud = eng::RectTransform::Create("BaseCanvas");
    hud.GetGameObject().AddComponent<eng::Canvas>().SetRenderMode(eng::CanvasRenderMode::ScreenSpaceOverlay);
    hud.GetGameObject().AddComponent<eng::GraphicRaycaster>();
    eng::RectTransform& stage = eng::RectTransform::Create("UI_Stage", &hud);
    stage.Stretch();
    eng::RectTransform& roll = eng::RectTransform::Create("RollDiceButton", &stage);
    roll.SetSizeDelta({300.f, 300.f});
    roll.SetAnchoredPosition({0.f, -500.f});
    roll.GetGameObject().AddComponent<eng::Image>();
    button = &roll.GetGameObject().AddComponent<eng::Button>();
    button->onClick.AddListener([this] { ++rolls; });
    // The clear must come before Configure, or it would also drop the Roll_Button step that most
    // tests rely on.
    TutorialConfig::ClearCache();
    Configure(E_TutorialStep::Roll_Button, "BaseCanvas/UI_Stage/RollDiceButton");
  }
  // Replaces the map's entry for the step with one built from these arguments. By default a step
  // shows the pointer, has no auto-hide (0) and leaves game time running, so a tap on the target
  // is what ends it.
  void Configure(E_TutorialStep step, std::string path, bool showPointer = true, float autoHide = 0.f,
                 bool pause = false) {
    TutorialStepData data;
    data.Step = step;
    data.TargetPath = std::move(path);
    data.ShowPointer = showPointer;
    data.AutoHideDuration = autoHide;
    data.Pause = pause;
    TutorialConfig::Set(step, std::move(data));
  }
  // Searches afresh on each call, so a test never holds on to a destroyed overlay. Null means that
  // none is present, which the tests use as the sign that a step has not appeared yet or has
  // cleaned up.
  TutorialHelper* Overlay() { return eng::GameObject::FindObjectOfType<TutorialHelper>(); }
  // The frame after the tap gives code that waits on it a chance to run before the caller checks
  // anything.
  void TapRoll() {
    eng::EventSystem::Get().TapObject("BaseCanvas/UI_Stage/RollDiceButton");
    Frames(1);
  }

  UserData* record = nullptr;
  eng::Button* button = nullptr;
  // Rises only when a tap gets through to the button's own onClick, which tells a blocked tap from
  // one that passed the overlay.
  int rolls = 0;
};

// Follows one step through its whole life. The overlay appears with its tap unarmed and its
// pointer hidden, arms after the fade-in, ends on a tap on the control, and then leaves neither
// hole nor overlay behind. The roll counter shows at each stage whether the control itself ran: 0
// during the fade-in, 1 after the armed tap, 2 after a plain tap once the step is over.
TEST_F(TutorialDisplayTest, ATapThroughTheHoleRunsTheControlAndCompletesTheStep) {
  eng::Task<void> shown = Tutorial::Show(E_TutorialStep::Roll_Button);
  ASSERT_TRUE(RunUntil([&] { return Overlay() != nullptr; }, 2));
  EXPECT_EQ(record->TutorialProgress.CurrentStep, E_TutorialStep::Roll_Button);
  EXPECT_NE(button->GetGameObject().GetComponent<eng::HighlightHole>(), nullptr);
  EXPECT_FALSE(Overlay()->IsTapArmed());
  EXPECT_FALSE(Overlay()->pointerObj->ActiveSelf());
  // During the fade-in the control's button takes no tap, and the step goes on.
  TapRoll();
  EXPECT_EQ(rolls, 0);
  EXPECT_FALSE(shown.IsCompleted());
  Advance(0.5);
  ASSERT_TRUE(Overlay()->IsTapArmed());
  EXPECT_TRUE(Overlay()->pointerObj->ActiveSelf());
  // Elsewhere the dim catches the tap.
  eng::EventSystem::Get().Tap({50.f, 50.f});
  Frames(1);
  EXPECT_FALSE(shown.IsCompleted());
  TapRoll();
  EXPECT_EQ(rolls, 1);
  Frames(2);
  EXPECT_TRUE(shown.IsCompletedSuccessfully());
  EXPECT_TRUE(Tutorial::IsCompleted(E_TutorialStep::Roll_Button));
  // Reads the stored copy rather than the live record, so a completion that was only noted in
  // memory would fail here.
  EXPECT_EQ(StoredRecord()["TutorialProgress"]["CompletedSteps"].size(), 1u) << "saved with the file";
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(button->GetGameObject().GetComponent<eng::HighlightHole>(), nullptr);
  EXPECT_TRUE(button->Interactable()) << "the button's own state is back";
  TapRoll();
  EXPECT_EQ(rolls, 2) << "a plain tap works again";
}

// Both steps are requested before any frame runs and share one target, so the second has to wait
// for the first. If the first tap counted for both, the second task would already be complete
// after it.
TEST_F(TutorialDisplayTest, TwoStepsOnOneControlTakeOneTapEach) {
  Configure(E_TutorialStep::Upgrade_Button, "BaseCanvas/UI_Stage/RollDiceButton");
  eng::Task<void> first = Tutorial::Show(E_TutorialStep::Roll_Button);
  eng::Task<void> second = Tutorial::Show(E_TutorialStep::Upgrade_Button);
  Advance(0.6);
  TapRoll();
  Frames(2);
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_FALSE(second.IsCompleted());
  // The second overlay has a fade-in of its own, so its tap is also sent only after 0.6 s.
  Advance(0.6);
  TapRoll();
  Frames(2);
  EXPECT_TRUE(second.IsCompletedSuccessfully());
  EXPECT_EQ(rolls, 2);
  EXPECT_TRUE(Tutorial::IsCompleted(E_TutorialStep::Upgrade_Button));
}

// The step has no pointer, hides after 2 s and pauses the game. Its timer therefore cannot run on
// game time, which stands at scale 0 for as long as the step is shown.
TEST_F(TutorialDisplayTest, AnAutoHideRunsOnRealTimeWhileGameTimeIsStopped) {
  Configure(E_TutorialStep::Shield_Container, "BaseCanvas/UI_Stage/RollDiceButton", false, 2.f, true);
  // Starting from false shows that the step gives back the state it found: code that simply
  // enabled the button at the end would fail the last check.
  button->SetInteractable(false);  // its own state, as before the step
  eng::Task<void> shown = Tutorial::Show(E_TutorialStep::Shield_Container);
  ASSERT_TRUE(RunUntil([&] { return Overlay() != nullptr; }, 2));
  const double appeared = Engine().RealtimeSinceStartup();
  EXPECT_EQ(eng::Time::TimeScale(), 0.0);
  TapRoll();  // no pointer: the tap passes, and does not end the step
  EXPECT_FALSE(shown.IsCompleted());
  ASSERT_TRUE(RunUntil([&] { return shown.IsCompleted(); }, 5));
  // Measured from the overlay's appearance to the end of the task, so it is longer than the
  // configured 2 s: the other second passes outside the auto-hide delay.
  EXPECT_NEAR(Engine().RealtimeSinceStartup() - appeared, 3.0, 0.05);
  EXPECT_EQ(eng::Time::TimeScale(), 1.0) << "back to the game speed";
  EXPECT_TRUE(Tutorial::IsCompleted(E_TutorialStep::Shield_Container));
  EXPECT_FALSE(button->Interactable());
}

// An exception from the caller's callback must not leave the player stuck. The step is still
// recorded, the overlay goes, and the task ends without a fault; the exception shows only in two
// error lines, one for the callback and one for the show as a whole.
TEST_F(TutorialDisplayTest, AFailingOnCompleteStillRecordsTheStepAndRemovesTheOverlay) {
  TutorialOptions options;
  options.OnComplete = [] { throw std::runtime_error("boom"); };
  eng::Task<void> shown = Tutorial::Show(E_TutorialStep::Roll_Button, options);
  Advance(0.6);
  TapRoll();
  Frames(2);
  EXPECT_TRUE(shown.IsCompletedSuccessfully());
  EXPECT_TRUE(Tutorial::IsCompleted(E_TutorialStep::Roll_Button));
  EXPECT_TRUE(logs.HasError("[Tutorial] Error in completion callback for Roll_Button: boom"));
  EXPECT_TRUE(logs.HasError("[Tutorial] Error showing Roll_Button: boom"));
  EXPECT_EQ(Overlay(), nullptr);
}

// Covers an overlay that vanishes from outside, without a tap or a timer. The wait must end, and
// everything the step changed must be undone: time scale, button state, current step and the
// manager's helper. The step stays uncompleted, so it can be requested again.
TEST_F(TutorialDisplayTest, AnOverlayDestroyedUnderAWaitingStepEndsTheWaitWithoutCompleting) {
  // Pausing is switched on here so that the later check for a time scale of 1 proves a restore;
  // without it the scale would never have changed.
  Configure(E_TutorialStep::Roll_Button, "BaseCanvas/UI_Stage/RollDiceButton", true, 0.f, true);
  button->SetInteractable(true);
  eng::Task<void> shown = Tutorial::Show(E_TutorialStep::Roll_Button);
  ASSERT_TRUE(RunUntil([&] { return Overlay() != nullptr; }, 2));
  eng::Destroy(Overlay()->GetGameObject());
  Frames(2);
  EXPECT_TRUE(shown.IsCompletedSuccessfully());
  EXPECT_FALSE(Tutorial::IsCompleted(E_TutorialStep::Roll_Button));
  EXPECT_EQ(record->TutorialProgress.CurrentStep, E_TutorialStep::None);
  EXPECT_EQ(eng::Time::TimeScale(), 1.0);
  EXPECT_TRUE(button->Interactable());
  EXPECT_EQ(Tutorial::Manager()->CurrentHelper(), nullptr);
  // The next request starts at once.
  eng::Task<void> again = Tutorial::Show(E_TutorialStep::Roll_Button);
  ASSERT_TRUE(RunUntil([&] { return Overlay() != nullptr; }, 2));
  EXPECT_FALSE(logs.Contains("Already in progress"));
}

// In each of these cases the task still ends successfully, so a caller awaiting a step that cannot
// be shown is not held up and gets no exception. The reason is found only in the log.
TEST_F(TutorialDisplayTest, StepsThatNeedNoOverlayOrCannotBeShownEndAtOnce) {
  // A completion step: recorded without an overlay or target.
  Configure(E_TutorialStep::Upgrade_Complete, "");
  eng::Task<void> completion = Tutorial::Show(E_TutorialStep::Upgrade_Complete);
  Frames(2);
  EXPECT_TRUE(completion.IsCompletedSuccessfully());
  EXPECT_TRUE(Tutorial::IsCompleted(E_TutorialStep::Upgrade_Complete));
  // Options that make a step without an end.
  TutorialOptions noEnd;
  // Roll_Button is configured with an auto-hide of 0, so without the pointer neither a tap nor a
  // timer could end the step, and it is refused before an overlay is made.
  noEnd.ShowPointer = false;
  eng::Task<void> refused = Tutorial::Show(E_TutorialStep::Roll_Button, noEnd);
  Frames(2);
  EXPECT_TRUE(refused.IsCompletedSuccessfully());
  EXPECT_TRUE(logs.HasError("[Tutorial] Roll_Button shows no pointer and has no auto-hide"));
  // A missing target and a missing prerequisite.
  Configure(E_TutorialStep::Avatar_Container, "BaseCanvas/Nowhere");
  eng::Task<void> missing = Tutorial::Show(E_TutorialStep::Avatar_Container);
  Frames(2);
  EXPECT_TRUE(missing.IsCompletedSuccessfully());
  EXPECT_TRUE(
      logs.HasError("[Tutorial] Error showing Avatar_Container: Target not found for tutorial step: "
                    "Avatar_Container"));
  EXPECT_EQ(record->TutorialProgress.CurrentStep, E_TutorialStep::None);
  // Built by hand because Configure has no parameter for prerequisites.
  TutorialStepData gated;
  gated.TargetPath = "BaseCanvas/UI_Stage/RollDiceButton";
  gated.Prerequisites = {E_TutorialStep::FirstAttack_Complete};
  TutorialConfig::Set(E_TutorialStep::Close_Upgrade, gated);
  eng::Task<void> early = Tutorial::Show(E_TutorialStep::Close_Upgrade);
  Frames(2);
  EXPECT_TRUE(early.IsCompletedSuccessfully());
  EXPECT_TRUE(logs.Contains("[Tutorial] Prerequisite not met: FirstAttack_Complete"));
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(rolls, 0);
}

// Runs FindTarget over one path for each way a target can be found, and over two that give null.
// The popup has to be open before the table is built, since the table stores pointers to objects
// inside it.
TEST_F(TutorialDisplayTest, TargetPathsResolveAsATable) {
  eng::Task<PopupRoot*> open = PopupManager::Instance()->Add<PopupRoot>("PopupReward", E_PopupType::Default);
  ASSERT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 3));
  eng::GameObject* hidden =
      &eng::RectTransform::Create("Hidden", &eng::GameObject::Find("BaseCanvas")->GetTransform()).GetGameObject();
  eng::GameObject& inner = eng::GameObject::Create("Leaf", &hidden->GetTransform());
  // Leaf stays active itself but is hidden by its parent, so the lookup by name must also reach
  // objects that are inactive in the hierarchy.
  hidden->SetActive(false);
  // Without this check a popup panel that could not be found would put null in the table, and a
  // failing lookup would then compare as equal.
  ASSERT_NE(eng::GameObject::Find("PopupManager/BasePoupCanvas(Clone)/PopupReward(Clone)/Panel"), nullptr);
  struct Case {
    std::string path;
    eng::GameObject* expected;
    const char* log;
  };
  // The rows go from the most exact match to the loosest. A full path comes first, then a popup's
  // name followed by the path inside it. "PopupReward/Somewhere/Panel" has a wrong middle part and
  // is matched by its last name within the popup, and "Somewhere/Leaf" by its last name in the
  // scene.
  const std::vector<Case> cases{
      {"BaseCanvas/UI_Stage/RollDiceButton", &button->GetGameObject(), ""},
      {"PopupReward/Panel", eng::GameObject::Find("PopupManager/BasePoupCanvas(Clone)/PopupReward(Clone)/Panel"),
       "[Tutorial] Target found in popup: PopupReward/Panel"},
      {"PopupReward/Somewhere/Panel",
       eng::GameObject::Find("PopupManager/BasePoupCanvas(Clone)/PopupReward(Clone)/Panel"),
       "[Tutorial] Target found in popup (recursive): PopupReward/Somewhere/Panel"},
      {"Somewhere/Leaf", &inner, "[Tutorial] Target found by name: Leaf at BaseCanvas/Hidden/Leaf"},
      {"No/Such", nullptr, "[Tutorial] Target not found at path: No/Such"},
      {"", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(TutorialManager::FindTarget(c.path), c.expected);
    // An empty text means that no message is checked for that row, not that nothing was logged.
    if (*c.log) {
      EXPECT_TRUE(logs.Contains(c.log));
    }
  }
  TutorialHelper::ActivateTargetAndParents(inner);
  EXPECT_TRUE(inner.ActiveInHierarchy());
  EXPECT_TRUE(logs.Contains("[TutorialHelper] Activated parent: Hidden"));
}

// Uses the overlay without Tutorial::Show, so no step is recorded. The tap is armed as soon as
// ShowPointerOnly returns, with no fade-in to wait for, and one tap on the target runs both the
// callback and the button's own click.
TEST_F(TutorialDisplayTest, APointerOnlyOverlayEndsOnTheFirstTapAndBlocksNothing) {
  eng::Task<eng::GameObject*> made = Engine().Service<eng::Assets>().InstantiateAsync(TutorialHelper::KEY);
  ASSERT_TRUE(RunUntil([&] { return made.IsCompleted(); }, 2));
  TutorialHelper* helper = made.Result()->GetComponent<TutorialHelper>();
  int taps = 0;
  helper->ShowPointerOnly(button->GetGameObject(), {0.f, 5.f}, [&] { ++taps; });
  EXPECT_TRUE(helper->IsTapArmed());
  EXPECT_TRUE(helper->pointerObj->ActiveSelf());
  eng::EventSystem::Get().Tap({50.f, 50.f});
  Frames(1);
  EXPECT_EQ(taps, 0);
  TapRoll();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(rolls, 1);
  Frames(1);
  EXPECT_EQ(Overlay(), nullptr);
}

// Checks two pure results of the target's look and place: the hole's shape, chosen by the image's
// sprite, and the hand's position and angle, derived from the offset. "btn_roll" is round while
// "btn_roll_mult" is not, so a match on the start of the sprite's name would be wrong.
TEST_F(TutorialDisplayTest, TheHoleTakesItsTargetsOutlineAndThePointerPointsAtIt) {
  // Round over the game's round buttons; rounded corners over anything else.
  eng::Image* image = button->GetGameObject().GetComponent<eng::Image>();
  const struct {
    const char* sprite;
    eng::HighlightHole::Shape shape;
  } shapes[] = {{"btn_roll", eng::HighlightHole::Shape::Round},
                {"popup_close", eng::HighlightHole::Shape::Round},
                {"btn_roll_mult", eng::HighlightHole::Shape::RoundedCorners},
                {"upgrade_card", eng::HighlightHole::Shape::RoundedCorners}};
  for (const auto& c : shapes) {
    image->SetSpriteKey(c.sprite);
    EXPECT_EQ(TutorialHelper::HoleShapeFor(button->GetGameObject()), c.shape) << c.sprite;
  }
  image->SetSprite(nullptr);
  EXPECT_EQ(TutorialHelper::HoleShapeFor(button->GetGameObject()), eng::HighlightHole::Shape::RoundedCorners);

  // The hand's fingertip stands at the target plus the offset and points back at the target.
  const struct {
    eng::Vector2 offset;
    // The hand points against its offset. At (0, 260) it stands above the target and points down,
    // 180 degrees; at (-80, -80) it stands to the lower left and points to the upper right, which
    // is 45 degrees clockwise and so -45.
    float angle;  // degrees, counter-clockwise from pointing up
  } pointers[] = {{{0.f, 260.f}, 180.f}, {{0.f, -150.f}, 0.f}, {{-80.f, -80.f}, -45.f}, {{120.f, 0.f}, 90.f}};
  for (const auto& c : pointers) {
    eng::Task<eng::GameObject*> made = Engine().Service<eng::Assets>().InstantiateAsync(TutorialHelper::KEY);
    ASSERT_TRUE(RunUntil([&] { return made.IsCompleted(); }, 2));
    TutorialHelper* helper = made.Result()->GetComponent<TutorialHelper>();
    helper->ShowPointerOnly(button->GetGameObject(), c.offset, [] {});
    eng::Transform& pointer = helper->pointerObj->GetTransform();
    const eng::Vector2 at(pointer.LocalPosition().x, pointer.LocalPosition().y);
    EXPECT_NEAR(glm::distance(at, helper->GetCanvasPosition(button->GetGameObject()) + c.offset), 0.f, 0.5f);
    // Turning the up vector counter-clockwise by an angle a gives (-sin a, cos a). For the offset
    // (120, 0) the angle is 90 and the result (-1, 0), a hand to the right of the target pointing
    // left.
    const eng::Vector3 up = pointer.Rotation() * eng::Vector3(0.f, 1.f, 0.f);
    const float radians = glm::radians(c.angle);
    EXPECT_NEAR(up.x, -std::sin(radians), 1e-3f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(up.y, std::cos(radians), 1e-3f) << c.offset.x << "," << c.offset.y;
    // Each round removes its overlay and runs a frame, so the next one starts without the previous
    // hand.
    eng::Destroy(made.Result());
    Frames(1);
  }
}

// A 3D object's own tap handler, as a ground block or a floor of a raid has one.
class TapCounter : public eng::Component, public eng::IPointerClickHandler {
 public:
  // Counts clicks delivered to the object itself, separately from the overlay's callback.
  int taps = 0;
  void OnPointerClick(eng::PointerEventData&) override { ++taps; }
};

// The target here is no UI control, so the tap reaches it through the camera's PhysicsRaycaster
// and the block's collider. The camera is moved back to z = -10 so that the block at the origin
// lies in front of it. Both counters must reach 1: the overlay notices the tap without taking it
// from the object.
TEST_F(TutorialDisplayTest, APointerOnlyStepOnA3DObjectEndsOnThatObjectsOwnTap) {
  eng::GameObject* camera = eng::GameObject::Find("Main Camera");
  camera->AddComponent<eng::PhysicsRaycaster>();
  camera->GetTransform().SetPosition({0.f, 0.f, -10.f});
  eng::GameObject& block = eng::GameObject::Create("GroundBlock");
  block.AddComponent<eng::BoxCollider>();
  auto& own = block.AddComponent<TapCounter>();
  eng::Task<eng::GameObject*> made = Engine().Service<eng::Assets>().InstantiateAsync(TutorialHelper::KEY);
  ASSERT_TRUE(RunUntil([&] { return made.IsCompleted(); }, 2));
  int taps = 0;
  made.Result()->GetComponent<TutorialHelper>()->ShowPointerOnly(block, {0.f, 2.f}, [&] { ++taps; });
  Frames(1);
  eng::EventSystem::Get().TapObject("GroundBlock");
  Frames(1);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(own.taps, 1);
  Frames(1);
  EXPECT_EQ(Overlay(), nullptr);
}

// The onboarding highlights a control of a popup that another popup is still handing over to
// (the upgrade window opening the star track): once that popup is in front.
TEST_F(TutorialDisplayTest, AnOnboardingHighlightInAPopupWaitsForThatPopupToComeToTheFront) {
  eng::Assets& assets = Engine().Service<eng::Assets>();
  for (const char* key : {"PopupHandingOver", "PopupNext"})
    assets.RegisterPrefab(key, [key](eng::Transform* parent) -> eng::GameObject& {
      eng::GameObject& root = PopupPrefabs::PopupRootObject(key, parent);
      PopupPrefabs::AddCloseButton(PopupPrefabs::AddPanel(root, {600.f, 600.f}));
      root.AddComponent<PopupRoot>();
      return root;
    });
  Configure(E_TutorialStep::Close_Upgrade, "PopupNext/Panel/CloseButton");
  PopupManager::Instance()->Add("PopupHandingOver", E_PopupType::Default).Forget();
  ASSERT_TRUE(RunUntil([] { return PopupManager::Instance()->GetPopup("PopupHandingOver") != nullptr; }, 2));
  OnboardingAction show;
  show.actionType = E_OnboardingActionType::ShowTutorial;
  show.tutorialStep = E_TutorialStep::Close_Upgrade;
  // The task is dropped, so the test follows the action through the log, the overlay and the
  // completed step instead of awaiting it.
  OnboardingActions::Execute(show).Forget();
  Advance(1.0);
  EXPECT_EQ(Overlay(), nullptr) << "not on the popup being handed over";
  EXPECT_TRUE(logs.Contains("[Onboarding] Waiting for PopupNext to come to the front..."));

  PopupManager::Instance()->Add("PopupNext", E_PopupType::Default).Forget();
  ASSERT_TRUE(RunUntil([&] { return Overlay() != nullptr; }, 3));
  eng::GameObject* next = PopupManager::Instance()->GetPopup("PopupNext");
  ASSERT_NE(next, nullptr);
  // Looked up under the live popup, because the configured path starts at the popup's name while a
  // tap needs the object's full path in the scene.
  eng::Transform* close = next->GetTransform().Find("Panel/CloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_NE(close->GetGameObject().GetComponent<eng::HighlightHole>(), nullptr);
  // Gives the fade-in time to finish, since a tap sent before the overlay is armed would not
  // complete the step.
  Advance(0.5);
  eng::EventSystem::Get().TapObject(close->GetGameObject().Path());
  ASSERT_TRUE(RunUntil([] { return Tutorial::IsCompleted(E_TutorialStep::Close_Upgrade); }, 2));
}

}  // namespace
