/*
 * Checks how canvases turn layout units into screen pixels and back: scaling for different
 * screens, resolution and safe-area changes, a canvas placed in front of a camera, and nested
 * canvases. The tests build small layouts, change the screen or the camera and compare the
 * resulting rectangles and points. Screen points have their origin at the bottom left with y
 * upwards, while local points are measured from the centre of these boxes. The screen is shared
 * state, so a test's changes to it reach every canvas that exists at that time.
 */
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/SortingLayer.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {
using eng::RectTransform;
using eng::RectTransformUtility;
using eng::Vector2;

class CanvasTest : public testing_support::EngineTest {};

TEST_F(CanvasTest, ScalerMapsReferenceLayoutsOntoScreens) {
  struct Case {
    const char* name;
    Vector2 reference;
    eng::ScreenMatchMode mode;
    float match;
    int width, height;
    float scale;
  };
  // Each scale comes from the width ratio and the height ratio of screen to reference. The log
  // blend of 2 and 1 at one half is the square root of 2, where a plain average would give 1.5.
  // For 1440 x 1920 the ratios are 1.333 and 1: Expand takes the smaller, Shrink the larger.
  const Case cases[] = {
      {"reference screen", {1080, 1920}, eng::ScreenMatchMode::MatchWidthOrHeight, 0, 1080, 1920, 1.f},
      {"small phone, width", {1080, 1920}, eng::ScreenMatchMode::MatchWidthOrHeight, 0, 750, 1334, 750.f / 1080},
      {"tall phone, width", {1080, 1920}, eng::ScreenMatchMode::MatchWidthOrHeight, 0, 1080, 2340, 1.f},
      {"750 layout, height", {750, 1334}, eng::ScreenMatchMode::MatchWidthOrHeight, 1, 1080, 1920, 1920.f / 1334},
      {"half way (log blend)", {1080, 1920}, eng::ScreenMatchMode::MatchWidthOrHeight, .5f, 2160, 1920, std::sqrt(2.f)},
      {"expand", {1080, 1920}, eng::ScreenMatchMode::Expand, 0, 1440, 1920, 1.f},
      {"shrink", {1080, 1920}, eng::ScreenMatchMode::Shrink, 0, 1440, 1920, 1440.f / 1080},
  };
  for (const Case& c : cases) {
    eng::Canvas& canvas = uitest::MakeCanvas(std::string("Canvas ") + c.name);
    auto& scaler = canvas.GetGameObject().AddComponent<eng::CanvasScaler>();
    scaler.SetUiScaleMode(eng::CanvasScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(c.reference);
    scaler.SetScreenMatchMode(c.mode);
    scaler.SetMatchWidthOrHeight(c.match);
    eng::Screen::SetResolution(c.width, c.height);  // the canvas follows at once

    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f) << c.name;
    // The canvas measures itself in layout units, so its size times the scale gives the screen
    // size back.
    EXPECT_NEAR(canvas.GetRectTransform().Size().x, w / c.scale, 1e-2f) << c.name;
    EXPECT_NEAR(canvas.GetRectTransform().Size().y, h / c.scale, 1e-2f) << c.name;

    // A 100 x 100 box, 50 units in from the top-right corner, lands in screen pixels scaled.
    RectTransform& box = RectTransform::Create("Box", &canvas.GetRectTransform());
    box.SetAnchors({1, 1}, {1, 1});
    box.SetSizeDelta({100, 100});
    box.SetAnchoredPosition({-50, -50});
    const eng::Rect screen = box.ScreenRect();
    // The box is placed by its centre, 50 units from both edges, and is 100 wide, so it touches
    // the corner and its near side is 100 scaled units away.
    EXPECT_NEAR(screen.x, w - 100 * c.scale, 1e-2f) << c.name;
    EXPECT_NEAR(screen.y, h - 100 * c.scale, 1e-2f) << c.name;
    EXPECT_NEAR(screen.width, 100 * c.scale, 1e-2f) << c.name;

    // Screen point -> local point -> screen point.
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {w - 75 * c.scale, h - 25 * c.scale},
                                                                         nullptr, local));
    // The point is 75 units left of the corner and 25 below it. The centre of the box is 50 from
    // both edges, which leaves -25 and +25.
    EXPECT_NEAR(local.x, -25, 1e-2f) << c.name;
    EXPECT_NEAR(local.y, 25, 1e-2f) << c.name;
    const Vector2 back = RectTransformUtility::LocalPointToScreenPoint(box, local, nullptr);
    EXPECT_NEAR(back.x, w - 75 * c.scale, 1e-2f) << c.name;

    // Removed at once, so that the resolution set by the next case does not lay this canvas out
    // again.
    eng::DestroyImmediate(canvas.GetGameObject());
  }
}

TEST_F(CanvasTest, ResolutionChangesReachListenersAndTheSafeAreaKeepsItsInsets) {
  int calls = 0, lastWidth = 0;
  eng::Screen::Get().AddResolutionChanged([&](int w, int) {
    ++calls;
    lastWidth = w;
  });
  eng::Screen::SetSafeArea({0, 100, 1080, 1720});  // 100 px at the bottom and the top
  Engine().SetResolution(1080, 2340);              // a change made directly is seen by the next frame
  Frames(1);
  // Setting the safe area does not notify the listener, and the new size is reported once, when
  // the frame notices it.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lastWidth, 1080);
  const eng::Rect safe = eng::Screen::SafeArea();
  EXPECT_EQ(safe.y, 100);
  // The insets of 100 at each end are kept, not the height: 2340 - 100 - 100 = 2140.
  EXPECT_EQ(safe.height, 2140);
  // A safe area must fit the screen, and 2000 is wider than the current 1080.
  EXPECT_THROW(eng::Screen::SetSafeArea({0, 0, 2000, 100}), std::invalid_argument);
  EXPECT_THROW(eng::Screen::SetResolution(0, 100), std::invalid_argument);
}

TEST_F(CanvasTest, ScreenSpaceCameraCanvasFillsTheCameraViewAndConvertsPoints) {
  eng::GameObject& camObject = eng::GameObject::Create("Camera");
  camObject.GetTransform().SetPosition({0, 0, -10});
  auto& camera = camObject.AddComponent<eng::Camera>();
  eng::Canvas& canvas = uitest::MakeCanvas("CameraCanvas", 0, eng::CanvasRenderMode::ScreenSpaceCamera);
  canvas.SetWorldCamera(&camera);
  canvas.SetPlaneDistance(50);

  RectTransform& full = RectTransform::Create("Full", &canvas.GetRectTransform());
  full.Stretch();
  const eng::Rect screen = full.ScreenRect();
  EXPECT_NEAR(screen.x, 0, 0.05f);
  EXPECT_NEAR(screen.y, 0, 0.05f);
  EXPECT_NEAR(screen.width, 1080, 0.05f);
  EXPECT_NEAR(screen.height, 1920, 0.05f);
  // The camera stands at z = -10 and the plane is 50 in front of it, so at 40.
  EXPECT_NEAR(canvas.GetRectTransform().Position().z, 40, 1e-3f);

  RectTransform& box = uitest::MakeBox(canvas.GetRectTransform(), "Box", {200, -300}, {100, 100});
  Vector2 local;
  // The box centre shows at (540 + 200, 960 - 300), as this canvas has one unit per pixel. The
  // point is 10 further right and 10 higher, hence local (10, 10).
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {540 + 210, 960 - 290}, &camera, local));
  EXPECT_NEAR(local.x, 10, 0.05f);
  EXPECT_NEAR(local.y, 10, 0.05f);

  // A world point in front of the camera maps to the canvas point it shows at.
  Vector2 onCanvas;
  // The point lies on the camera's axis, so it shows at the centre of the canvas although its
  // depth is 5 and the plane is at 40.
  ASSERT_TRUE(RectTransformUtility::WorldToLocalPointInRectangle(canvas.GetRectTransform(), &camera, {0, 0, 5}, &camera,
                                                                 onCanvas));
  EXPECT_NEAR(onCanvas.x, 0, 0.05f);
  EXPECT_NEAR(onCanvas.y, 0, 0.05f);

  // The canvas follows its camera.
  camObject.GetTransform().SetPosition({3, 0, -10});
  Frames(1);
  EXPECT_NEAR(canvas.GetRectTransform().Position().x, 3, 1e-3f);
}

TEST_F(CanvasTest, NestedCanvasesTakeTheirRootsModeScaleAndSorting) {
  eng::SortingLayer::Define("UI");
  eng::Canvas& root = uitest::MakeCanvas("Root", 7);
  root.SetScaleFactor(2);
  RectTransform& childRt = RectTransform::Create("Child", &root.GetRectTransform());
  auto& child = childRt.GetGameObject().AddComponent<eng::Canvas>();
  // The request has no effect while the canvas is nested: its effective mode and its scale are
  // those of the root.
  child.SetRenderMode(eng::CanvasRenderMode::WorldSpace);
  EXPECT_FALSE(child.IsRootCanvas());
  EXPECT_EQ(&child.RootCanvas(), &root);
  EXPECT_EQ(child.EffectiveRenderMode(), eng::CanvasRenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(child.ScaleFactor(), 2);
  EXPECT_EQ(&child.SortingCanvas(), &root);
  // Until this is set, the child sorts with the root; from here on it is its own sorting canvas
  // and its layer counts.
  child.SetOverrideSorting(true);
  child.SetSortingLayerName("UI");
  EXPECT_EQ(&child.SortingCanvas(), &child);
  EXPECT_EQ(eng::SortingLayer::GetLayerValueFromID(child.SortingLayerID()), 1);
  child.SetSortingLayerName("NoSuchLayer");  // logged; falls back to Default
  EXPECT_EQ(child.SortingLayerName(), "Default");
}

}  // namespace
