/*
 * Presses a sprite button in the world and a UI button and checks which sprite each shows after a
 * press, a latch and a release. The world button is reached by injected pointer input through a
 * camera and a collider, so a frame has to run between an input and the look at its result. The UI
 * button is changed by direct calls to static helpers, which keep its first look in a component on
 * the same object and take it from there on release.
 */
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/kestrom/ButtonExtensions.h"
#include "game/slot/kestrom/SceneButton.h"
#include "game/slot/kestrom/SourceButtonImages.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kestrom::SceneButton;

// Taps here have to fall on the camera's view axis, where the button stands. That holds for a
// screen of 1080 by 1920, whose half is 540 by 960.
const eng::Vector2 kCentre{540.f, 960.f};

class SlotButtonsTest : public testing_support::EngineTest {
 protected:
  eng::SpritePtr normal = eng::Sprite::Make("btn_normal", {100, 100});
  eng::SpritePtr pressed = eng::Sprite::Make("btn_pressed", {100, 100});

  // A camera 10 units in front of a sprite button at the origin, looking at it.
  SceneButton& MakeSceneButton() {
    eng::GameObject& cam = eng::GameObject::Create("Main Camera");
    cam.AddComponent<eng::Camera>();
    cam.AddComponent<eng::PhysicsRaycaster>();
    cam.GetTransform().SetPosition({0, 0, -10});
    eng::GameObject& go = eng::GameObject::Create("HoldButton");
    go.AddComponent<eng::SpriteRenderer>().SetSprite(normal);
    auto& button = go.AddComponent<SceneButton>();
    button.normalSprite = normal;
    button.pressedSprite = pressed;
    // Both sprites are set before this frame, so they are in place when the button starts.
    Frames(1);
    return button;
  }
  const eng::SpritePtr& Shown(const SceneButton& b) { return b.spriteRenderer->GetSprite(); }
};

TEST_F(SlotButtonsTest, ASceneButtonIsTappedThroughItsColliderAndShowsItsState) {
  SceneButton& button = MakeSceneButton();
  std::vector<bool> seen;
  int clicks = 0;
  button.clickEvent.Add([&] { ++clicks; });
  // Reads the state at the moment of the callback, so the list shows whether a toggle comes before
  // or after the click is reported.
  button.clickEventAction = [&](SceneButton& b) { seen.push_back(b.Pressed); };

  eng::EventSystem::Get().InjectPointerDown(kCentre);
  Frames(1);
  EXPECT_TRUE(button.pDown);
  EXPECT_EQ(Shown(button), pressed);
  eng::EventSystem::Get().InjectPointerUp(kCentre);
  Frames(1);
  EXPECT_EQ(Shown(button), normal);
  // Without the latch the button is already released when the click is reported, hence false.
  EXPECT_EQ(seen, std::vector<bool>{false});
  EXPECT_EQ(clicks, 1);

  // Latched: each press toggles, and the click callbacks see the new state.
  button.canFixed = true;
  eng::EventSystem::Get().Tap(kCentre);
  Frames(1);
  EXPECT_EQ(Shown(button), pressed);
  eng::EventSystem::Get().Tap(kCentre);
  Frames(1);
  EXPECT_EQ(Shown(button), normal);
  // The first entry is the unlatched click; the two latched taps add true, then false.
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));

  button.interactable = false;
  eng::EventSystem::Get().Tap(kCentre);
  Frames(1);
  EXPECT_EQ(clicks, 3);
  eng::EventSystem::Get().Tap({20, 20});  // beside the sprite
  Frames(1);
  EXPECT_EQ(clicks, 3);

  button.SetPressed();
  EXPECT_TRUE(button.Pressed);
  EXPECT_EQ(Shown(button), pressed);
  button.Release();
  EXPECT_FALSE(button.Pressed);
  EXPECT_EQ(Shown(button), normal);
  button.pressedSprite = nullptr;  // sprites change only when both exist
  button.SetPressed();
  EXPECT_EQ(Shown(button), normal);
}

TEST_F(SlotButtonsTest, TheColliderCoversTheSpriteFromItsPivotUnlessOneIsThere) {
  eng::GameObject& go = eng::GameObject::Create("Wide");
  go.AddComponent<eng::SpriteRenderer>().SetSprite(eng::Sprite::Make("wide", {200, 100}, {0, 0}));
  go.AddComponent<SceneButton>();
  eng::GameObject& own = eng::GameObject::Create("OwnCollider");
  own.AddComponent<eng::BoxCollider>().SetSize({3, 3, 3});
  own.AddComponent<SceneButton>();
  Frames(1);
  const auto* box = go.GetComponent<eng::BoxCollider>();
  ASSERT_NE(box, nullptr);
  // 200 by 100 pixels give 2 by 1 units, so 100 pixels make a unit. With the pivot in the corner
  // the sprite reaches from 0 to 2 and from 0 to 1, which puts the box centre at (1, 0.5).
  EXPECT_EQ(box->Size(), eng::Vector3(2, 1, SceneButton::COLLIDER_DEPTH));
  EXPECT_EQ(box->Center(), eng::Vector3(1, 0.5f, 0));
  EXPECT_EQ(own.GetComponents<eng::BoxCollider>().size(), 1u);
  EXPECT_EQ(own.GetComponent<eng::BoxCollider>()->Size(), eng::Vector3(3, 3, 3));
}

TEST_F(SlotButtonsTest, ALatchedUiButtonSwapsItsSpritesAndReleaseRestoresThem) {
  eng::RectTransform& rt = eng::RectTransform::Create("AutoButton");
  auto& image = rt.GetGameObject().AddComponent<eng::Image>();
  image.SetSprite(normal);
  auto& button = rt.GetGameObject().AddComponent<eng::Button>();
  eng::SpriteState state;
  state.pressedSprite = pressed;
  button.SetSpriteState(state);

  Kestrom::ButtonExtensions::SetPressed(&button);
  Kestrom::ButtonExtensions::SetPressed(&button);  // the first look is kept once
  EXPECT_EQ(image.GetSprite(), pressed);
  // Latching exchanges the two sprites, so a press on the latched button shows the normal one. A
  // second exchange would undo the first.
  EXPECT_EQ(button.GetSpriteState().pressedSprite, normal);
  ASSERT_NE(button.GetComponent<Kestrom::SourceButtonImages>(), nullptr);
  EXPECT_EQ(rt.GetGameObject().GetComponents<Kestrom::SourceButtonImages>().size(), 1u);
  Kestrom::ButtonExtensions::Release(&button);
  EXPECT_EQ(image.GetSprite(), normal);
  EXPECT_EQ(button.GetSpriteState().pressedSprite, pressed);

  testing_support::LogCapture log;
  // This button has no image to swap: the error names its object, and no stored look is left
  // behind.
  auto& bare = eng::RectTransform::Create("Bare").GetGameObject().AddComponent<eng::Button>();
  Kestrom::ButtonExtensions::SetPressed(&bare);
  Kestrom::ButtonExtensions::Release(nullptr);
  EXPECT_TRUE(log.HasError("Bare"));
  EXPECT_EQ(bare.GetComponent<Kestrom::SourceButtonImages>(), nullptr);
}

}  // namespace
