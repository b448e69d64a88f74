/*
 * Tests widgets that depend on screen geometry and touch: a panel that fits its height to its
 * width, a canvas that looks for its sorting layer, an area that makes room for a banner, an image
 * that shows a 3D scene and a drag that turns an object. The tests build small canvases, run
 * frames and read back rectangles, layers or rotations. Taps go through the shared EventSystem in
 * screen pixels; physics queries need a transform sync after objects are placed.
 */
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/SortingLayer.h"
#include "game/ui/BannerAdsArea.h"
#include "game/ui/FitWidthKeepAspect.h"
#include "game/ui/ParticleCanvasSetter.h"
#include "game/ui/Touch3DObjectRotation.h"
#include "game/ui/WorldImage.h"
#include "game/ui/WorldImageClickDetector.h"
#include "tests/game/ui/WidgetTestSupport.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using eng::Vector2;
using eng::Vector3;

class ScreenFitTest : public testing_support::EngineTest {
 protected:
  widget_test::LogCapture log;
};

TEST_F(ScreenFitTest, HeightKeepsTheReferenceAspectForTheParentsWidth) {
  eng::Canvas& canvas = widget_test::MakeCanvas("Canvas");
  eng::RectTransform& parent = widget_test::MakeBox(canvas.GetRectTransform(), "Parent", {0, 0}, {1080, 500});
  eng::RectTransform& panel = widget_test::MakeBox(parent, "Panel", {0, 0}, {100, 100});
  // With a zero width in the size delta, the panel is exactly as wide as its parent: 1080 here and
  // 750 after the resize.
  panel.SetAnchors({0, 0.5f}, {1, 0.5f});  // stretched across the parent
  panel.SetSizeDelta({0, 100});
  panel.GetGameObject().AddComponent<FitWidthKeepAspect>();
  // The ratio is 1334 / 750, so a width of 1080 gives 1080 * 1334 / 750 = 1920.96, and the width
  // of 750 below gives 1334 exactly.
  EXPECT_NEAR(panel.GetRect().height, 1920.96f, 0.005f);
  parent.SetSizeDelta({750, 500});
  Frames(1);
  EXPECT_NEAR(panel.GetRect().height, 1334.f, 0.005f);
  // Without a parent rectangle nothing happens.
  eng::RectTransform& lone = eng::RectTransform::Create("Lone");
  lone.GetGameObject().AddComponent<FitWidthKeepAspect>();
  EXPECT_EQ(lone.GetRect().height, 100.f);
}

TEST_F(ScreenFitTest, ParticleCanvasGoesOnItsLayerAndKeepsTryingAnUnknownOne) {
  eng::SortingLayer::Define("Particles");
  eng::Canvas& good = widget_test::MakeCanvas("Fx");
  auto& setter = good.GetGameObject().AddComponent<ParticleCanvasSetter>();
  setter.particleCanvas = &good;
  setter.layerName = "Particles";
  eng::Canvas& bad = widget_test::MakeCanvas("FxBad");
  auto& retry = bad.GetGameObject().AddComponent<ParticleCanvasSetter>();
  retry.particleCanvas = &bad;
  retry.layerName = "NoSuchLayer";
  Frames(1);  // Start
  // The layer is not applied in the frame of Start but in the one after it.
  EXPECT_EQ(good.SortingLayerName(), "Default");
  Frames(1);
  EXPECT_EQ(good.SortingLayerName(), "Particles");
  EXPECT_TRUE(good.VertexColorAlwaysGammaSpace());
  log.lines.clear();
  Frames(10);
  // The unknown layer is asked for again every second frame (each time the canvas warns).
  EXPECT_EQ(log.Texts(eng::LogLevel::Warning).size(), 5u);
  eng::DestroyImmediate(bad.GetGameObject().GetComponent<eng::Canvas>());
  Frames(3);
  // Losing the canvas is reported once over three frames and ends the retries, so the four frames
  // that follow must be silent.
  EXPECT_EQ(log.Texts(eng::LogLevel::Error).size(), 1u);
  log.lines.clear();
  Frames(4);
  EXPECT_TRUE(log.lines.empty());
}

class BannerTest : public testing_support::EngineTest {
 protected:
  // The offsets of 20 and -10 are deliberately not zero, so the tests can tell whether padding is
  // added to the built layout or replaces it.
  void SetUp() override {
    eng::Canvas& main = widget_test::MakeCanvas("MainCanvas");
    main.SetScaleFactor(2);
    area = &widget_test::MakeBox(main.GetRectTransform(), "BottomArea", {0, 0}, {0, 0});
    area->SetAnchors({0, 0}, {1, 1});
    area->SetOffsetMin({0, 20});
    area->SetOffsetMax({0, -10});
    eng::Screen::SetDpi(320);                            // density 2
    eng::Screen::SetSafeArea({0, 60, 1080, 1920 - 60});  // 60 px at the bottom
  }
  // Kept apart from SetUp so that a test can set the banner functions first; the component makes
  // its first check when it starts.
  BannerAdsArea& AddArea() { return area->GetGameObject().AddComponent<BannerAdsArea>(); }

  eng::RectTransform* area = nullptr;
};

TEST_F(BannerTest, NotInitialisedBannersLeaveTheAreaAsBuilt) {
  AddArea();
  Advance(25);
  EXPECT_EQ(area->OffsetMin(), Vector2(0, 20));
  EXPECT_EQ(area->OffsetMax(), Vector2(0, -10));
}

TEST_F(BannerTest, PaddingIsBannerAndSafeAreaInCanvasUnitsAndNeverAccumulates) {
  BannerAdsArea::Ads().isBannerAdsInit = [] { return true; };
  AddArea();
  Frames(1);  // the check at start: (50 dp x 2 + 60 px) / 2 = 80
  // The padding of 80 goes on top of the built offset: 20 + 80 = 100. The upper edge keeps its
  // -10.
  EXPECT_FLOAT_EQ(area->OffsetMin().y, 100.f);
  EXPECT_EQ(area->OffsetMax(), Vector2(0, -10));
  BannerAdsArea::Ads().adaptiveBannerHeightDp = [] { return 90.f; };
  Engine().SetTimeScale(0);  // no recomputation while the game is paused
  // More than one 10 s interval passes, but in scaled time none of it does, so the new banner
  // height is not picked up yet.
  Advance(10.5);
  EXPECT_FLOAT_EQ(area->OffsetMin().y, 100.f);
  Engine().SetTimeScale(1);
  Advance(10);
  // The sum starts again from the built 20 and not from the current 100: 20 + (180 + 60) / 2 =
  // 140.
  EXPECT_FLOAT_EQ(area->OffsetMin().y, 20.f + (90.f * 2 + 60) / 2);
  Advance(10);
  // Another interval with the same height changes nothing; adding to the current offset would have
  // given 260.
  EXPECT_FLOAT_EQ(area->OffsetMin().y, 140.f);
}

// ---- World image clicks -------------------------------------------------------------

class RecordingDetector : public WorldImageClickDetector {
 public:
  std::vector<std::string> log;

 protected:
  void OnWorldObjectClicked(eng::GameObject& o, const eng::RaycastHit&, eng::PointerEventData&) override {
    log.push_back("click:" + o.Name());
  }
  void OnWorldObjectPointerDown(eng::GameObject& o, const eng::RaycastHit&, eng::PointerEventData&) override {
    log.push_back("down:" + o.Name());
  }
  void OnWorldObjectPointerUp(eng::GameObject& o, const eng::RaycastHit&, eng::PointerEventData&) override {
    log.push_back("up:" + o.Name());
  }
  void OnEmptySpaceClicked(const Vector2& p, eng::PointerEventData&) override {
    // Positions are cut to whole pixels, which keeps the expected text exact.
    log.push_back("empty@" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
  }
};

class WorldImageTest : public testing_support::EngineTest {
 protected:
  static constexpr int kShownLayer = 8, kHiddenLayer = 9;

  void SetUp() override {
    eng::GameObject& camGo = eng::GameObject::Create("ObjectCamera");
    camGo.GetTransform().SetPosition({0, 0, -10});
    camera = &camGo.AddComponent<eng::Camera>();
    // The mask has a single bit set, for layer 8, so objects on layer 9 are not shown by this
    // camera.
    camera->SetCullingMask(1 << kShownLayer);
    eng::Canvas& canvas = widget_test::MakeCanvas("Canvas");
    eng::Image& image = widget_test::MakeImage(canvas.GetRectTransform(), "View", {0, 0}, {400, 400});
    // The image stays inactive until objectCamera is assigned, so that the components do not start
    // up without it.
    image.GetGameObject().SetActive(false);
    auto& world = image.GetGameObject().AddComponent<WorldImage>();
    world.objectCamera = camera;
    detector = &image.GetGameObject().AddComponent<RecordingDetector>();
    image.GetGameObject().SetActive(true);
  }

  eng::GameObject& Box(const std::string& name, const Vector3& at, int layer, float size = 1) {
    eng::GameObject& go = eng::GameObject::Create(name);
    go.GetTransform().SetPosition(at);
    go.SetLayer(layer);
    go.AddComponent<eng::BoxCollider>().SetSize({size, size, size});
    return go;
  }

  eng::Camera* camera = nullptr;
  RecordingDetector* detector = nullptr;
};

TEST_F(WorldImageTest, TapsMapToTheObjectUnderTheFinger) {
  Box("Chicken", {0, 0, 0}, kShownLayer);
  Box("Hidden", {0, 0, -5}, kHiddenLayer);  // in front, but on a layer the camera does not show
  eng::Physics::SyncTransforms();
  // The image is 400 x 400 around (540, 960), so this tap is at its centre and looks straight
  // along the camera's axis to the origin.
  eng::EventSystem::Get().Tap({540, 960});
  Frames(1);
  EXPECT_EQ(detector->log, (std::vector<std::string>{"down:Chicken", "up:Chicken", "click:Chicken"}));
}

TEST_F(WorldImageTest, EmptySpaceReportsOnlyTheClickAndTheBorderStillMaps) {
  eng::EventSystem::Get().Tap({340, 760});  // the image's lower-left corner: u = v = 0
  Frames(1);
  // The press and the release over empty space leave no entries; just the completed click is
  // passed on.
  EXPECT_EQ(detector->log, std::vector<std::string>{"empty@340,760"});
  eng::GameObject* hit = nullptr;
  eng::RaycastHit info;
  // The box sits where the ray through the lower-left corner of the view meets depth 10. It is
  // small, so that only a tap mapped right at that corner finds it.
  Box("Corner", camera->ViewportToWorldPoint({0, 0, 10}), kShownLayer, 0.2f);
  eng::Physics::SyncTransforms();
  EXPECT_TRUE(detector->TryGetClickedWorldObject({340, 760}, hit, info));
  EXPECT_FALSE(detector->TryGetClickedWorldObject({339, 760}, hit, info));  // outside the image
  // A failed query also clears the object that the successful one before it had stored.
  EXPECT_EQ(hit, nullptr);
}

TEST_F(WorldImageTest, MultiHitQueriesReportAtMost32NearestFirst) {
  // Forty boxes stand in a row along the camera's axis. At size 1 and 2 apart they do not overlap,
  // so each is a hit of its own and the limit of 32 is really reached.
  for (int i = 0; i < 40; ++i) Box("B" + std::to_string(i), {0, 0, static_cast<float>(i) * 2}, kShownLayer);
  eng::Physics::SyncTransforms();
  EXPECT_EQ(detector->GetClickedWorldObjectCount({540, 960}), 32);
  const auto hits = detector->GetAllClickedWorldObjects({540, 960});
  ASSERT_EQ(hits.size(), 32u);
  EXPECT_EQ(hits.front().GetGameObject()->Name(), "B0");
  // Checks the order over the whole list, since physics queries for several hits commonly return
  // them in no particular order.
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
  EXPECT_TRUE(detector->GetAllClickedWorldObjects({10, 10}).empty());
}

TEST_F(WorldImageTest, WorldPositionsMapBackIntoTheImage) {
  // Starts with values that are not zero, so that a result which was never written would show.
  Vector2 local{5, 5};
  EXPECT_TRUE(detector->WorldPositionToLocalPoint({0, 0, 0}, local));
  EXPECT_NEAR(local.x, 0.f, 1e-3f);
  EXPECT_NEAR(local.y, 0.f, 1e-3f);
  EXPECT_TRUE(detector->WorldPositionToLocalPoint(camera->ViewportToWorldPoint({1, 1, 10}), local));
  // Local points count from the middle of the image, so the upper-right corner of the view is half
  // of 400 in both directions.
  EXPECT_NEAR(local.x, 200.f, 1e-2f);
  EXPECT_NEAR(local.y, 200.f, 1e-2f);
  EXPECT_FALSE(detector->WorldPositionToLocalPoint({0, 0, -20}, local));  // behind the camera
  // On failure the output is set to zero; it held (200, 200) from the call before.
  EXPECT_EQ(local, Vector2(0, 0));
  EXPECT_FALSE(detector->WorldPositionToLocalPoint({100, 0, 0}, local));  // outside its view
  EXPECT_EQ(local, Vector2(0, 0));
}

TEST_F(WorldImageTest, LayersAreSetOnEveryShownObject) {
  eng::GameObject& rootObject = eng::GameObject::Create("Drill");
  eng::GameObject& part = eng::GameObject::Create("Part", &rootObject.GetTransform());
  detector->GetComponent<WorldImage>()->worldObjects.emplace_back(&rootObject);
  detector->SetWorldObjectsLayer(kShownLayer);
  EXPECT_EQ(rootObject.Layer(), kShownLayer);
  // Setting the layer reaches the children as well; the camera's mask would otherwise leave out
  // parts of a shown object.
  EXPECT_EQ(part.Layer(), kShownLayer);
}

// ---- Drag rotation ------------------------------------------------------------------

TEST(DragRotationTest, DraggingTurnsTheTargetAndHoldsItsIdleTween) {
  testing_support::EngineHarness h;
  eng::GameObject& drill = eng::GameObject::Create("Drill");
  auto& idle = drill.AddComponent<eng::TweenAnimation>(
      [](eng::GameObject& go) { return eng::Tweens::LocalMoveY(go.GetTransform(), 1.f, 1.f).SetLoops(-1); });
  eng::Canvas& canvas = widget_test::MakeCanvas("Canvas");
  eng::Image& pad = widget_test::MakeImage(canvas.GetRectTransform(), "Pad", {0, 0}, {600, 600});
  pad.GetGameObject().SetActive(false);
  auto& rotation = pad.GetGameObject().AddComponent<Touch3DObjectRotation>();
  rotation.target3DObj = &drill;
  pad.GetGameObject().SetActive(true);
  h.Frames(2);
  ASSERT_TRUE(idle.IsPlaying());

  auto& es = eng::EventSystem::Get();
  es.InjectPointerDown({540, 960});
  h.Frames(1);
  EXPECT_FALSE(idle.IsPlaying());
  EXPECT_TRUE(rotation.isDragging);
  es.InjectPointerMove({640, 960});  // 100 px to the right
  h.Frames(1);
  // Half a degree per pixel: 100 px to the right turn by -50, which reads as 360 - 50 = 310 as an
  // Euler angle.
  EXPECT_NEAR(drill.GetTransform().EulerAngles().y, 310.f, 1e-3f);  // -50 degrees about the up axis
  EXPECT_NEAR(drill.GetTransform().EulerAngles().x, 0.f, 1e-3f);
  es.InjectPointerMove({640, 980});  // 20 px up: 10 degrees about the world's right axis
  h.Frames(1);
  // The new turn is multiplied from the left, which applies it about the world's axis and not
  // about the axis of the already turned object. Only the 20 px of this move count, 20 * 0.5 = 10
  // degrees.
  const Vector3 expected = eng::math::EulerAngles(eng::math::Euler(10, 0, 0) * eng::math::Euler(0, -50, 0));
  const Vector3 actual = drill.GetTransform().EulerAngles();
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  es.InjectPointerUp({640, 980});
  h.Frames(1);
  EXPECT_FALSE(rotation.isDragging);
  // The press stopped the idle tween, and the release has to start it again, or the object would
  // stand still after its first drag.
  EXPECT_TRUE(idle.IsPlaying());
}

}  // namespace
