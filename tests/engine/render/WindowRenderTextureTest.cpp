// A camera with a target texture draws into it, and a raw image shows that texture in its
// rectangle; the screen's cameras never draw what only the target's camera sees.
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/render/WindowTestSupport.h"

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

  // The texture follows its size; without a camera drawing it, the image shows nothing.
  target.SetSize(60, 60);
  Show();
  EXPECT_GT(At(135, 240).g, 150);
  cam.SetTargetTexture(nullptr);
  cam.SetEnabled(false);
  Show();
  EXPECT_PRED2(Near, At(135, 240), kBlue);
}

}  // namespace
