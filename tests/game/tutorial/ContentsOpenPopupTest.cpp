/*
 * Opens the popup through the real PopupManager over a small HUD and checks what becomes of the
 * object named as its move target. The fixture builds the camera, prefabs, manager and HUD button,
 * and OpenFor opens the popup and then hands it the name. The move tests then step time until the
 * popup reference turns false, which is how they see it close, and read the target's active flag
 * and scale and the captured logs.
 */
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/AutoRollGuidePopup.h"
#include "game/tutorial/ContentsOpenPopup.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace {

class ContentsOpenPopupTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    UseRecord();
    eng::GameObject& camera = eng::GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<eng::Camera>();
    eng::Assets& assets = Engine().Service<eng::Assets>();
    PopupPrefabs::RegisterAll(assets);
    assets.RegisterPrefab(ContentsOpenPopup::KEY, &ContentsOpenPopup::Build);
    eng::Task<void> init = PopupManager::Instance()->Init();
    // A fatal failure here leaves SetUp with target still null; GoogleTest then skips the test
    // body, so nothing dereferences it.
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 5));
    eng::RectTransform& hud = eng::RectTransform::Create("BaseCanvas");
    hud.GetGameObject().AddComponent<eng::Canvas>();
    target = &eng::RectTransform::Create("UpgradeButton", &hud);
    target->SetSizeDelta({100.f, 100.f});
    target->SetAnchoredPosition({-200.f, -500.f});
  }
  // Opens the popup for the move target name, as the star reward track does.
  eng::Ref<ContentsOpenPopup> OpenFor(const std::string& name) {
    // The popup's wait uses EXPECT because GoogleTest's ASSERT macros need a function that returns
    // void.
    eng::Task<ContentsOpenPopup*> open =
        PopupManager::Instance()->Add<ContentsOpenPopup>(ContentsOpenPopup::KEY, E_PopupType::DoNotClose);
    EXPECT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 3));
    ContentsOpenPopup* popup = open.Result();
    popup->SetMoveTargetName(name);
    // A Ref can be tested after the popup is gone, which a raw pointer can't; the tests rely on
    // !popup turning true at the close.
    return eng::Ref<ContentsOpenPopup>(popup);
  }

  eng::RectTransform* target = nullptr;
};

TEST_F(ContentsOpenPopupTest, MoveTargetNamesSplitAtOneHash) {
  // Exactly one '#' splits the text, even with nothing before it. With no '#', or with two, the
  // whole text becomes the name and the action falls back to "Move"; empty text gives two empty
  // strings instead of that default.
  const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> cases = {
      {"Btn_Spin#Move", {"Btn_Spin", "Move"}},
      {"UpgradeButton#MoveAndShow", {"UpgradeButton", "MoveAndShow"}},
      {"#Move", {"", "Move"}},
      {"UpgradeButton", {"UpgradeButton", "Move"}},
      {"A#B#C", {"A#B#C", "Move"}},
      {"", {"", ""}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ContentsOpenPopup::ParseMoveTargetName(text), expected) << text;
  EXPECT_TRUE(
      logs.Contains("[ContentsOpenPopup] Invalid moveTargetName format: A#B#C. Expected format: "
                    "TargetName#Move or TargetName#MoveAndShow"));
}

TEST_F(ContentsOpenPopupTest, MoveAndShowHidesTheTargetAndPopsItInWhenTheIconArrives) {
  eng::Ref<ContentsOpenPopup> popup = OpenFor("UpgradeButton#MoveAndShow");
  Frames(2);
  EXPECT_FALSE(target->GetGameObject().ActiveSelf());
  float smallest = 1.f;
  // The predicate also samples the scale each time RunUntil evaluates it. Hidden moments are
  // skipped, so smallest records only what a player could see; had the target reappeared at full
  // size, it would stay 1 and miss the 0.25 check.
  ASSERT_TRUE(RunUntil(
      [&] {
        if (target->GetGameObject().ActiveSelf()) smallest = std::min(smallest, target->LocalScale().x);
        return !popup;
      },
      6));
  EXPECT_TRUE(target->GetGameObject().ActiveSelf());
  EXPECT_NEAR(smallest, 0.25f, 0.05f);
  EXPECT_EQ(target->LocalScale(), eng::Vector3(1.f));
}

TEST_F(ContentsOpenPopupTest, MoveLeavesTheTargetShownAndPunchesIt) {
  eng::Ref<ContentsOpenPopup> popup = OpenFor("UpgradeButton#Move");
  Frames(2);
  EXPECT_TRUE(target->GetGameObject().ActiveSelf());
  float largest = 1.f;
  ASSERT_TRUE(RunUntil(
      [&] {
        largest = std::max(largest, target->LocalScale().x);
        return !popup;
      },
      6));
  // The punch must visibly exceed the resting size and then settle back to 1; without the peak
  // check, a target that never moved would pass.
  EXPECT_GT(largest, 1.05f);
  EXPECT_NEAR(target->LocalScale().x, 1.f, 1e-4f);
  EXPECT_TRUE(logs.Contains("[ContentsOpenPopup] Move ended: UpgradeButton#Move"));
}

TEST_F(ContentsOpenPopupTest, ATargetInsideThePopupCanvasWinsAndAMissingOneStillClosesThePopup) {
  eng::Ref<ContentsOpenPopup> popup = OpenFor("Nowhere#MoveAndShow");
  Frames(2);
  EXPECT_TRUE(logs.Contains("[ContentsOpenPopup] Target not found: Nowhere"));
  // This object shares its name with the HUD button, so only comparing addresses shows which of
  // the two the lookup returned.
  eng::GameObject& inPopup = eng::GameObject::Create("UpgradeButton", &popup.TryGet()->GetTransform());
  EXPECT_EQ(popup.TryGet()->FindTargetByName("UpgradeButton"), &inPopup);
  ASSERT_TRUE(RunUntil([&] { return !popup; }, 6));
}

TEST_F(ContentsOpenPopupTest, AFailedFlightShowsTheHiddenTargetAgain) {
  // A resting scale other than 1 proves that the failure path restores the target's own scale
  // instead of resetting it to 1.
  target->SetLocalScale(eng::Vector3(0.8f));
  eng::Ref<ContentsOpenPopup> popup = OpenFor("UpgradeButton#MoveAndShow");
  Frames(2);
  // The target must be hidden first, or finding it active at the end would prove nothing about the
  // recovery.
  ASSERT_FALSE(target->GetGameObject().ActiveSelf());
  popup.TryGet()->contentsObj.Reset();  // the flight fails at its first check
  ASSERT_TRUE(RunUntil([&] { return !popup; }, 6));
  EXPECT_TRUE(target->GetGameObject().ActiveSelf());
  EXPECT_EQ(target->LocalScale(), eng::Vector3(0.8f));
}

TEST_F(ContentsOpenPopupTest, ABtnSpinTargetBringsTheAutoRollGuideWhichStaysForTwoSeconds) {
  Engine().Service<eng::Assets>().RegisterPrefab(AutoRollGuidePopup::KEY, &AutoRollGuidePopup::Build);
  eng::RectTransform& spin = eng::RectTransform::Create("Btn_Spin", target->ParentRectTransform());
  spin.SetSizeDelta({100.f, 100.f});
  eng::Ref<ContentsOpenPopup> popup = OpenFor("Btn_Spin#Move");
  AutoRollGuidePopup* guide = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        eng::GameObject* front = PopupManager::Instance()->GetFrontPopup();
        // Another popup may be in front while polling; it lacks this component, so guide stays
        // null and the wait goes on.
        guide = front ? front->GetComponent<AutoRollGuidePopup>() : nullptr;
        return guide != nullptr;
      },
      8));
  EXPECT_FALSE(guide->closeBtn->GetGameObject().ActiveSelf());
  EXPECT_FALSE(guide->dimmedBtn->Interactable());
  // This press falls inside the two-second hold and must leave the guide open; the same press
  // after Advance(2.1) must close it.
  guide->dimmedBtn->Press();
  Frames(1);
  EXPECT_FALSE(guide->IsClosing()) << "the backdrop takes no click in the first 2 s";
  Advance(2.1);
  EXPECT_TRUE(guide->closeBtn->GetGameObject().ActiveSelf());
  guide->dimmedBtn->Press();
  Frames(1);
  EXPECT_TRUE(guide->IsClosing());
  EXPECT_EQ(logs.Count("[ContentsOpenPopup] Move ended: Btn_Spin#Move"), 1);
}

}  // namespace
