// A camera with a target texture draws into it, and a raw image shows that texture in its
// rectangle; the screen's cameras never draw what only the target's camera sees. A texture keeps
// the picture last drawn into it, also by a one-off drawing of a camera.
#include "engine/render/CameraCapture.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/render/WindowTestSupport.h"

#include <optional>

namespace {
using eng::Color;
using windowtest::Rgb;

class WindowRenderTextureTest : public windowtest::WindowTest {};

const Rgb kBlue{0, 0, 255}, kRed{255, 0, 0};

// The screen is 270 x 480; the image is 120 x 120 at its centre (x 75..195, y 180..300).
TEST_F(WindowRenderTextureTest, ATargetCameraShowsInItsImageOnly) {
  const int layer = 9;
  auto& main = MakeCamera(Color::Blue());
  main.SetCullingMask(~(1 << layer));
  eng::RenderSettings::Get().SetAmbientLight(Color::White());

  // The small world: a green box in front of a camera that clears to red, far from the main one.
  eng::GameObject& box = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Box");
  box.SetLayer(layer);
  box.GetTransform().SetPosition({0, -1000, 0});
  box.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(Color::Green());
  auto& cam = eng::GameObject::Create("TargetCamera").AddComponent<eng::Camera>();
  cam.GetTransform().SetPosition({0, -1000, -3});
  cam.SetCullingMask(1 << layer);
  cam.SetClearFlags(eng::CameraClearFlags::SolidColor);
  cam.SetBackgroundColor(Color::Red());
  eng::RenderTexture target(120, 120);
  cam.SetTargetTexture(&target);

  auto& canvas = MakeCanvas("Canvas", 0);
  eng::RectTransform& rt = eng::RectTransform::Create("Farm", &canvas.GetTransform());
  rt.SetSizeDelta({120, 120});
  auto& image = rt.GetGameObject().AddComponent<eng::RawImage>();
  image.SetTexture(&target);
  Show(2);
  const Rgb centre = At(135, 240);
  EXPECT_GT(centre.g, 150) << centre;  // the box, lit
  EXPECT_LT(centre.r + centre.b, 60) << centre;
  EXPECT_PRED2(Near, At(80, 185), kRed);   // the target's background, inside the image
  EXPECT_PRED2(Near, At(60, 240), kBlue);  // the main camera's, outside it
  EXPECT_PRED2(Near, At(135, 320), kBlue);

  // The texture follows its size; once no camera draws it, it keeps the picture last drawn.
  target.SetSize(60, 60);
  Show();
  EXPECT_GT(At(135, 240).g, 150);
  cam.SetTargetTexture(nullptr);
  cam.SetEnabled(false);
  Show(2);
  EXPECT_GT(At(135, 240).g, 150);
  // A texture no camera has drawn shows nothing.
  eng::RenderTexture fresh(60, 60);
  image.SetTexture(&fresh);
  Show();
  EXPECT_PRED2(Near, At(135, 240), kBlue);
}

// A one-off drawing of the main camera into a texture: the answer is the texture's pixels, the
// texture keeps the picture while a raw image shows it, and the camera draws the screen as before.
TEST_F(WindowRenderTextureTest, ACameraDrawnOnceIntoATextureKeepsThatPicture) {
  auto& main = MakeCamera(Color::Red());
  auto& canvas = MakeCanvas("Canvas", 0);
  eng::RectTransform& rt = eng::RectTransform::Create("Still", &canvas.GetTransform());
  rt.SetSizeDelta({120, 120});
  auto& image = rt.GetGameObject().AddComponent<eng::RawImage>();
  eng::RenderTexture still(kWidth / 4, kHeight / 4);
  eng::Task<std::optional<eng::CameraCapture::Pixels>> answer =
      Engine().Service<eng::CameraCapture>().RenderOnceAsync(main, still);
  Show();
  ASSERT_TRUE(answer.IsCompleted());
  const std::optional<eng::CameraCapture::Pixels> pixels = answer.Result();
  ASSERT_TRUE(pixels.has_value());
  ASSERT_EQ(pixels->size(), static_cast<size_t>(still.Width() * still.Height() * 4));
  EXPECT_GT((*pixels)[0], 240);  // red
  EXPECT_LT((*pixels)[2], 16);
  EXPECT_EQ(main.TargetTexture(), nullptr);

  image.SetTexture(&still);
  main.SetBackgroundColor(Color::Blue());
  Show(2);
  EXPECT_PRED2(Near, At(135, 240), kRed);   // the picture drawn once
  EXPECT_PRED2(Near, At(30, 40), kBlue);   // the camera's live picture around it
}

}  // namespace
