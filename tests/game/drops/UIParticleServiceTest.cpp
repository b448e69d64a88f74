// The flying-icon service itself: its one set-up, the pools and the conversions.
#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Layers.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "tests/game/drops/DropsTestSupport.h"

#include <cmath>

namespace drops_test {
namespace {

class UIParticleServiceTest : public DropsTest {};

TEST_F(UIParticleServiceTest, CallersInTheSetUpFrameShareOneSetUpAndALaterCallBuildsNothing) {
  eng::Task<void> first = Service().EnsureInitializedAsync();
  eng::Task<void> second = Service().EnsureInitializedAsync();
  EXPECT_FALSE(first.IsCompleted());
  // The second caller must not see the set-up as done merely because it has begun: the canvas and
  // containers may not be ready yet. It also must not start another one, which the counts of root
  // objects below would show as 2.
  EXPECT_FALSE(second.IsCompleted()) << "a caller in the set-up's frame waits for it";
  Frames(2);
  ASSERT_TRUE(first.IsCompletedSuccessfully());
  ASSERT_TRUE(second.IsCompletedSuccessfully());
  EXPECT_TRUE(Service().IsInitialized());
  EXPECT_EQ(RootsNamed(UIParticleManager::CANVAS_NAME), 1);
  EXPECT_EQ(RootsNamed(UIParticleManager::PARTICLE_3D_CONTAINER_NAME), 1);
  EXPECT_EQ(RootsNamed(UIParticleManager::EFFECT_3D_CONTAINER_NAME), 1);

  eng::Task<void> later = Service().EnsureInitializedAsync();
  EXPECT_TRUE(later.IsCompletedSuccessfully()) << "completes at once once set up";
  EXPECT_EQ(RootsNamed(UIParticleManager::CANVAS_NAME), 1);

  // What the set-up built.
  eng::Canvas* canvas = Service().SystemCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->RenderMode(), eng::CanvasRenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(canvas->SortingOrder(), 32767);
  auto* scaler = canvas->GetGameObject().GetComponent<eng::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->UiScaleMode(), eng::CanvasScaleMode::ScaleWithScreenSize);
  // The reference size equals the test screen of 750 x 1334, so at that resolution one canvas unit
  // is one pixel, which the position checks of other tests build on.
  EXPECT_EQ(scaler->ReferenceResolution(), eng::Vector2(750.f, 1334.f));
  EXPECT_EQ(scaler->GetScreenMatchMode(), eng::ScreenMatchMode::Expand);
  const auto& children = canvas->GetGameObject().Children();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0]->Name(), "ParticleContainer");
  EXPECT_EQ(children[1]->Name(), "EffectContainer") << "effects draw above the icons";

  eng::Camera* camera = Service().SystemCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->GetGameObject().Name(), "UIParticle3D_Camera");
  // The camera lives beside the 3D icons, so code that walks this container has to leave it out.
  EXPECT_EQ(camera->GetGameObject().Parent(), Service().Particle3DContainer());
  EXPECT_EQ(camera->RenderType(), eng::CameraRenderType::Overlay);
  // The mask has the single bit of this layer, so the camera sees nothing else. Icons and effects
  // have to be moved to the layer to be drawn by it.
  EXPECT_EQ(camera->CullingMask(), 1 << eng::Layers::NameToLayer("CurrencyParticle"));
  EXPECT_TRUE(camera->Orthographic());
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 10.f);
  EXPECT_FLOAT_EQ(camera->Depth(), 200.f);
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.3f);
  EXPECT_FLOAT_EQ(camera->FarClipPlane(), 1000.f);
  // It stays off until a flight takes the first reference.
  EXPECT_FALSE(camera->Enabled());
  EXPECT_EQ(camera->GetTransform().Position(), mainCamera->GetTransform().Position());
}

TEST_F(UIParticleServiceTest, SpriteIconsFitOneHundredUnitsAndPoolsGrowOnlyByWhatTheyLack) {
  SetUpService();
  LogCapture log;
  const eng::SpritePtr wide = eng::Sprite::Make("item_Wide", {200.f, 50.f});
  eng::Task<void> load = Service().LoadIconsFromSpriteAsync(wide, 3);
  EXPECT_FALSE(load.IsCompleted()) << "new icons are followed by a one-frame pause";
  Await(load);
  ASSERT_EQ(Service().IdleSpriteIconCount(wide), 3);
  // The longer side is scaled to 100: 100 / max(200, 50) = 0.5, so the icon shows as 100 x 25 and
  // keeps its proportions. The rectangle itself keeps the sprite's size, and the scale alone does
  // the fitting.
  EXPECT_EQ(Service().SpriteSize(wide), eng::Vector3(0.5f));
  eng::GameObject* icon = Service().ParticleContainer()->Children().front().get();
  EXPECT_EQ(icon->Name(), "SpriteIcon_item_Wide");
  EXPECT_FALSE(icon->ActiveSelf());
  auto& rect = static_cast<eng::RectTransform&>(icon->GetTransform());
  EXPECT_EQ(rect.SizeDelta(), eng::Vector2(200.f, 50.f));
  EXPECT_EQ(rect.LocalScale(), eng::Vector3(0.5f));
  EXPECT_EQ(icon->GetComponent<eng::CanvasGroup>()->Alpha(), 0.f);
  EXPECT_FALSE(icon->GetComponent<eng::Image>()->RaycastTarget());

  // Enough idle icons: nothing is made and no frame is waited.
  EXPECT_TRUE(Service().LoadIconsFromSpriteAsync(wide, 2).IsCompleted());
  // Two idle icons are waited for first, so the identical request on the next line has nothing to
  // make and completes without a frame.
  Await(Service().LoadIconsAsync("StarIcon", 2));
  EXPECT_TRUE(Service().LoadIconsAsync("StarIcon", 2).IsCompleted());
  EXPECT_EQ(Service().IdleIconCount("StarIcon"), 2);
  // Five wanted and two idle: three are made. The number is the idle total to reach, not an amount
  // to add.
  Await(Service().LoadIconsAsync("StarIcon", 5));
  EXPECT_EQ(Service().IdleIconCount("StarIcon"), 5) << "the pool grows by the shortfall only";
  EXPECT_EQ(Assets().LoadsStarted("StarIcon"), 1) << "a template is loaded once";

  // A null sprite is reported in the log and does not throw, so the calls can be made without a
  // guard.
  Service().LoadIconsFromSpriteAsync(nullptr, 2);
  Service().CreateIconInstanceFromSprite(nullptr);
  EXPECT_TRUE(log.HasError("UIParticleManager: Cannot load icons from null sprite!"));
  EXPECT_TRUE(log.HasError("UIParticleManager: Cannot create icon instance from null sprite!"));
}

// One prefab serves as effect and as icon here. The order of the two loads matters: the effect
// load stores the template first, so the icon load finds it ready and never records its scale.
TEST_F(UIParticleServiceTest, ATemplateFirstLoadedAsAnEffectRecordsNoScaleForItsIcons) {
  Assets().RegisterPrefab("BigFx", [](eng::Transform* parent) -> eng::GameObject& {
    eng::RectTransform& rect = eng::RectTransform::Create("BigFx", parent);
    rect.SetLocalScale(eng::Vector3(2.f));
    eng::RectTransform& child = eng::RectTransform::Create("Sparks", &rect);
    child.GetGameObject().AddComponent<eng::ParticleSystem>();
    // The particle system is inactive to show that the sorting order is set on hidden ones too; a
    // search over active objects alone would miss it.
    child.GetGameObject().SetActive(false);
    return rect.GetGameObject();
  });
  SetUpService();
  Await(Service().LoadEffectsAsync("BigFx", 1));
  eng::GameObject* effect = Service().EffectContainer()->Children().front().get();
  EXPECT_EQ(effect->GetComponentInChildren<eng::ParticleSystem>(true)->RendererSortingOrder(), -1)
      << "inactive particle systems included";

  Await(Service().LoadIconsAsync("BigFx", 1));
  EXPECT_FALSE(Service().OriginalScale("BigFx").has_value());
  eng::GameObject* icon = Service().ParticleContainer()->Children().front().get();
  auto& rect = static_cast<eng::RectTransform&>(icon->GetTransform());
  EXPECT_EQ(rect.LocalScale(), eng::Vector3(2.f)) << "created with the template's own scale";
  Service().ReturnToPool(*icon, rect, "BigFx");
  // With no recorded scale the return falls back to 1, so the same icon is twice as large on its
  // first use as on later ones.
  EXPECT_EQ(rect.LocalScale(), eng::Vector3(1.f)) << "returned to (1, 1, 1)";
  // Effects and icons share one template per key, so the second use needs no new load.
  EXPECT_EQ(Assets().LoadsStarted("BigFx"), 1);

  // An empty or missing key loads no effect.
  EXPECT_TRUE(Service().LoadEffectsAsync("", 3).IsCompletedSuccessfully());
}

TEST_F(UIParticleServiceTest, MainCameraFollowsSceneLoadsAndConversionsFallBackWithoutOne) {
  SetUpService();
  EXPECT_EQ(Service().MainCamera(), mainCamera);
  eng::Camera* next = nullptr;
  Engine().RegisterScene("Next", [&](eng::Scene&) { next = &MakeMainCamera("Next Camera"); });
  Engine().LoadScene("Next");
  Frames(2);
  ASSERT_NE(next, nullptr);
  // The service must look the camera up again after a load, since the reference it held belongs to
  // an object destroyed with the old scene.
  EXPECT_EQ(Service().MainCamera(), next) << "not the destroyed camera of the last scene";

  // The screen centre is the canvas pivot on any screen; the world point behind a screen point
  // converts back to that point.
  for (auto [w, h] : {std::pair{750, 1334}, std::pair{1080, 1920}, std::pair{1920, 1080}}) {
    // Narrow and wide screens give different canvas scales, yet the centre has to stay at (0, 0)
    // on each.
    eng::Screen::SetResolution(w, h);
    const eng::Vector2 centre = Service().GetCanvasCenterPosition();
    EXPECT_NEAR(centre.x, 0.f, 1e-3f) << w << "x" << h;
    EXPECT_NEAR(centre.y, 0.f, 1e-3f) << w << "x" << h;
  }
  eng::Screen::SetResolution(750, 1334);
  const eng::Vector3 bottom = Service().GetCanvasCenterBottomWorldPosition();
  // The dot product with the camera's forward direction is the depth of the point, so it lies 10
  // units in front of the camera, wherever that camera stands.
  EXPECT_NEAR(glm::dot(bottom - next->GetTransform().Position(), next->GetTransform().Forward()), 10.f, 1e-3f);
  const eng::Vector2 bottomOnCanvas = Service().WorldToCanvasPosition(bottom);
  EXPECT_NEAR(bottomOnCanvas.x, 0.f, 1e-2f);
  // The point is a tenth of the screen height above the lower edge: 133.4 pixels up, less the half
  // height of 667, gives -533.6 from the canvas centre.
  EXPECT_NEAR(bottomOnCanvas.y, 0.1f * 1334.f - 667.f, 1e-2f);
  eng::RectTransform& element = MakeElement("Target", {100.f, -200.f});
  const eng::Vector2 onCanvas = Service().RectTransformToCanvasPosition(element);
  EXPECT_NEAR(onCanvas.x, 100.f, 1e-2f);
  EXPECT_NEAR(onCanvas.y, -200.f, 1e-2f);

  LogCapture log;
  eng::Destroy(next->GetGameObject());
  // The destruction takes effect with the frame; the checks after it need the camera to be gone.
  Frames(1);
  EXPECT_EQ(Service().MainCamera(), nullptr);
  EXPECT_EQ(Service().GetCanvasCenterWorldPosition(), eng::Vector3(0.f));
  EXPECT_EQ(Service().GetCanvasCenterBottomWorldPosition(), eng::Vector3(0.f));
  // Each of the two conversions above warns once and returns the origin instead of failing.
  EXPECT_EQ(log.Count("Main Camera not found! Using Vector3.zero as fallback.", eng::LogLevel::Warning), 2);
  EXPECT_EQ(Service().RectTransformToWorldPosition(element), element.Position());
  EXPECT_TRUE(log.HasWarning("Main Camera not found! Using RectTransform position as fallback."));
  // The point (385, 687) is taken as pixels, and subtracting half of the 750 x 1334 screen, (375,
  // 667), leaves (10, 20) on the canvas.
  const eng::Vector2 silent = Service().WorldToCanvasPosition({375.f + 10.f, 667.f + 20.f, 0.f});
  EXPECT_NEAR(silent.x, 10.f, 1e-3f) << "without a camera the world x and y are the screen point";
  EXPECT_NEAR(silent.y, 20.f, 1e-3f);
}

}  // namespace
}  // namespace drops_test
