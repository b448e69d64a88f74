#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SortingLayer.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using eng::Vector2;

class EventRoutingTest : public testing_support::EngineTest {
 protected:
  std::shared_ptr<std::vector<std::string>> clicks = std::make_shared<std::vector<std::string>>();

  // What received the click of a tap at `point` ("" for nothing).
  std::string TapAt(Vector2 point) {
    clicks->clear();
    eng::EventSystem::Get().Tap(point);
    Frames(1);
    std::string out;
    for (const auto& c : *clicks) out += (out.empty() ? "" : ",") + c;
    return out;
  }
};

// Two overlay canvases: "Back" (order 0) with a full-screen panel and a 200 x 200 button at the
// centre, and "Front" (order 5) with a 200 x 200 button 100 px right of the centre, inside a
// group object. The buttons overlap between x = 540 and 640.
struct Scene {
  eng::Canvas* back;
  eng::Canvas* front;
  eng::Button* backPanel;
  eng::Button* backButton;
  eng::Button* frontButton;
  eng::CanvasGroup* frontGroup;
};

TEST_F(EventRoutingTest, TapsGoToTheTopmostEligibleElement) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> setup;
    Vector2 tap;
    const char* expected;
  };
  const Vector2 overlap{590, 960}, backOnly{490, 960}, frontOnly{690, 960}, corner{50, 50};
  const Case cases[] = {
      {"only the back button", [](Scene&) {}, backOnly, "BackButton"},
      {"overlap: higher canvas order wins", [](Scene&) {}, overlap, "FrontButton"},
      {"front button alone", [](Scene&) {}, frontOnly, "FrontButton"},
      {"outside both buttons: the panel", [](Scene&) {}, corner, "BackPanel"},
      {"front canvas ordered below", [](Scene& s) { s.front->SetSortingOrder(-1); }, overlap, "BackButton"},
      {"raycast target off lets the tap through",
       [](Scene& s) { s.frontButton->GetComponent<eng::Image>()->SetRaycastTarget(false); }, overlap, "BackButton"},
      {"canvas group not blocking lets it through", [](Scene& s) { s.frontGroup->SetBlocksRaycasts(false); }, overlap,
       "BackButton"},
      {"non-interactable group still catches the tap", [](Scene& s) { s.frontGroup->SetInteractable(false); }, overlap,
       ""},
      {"disabled raycaster makes the canvas deaf",
       [](Scene& s) { s.front->GetComponent<eng::GraphicRaycaster>()->SetEnabled(false); }, overlap, "BackButton"},
      {"disabled raycaster on the back canvas",
       [](Scene& s) { s.back->GetComponent<eng::GraphicRaycaster>()->SetEnabled(false); }, backOnly, ""},
      {"equal orders: later root wins", [](Scene& s) { s.front->SetSortingOrder(0); }, overlap, "FrontButton"},
      {"equal orders, back moved last",
       [](Scene& s) {
         s.front->SetSortingOrder(0);
         s.back->GetTransform().SetAsLastSibling();
       },
       overlap, "BackButton"},
      {"inactive button: the panel behind", [](Scene& s) { s.backButton->GetGameObject().SetActive(false); }, backOnly,
       "BackPanel"},
      {"non-interactable button swallows the tap", [](Scene& s) { s.backButton->SetInteractable(false); }, backOnly,
       ""},
  };
  eng::EventSystem::Get();
  for (const Case& c : cases) {
    Scene s{};
    s.back = &uitest::MakeCanvas("Back", 0);
    s.backPanel = &uitest::MakeButton(s.back->GetRectTransform(), "BackPanel", {0, 0}, {0, 0}, clicks);
    s.backPanel->GetRectTransform().Stretch();
    s.backButton = &uitest::MakeButton(s.back->GetRectTransform(), "BackButton", {0, 0}, {200, 200}, clicks);
    s.front = &uitest::MakeCanvas("Front", 5);
    eng::RectTransform& group = eng::RectTransform::Create("Group", &s.front->GetRectTransform());
    group.Stretch();
    s.frontGroup = &group.GetGameObject().AddComponent<eng::CanvasGroup>();
    s.frontButton = &uitest::MakeButton(group, "FrontButton", {150, 0}, {200, 200}, clicks);
    c.setup(s);
    EXPECT_EQ(TapAt(c.tap), c.expected) << c.name;
    eng::DestroyImmediate(s.back->GetGameObject());
    eng::DestroyImmediate(s.front->GetGameObject());
  }
}

TEST_F(EventRoutingTest, SortingRanksCanvasesAcrossRenderModes) {
  eng::EventSystem::Get();
  eng::SortingLayer::Define("UI");
  eng::GameObject& camObject = eng::GameObject::Create("Camera");
  camObject.GetTransform().SetPosition({0, 0, -10});
  auto& camera = camObject.AddComponent<eng::Camera>();
  // The HUD on a camera canvas, a transparent full-screen blocker on an overlay (order 999) and a
  // popup on a camera canvas of the "UI" layer (order 1002), as the popup layer sets them up.
  eng::Canvas& hud = uitest::MakeCanvas("Hud", 0, eng::CanvasRenderMode::ScreenSpaceCamera);
  hud.SetWorldCamera(&camera);
  uitest::MakeButton(hud.GetRectTransform(), "HudButton", {0, 0}, {400, 400}, clicks);
  eng::Canvas& blocker = uitest::MakeCanvas("Blocker", 999);
  eng::Image& panel = uitest::MakeImage(blocker.GetRectTransform(), "BlockingPanel", {0, 0}, {0, 0});
  panel.GetRectTransform().Stretch();
  panel.SetColor(eng::Color::Clear());
  eng::Canvas& popup = uitest::MakeCanvas("Popup", 1002, eng::CanvasRenderMode::ScreenSpaceCamera);
  popup.SetWorldCamera(&camera);
  popup.SetSortingLayerName("UI");
  uitest::MakeButton(popup.GetRectTransform(), "PopupButton", {0, 0}, {200, 200}, clicks);

  EXPECT_EQ(TapAt(uitest::Centre()), "PopupButton");
  EXPECT_EQ(TapAt({540 + 150, 960}), "");  // the blocker takes it
  blocker.GetGameObject().SetActive(false);
  EXPECT_EQ(TapAt({540 + 150, 960}), "HudButton");

  // The camera no longer draws the canvas's layer: its elements cannot be hit.
  camera.SetCullingMask(0);
  EXPECT_EQ(TapAt({540 + 150, 960}), "");
  camera.SetCullingMask(-1);

  // Same sorting: an overlay canvas is above a camera canvas.
  eng::Canvas& overlay = uitest::MakeCanvas("Overlay", 0);
  eng::Button& overlayButton =
      uitest::MakeButton(overlay.GetRectTransform(), "OverlayButton", {150, 0}, {100, 100}, clicks);
  EXPECT_EQ(TapAt({540 + 150, 960}), "OverlayButton");

  // A nested canvas overriding sorting ranks on its own: above the popup, then below the HUD.
  auto& nested = overlayButton.GetGameObject().AddComponent<eng::Canvas>();
  nested.SetOverrideSorting(true);
  nested.SetSortingLayerName("UI");
  nested.SetSortingOrder(2000);
  overlayButton.GetRectTransform().SetAnchoredPosition({0, 0});
  EXPECT_EQ(TapAt(uitest::Centre()), "OverlayButton");
  nested.SetSortingLayerName("Default");
  nested.SetSortingOrder(-1);
  EXPECT_EQ(TapAt(uitest::Centre()), "PopupButton");
  popup.GetGameObject().SetActive(false);
  EXPECT_EQ(TapAt(uitest::Centre()), "HudButton");
}

TEST_F(EventRoutingTest, MasksClipHitsToTheirRectangle) {
  eng::EventSystem::Get();
  eng::Canvas& canvas = uitest::MakeCanvas("Canvas");
  eng::Image& viewport = uitest::MakeImage(canvas.GetRectTransform(), "Viewport", {0, 0}, {200, 200});
  viewport.GetGameObject().AddComponent<eng::Mask>();
  viewport.SetRaycastTarget(false);
  uitest::MakeButton(viewport.GetRectTransform(), "Item", {0, 150}, {200, 200}, clicks);  // half outside
  EXPECT_EQ(TapAt({540, 960 + 80}), "Item");
  EXPECT_EQ(TapAt({540, 960 + 180}), "");
}

TEST_F(EventRoutingTest, TouchBlockDropsTapsAndCancelsPressesInProgress) {
  auto& es = eng::EventSystem::Get();
  eng::Canvas& canvas = uitest::MakeCanvas("Canvas");
  eng::Button& button = uitest::MakeButton(canvas.GetRectTransform(), "Button", {0, 0}, {200, 200}, clicks);

  es.InjectPointerDown(uitest::Centre());
  Frames(1);
  EXPECT_TRUE(button.IsPressed());
  const int block = es.AddTouchBlock();
  Frames(1);
  EXPECT_FALSE(button.IsPressed());  // cancelled without a click
  es.InjectPointerUp(uitest::Centre());
  Frames(1);
  EXPECT_TRUE(clicks->empty());

  es.Tap(uitest::Centre());
  Frames(1);
  EXPECT_TRUE(clicks->empty());
  EXPECT_FALSE(eng::Input::PrimaryTouchPressedThisFrame());  // hidden from polling too

  es.InjectBackKey();  // keys pass
  Frames(1);
  EXPECT_TRUE(eng::Input::GetKeyDown(eng::KeyCode::Escape));
  Frames(1);
  EXPECT_FALSE(eng::Input::GetKeyDown(eng::KeyCode::Escape));

  es.RemoveTouchBlock(block);
  EXPECT_EQ(TapAt(uitest::Centre()), "Button");
}

// Answers with a fixed object for points in its half of the screen.
class HalfScreenPicker : public eng::IWorldPicker {
 public:
  explicit HalfScreenPicker(eng::GameObject& target) : target_(&target) {}
  std::optional<eng::WorldPickHit> Pick(const Vector2& p) override {
    if (p.x < 540) return std::nullopt;
    eng::WorldPickHit hit;
    hit.gameObject = target_;
    hit.camera = camera;
    hit.distance = 5;
    return hit;
  }
  eng::Ref<eng::Camera> camera;

 private:
  eng::Ref<eng::GameObject> target_;
};

// Records clicks on a 3D object.
class ClickCounter : public eng::Component, public eng::IPointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick(eng::PointerEventData&) override { ++clicks; }
};

TEST_F(EventRoutingTest, TapsMissingTheUiReachWorldObjectsThroughPickers) {
  auto& es = eng::EventSystem::Get();
  eng::GameObject& cube = eng::GameObject::Create("Cube");
  auto& counter = cube.AddComponent<ClickCounter>();
  const int picker = es.AddWorldPicker(std::make_shared<HalfScreenPicker>(cube));
  eng::Canvas& canvas = uitest::MakeCanvas("Canvas");
  uitest::MakeButton(canvas.GetRectTransform(), "Button", {300, 0}, {100, 100}, clicks);

  EXPECT_EQ(TapAt({900, 500}), "");
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(TapAt({840, 960}), "Button");  // the UI over the object takes it
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(TapAt({100, 500}), "");  // nothing there
  EXPECT_EQ(counter.clicks, 1);
  es.RemoveWorldPicker(picker);
  EXPECT_EQ(TapAt({900, 500}), "");
  EXPECT_EQ(counter.clicks, 1);

  // On a camera canvas whose raycaster blocks with 3D objects, a nearer object takes the tap.
  eng::GameObject& camObject = eng::GameObject::Create("Camera");
  auto& camera = camObject.AddComponent<eng::Camera>();
  eng::Canvas& near = uitest::MakeCanvas("CameraCanvas", 0, eng::CanvasRenderMode::ScreenSpaceCamera);
  near.SetWorldCamera(&camera);
  near.SetPlaneDistance(10);
  uitest::MakeButton(near.GetRectTransform(), "FarButton", {300, -500}, {100, 100}, clicks);
  auto half = std::make_shared<HalfScreenPicker>(cube);
  es.AddWorldPicker(half);
  half->camera = &camera;  // hits at distance 5, in front of the canvas at 10
  EXPECT_EQ(TapAt({840, 460}), "FarButton");
  near.GetComponent<eng::GraphicRaycaster>()->SetBlockingObjects(eng::GraphicRaycaster::BlockingObjects::All);
  EXPECT_EQ(TapAt({840, 460}), "");
  EXPECT_EQ(counter.clicks, 2);
}

TEST_F(EventRoutingTest, TapObjectTapsTheCentreOfANamedElement) {
  auto& es = eng::EventSystem::Get();
  eng::Canvas& canvas = uitest::MakeCanvas("HUD");
  eng::RectTransform& bar = eng::RectTransform::Create("Bar", &canvas.GetRectTransform());
  bar.SetAnchors({0, 1}, {1, 1});
  bar.SetPivot({0.5f, 1});
  bar.SetSizeDelta({0, 150});
  uitest::MakeButton(bar, "Btn_Spin", {400, -75}, {120, 120}, clicks);
  es.TapObject("HUD/Bar/Btn_Spin");
  Frames(1);
  ASSERT_EQ(clicks->size(), 1u);
  EXPECT_THROW(es.TapObject("HUD/Bar/Missing"), std::invalid_argument);
  eng::GameObject::Create("Rock");
  EXPECT_THROW(es.TapObject("Rock"), std::invalid_argument);  // a 3D object, but no main camera
}

}  // namespace

// With no picker added by hand: a physics raycaster on the camera finds the box under the tap.
TEST_F(EventRoutingTest, ATapReachesAColliderThroughTheCamerasPhysicsRaycaster) {
  eng::GameObject& camObject = eng::GameObject::Create("Main Camera");
  auto& camera = camObject.AddComponent<eng::Camera>();
  camObject.AddComponent<eng::PhysicsRaycaster>();
  camObject.GetTransform().SetPosition({0, 0, -10});  // looking along +Z at the origin
  (void)camera;
  eng::GameObject& box = eng::GameObject::Create("Box");
  box.AddComponent<eng::BoxCollider>();
  auto& counter = box.AddComponent<ClickCounter>();
  Frames(1);

  EXPECT_EQ(TapAt({540, 960}), "");
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(TapAt({20, 20}), "");  // beside the box
  EXPECT_EQ(counter.clicks, 1);
}
