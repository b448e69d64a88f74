#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/WindowTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace {
using eng::Color;
using eng::Vector2;
using windowtest::Rgb;

class WindowDrawingTest : public windowtest::WindowTest {};

const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

// The screen is 270 x 480: its centre is (135, 240).
TEST_F(WindowDrawingTest, ImageOverCameraBackgroundWithText) {
  EXPECT_EQ(Engine().ScreenWidth(), kWidth);
  EXPECT_EQ(Engine().ScreenHeight(), kHeight);
  MakeCamera(Color::Blue());
  auto& canvas = MakeCanvas("Canvas", 0);
  MakeImage(canvas.GetTransform(), "Red", {0, 60}, {100, 40}, Color::Red());  // x 85..185, y 280..320
  auto& text = eng::RectTransform::Create("Label", &canvas.GetTransform());
  text.SetSizeDelta({250, 60});
  text.SetAnchoredPosition({0, -100});  // x 10..260, y 110..170
  auto& label = text.GetGameObject().AddComponent<eng::Text>();
  label.SetText("HELLO 안녕");
  label.SetFontSize(36);
  label.SetAlignment(eng::TextAnchor::MiddleCenter);
  ASSERT_TRUE(host->HasFonts());

  Show();
  ASSERT_EQ(frame.width, kWidth);
  EXPECT_PRED2(Near, At(135, 300), kRed);
  EXPECT_PRED2(Near, At(87, 282), kRed);
  EXPECT_PRED2(Near, At(83, 300), kBlue);
  EXPECT_PRED2(Near, At(135, 323), kBlue);
  EXPECT_PRED2(Near, At(10, 470), kBlue);
  // White glyphs inside the text's rectangle, none outside it.
  EXPECT_GT(BrightPixels(10, 110, 260, 170), 150);
  EXPECT_EQ(BrightPixels(0, 0, kWidth, 110) + BrightPixels(0, 170, kWidth, kHeight), 0);
  // The Korean word is drawn too (the right part of the line).
  EXPECT_GT(BrightPixels(170, 110, 260, 170), 40);
}

TEST_F(WindowDrawingTest, HigherCanvasHidesTheImageBeneathAndMasksClip) {
  MakeCamera(Color::Blue());
  auto& canvas = MakeCanvas("Canvas", 0);
  MakeImage(canvas.GetTransform(), "Red", {0, 0}, {100, 100}, Color::Red());
  auto& popup = MakeCanvas("Popup", 5);
  MakeImage(popup.GetTransform(), "Panel", {0, 0}, {60, 60}, Color::Green());  // x 105..165
  Show();
  EXPECT_PRED2(Near, At(135, 240), kGreen);
  EXPECT_PRED2(Near, At(95, 240), kRed);

  popup.SetSortingOrder(-1);  // now beneath: the red image covers it
  Show();
  EXPECT_PRED2(Near, At(135, 240), kRed);

  // A 60 x 60 mask at (135, 400) with a 200 x 20 child: the child shows only inside the mask.
  auto& mask = MakeImage(canvas.GetTransform(), "Mask", {0, 160}, {60, 60}, Color::White());
  mask.GetGameObject().AddComponent<eng::Mask>().SetShowMaskGraphic(false);
  MakeImage(mask.GetTransform(), "Bar", {0, 0}, {200, 20}, Color::Red());
  Show();
  EXPECT_PRED2(Near, At(135, 400), kRed);
  EXPECT_PRED2(Near, At(108, 400), kRed);
  EXPECT_PRED2(Near, At(100, 400), kBlue);
  EXPECT_PRED2(Near, At(170, 400), kBlue);
  EXPECT_PRED2(Near, At(135, 420), kBlue);  // the mask's own graphic is hidden
}

TEST_F(WindowDrawingTest, SpriteImagesKeepTheirOrientationAndMissingArtIsAPlaceholder) {
  testing_support::TempFolder folder;
  // 2 x 2: red and green on top, blue and white below.
  eng::RgbaImage art;
  art.width = art.height = 2;
  art.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  const auto file = folder.Path() / "quads.png";
  eng::PngFile::Write(file, art);
  std::ofstream(folder.Path() / "broken.png") << "not a picture";
  auto& registry = eng::SpriteRegistry::Get();
  registry.Register(eng::Sprite::Make("Quads", {2, 2}, {0.5f, 0.5f}, 100.f, file.string()));
  registry.Register(eng::Sprite::Make("Broken", {2, 2}, {0.5f, 0.5f}, 100.f, (folder.Path() / "broken.png").string()));
  testing_support::LogCapture log;

  MakeCamera(Color::Black());
  auto& canvas = MakeCanvas("Canvas", 0);
  MakeImage(canvas.GetTransform(), "Quads", {0, 100}, {100, 100}, Color::White()).SetSpriteKey("Quads");
  MakeImage(canvas.GetTransform(), "Broken", {0, -100}, {100, 100}, Color::White()).SetSpriteKey("Broken");
  Show(2);
  // Quadrant centres of the image at x 85..185, y 290..390.
  EXPECT_PRED2(Near, At(110, 365), kRed);
  EXPECT_PRED2(Near, At(160, 365), kGreen);
  EXPECT_PRED2(Near, At(110, 315), kBlue);
  EXPECT_PRED2(Near, (At(160, 315)), (Rgb{255, 255, 255}));
  // The unreadable file: one warning naming it, and the key's placeholder colour in its place.
  const Color expected = eng::PlaceholderArt::ColorFor("Broken");
  EXPECT_PRED2(Near, At(100, 180),
               (Rgb{int(expected.r * 255 + .5f), int(expected.g * 255 + .5f), int(expected.b * 255 + .5f)}));
  const auto warnings = log.Texts(eng::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], testing::HasSubstr("broken.png"));
}

// A material's tiling repeats the picture across the image, and its offset scrolls it.
TEST_F(WindowDrawingTest, ATiledImageRepeatsItsPictureAndItsOffsetScrollsIt) {
  testing_support::TempFolder folder;
  eng::RgbaImage art;  // 2 x 1: red, then blue
  art.width = 2;
  art.height = 1;
  art.pixels = {255, 0, 0, 255, 0, 0, 255, 255};
  const auto file = folder.Path() / "halves.png";
  eng::PngFile::Write(file, art);
  eng::SpriteRegistry::Get().Register(eng::Sprite::Make("Halves", {2, 1}, {0.5f, 0.5f}, 100.f, file.string()));

  MakeCamera(Color::Black());
  auto& canvas = MakeCanvas("Canvas", 0);
  eng::Image& image = MakeImage(canvas.GetTransform(), "Tiles", {0, 0}, {200, 50}, Color::White());  // x 35..235
  image.SetSpriteKey("Halves");
  auto material = std::make_shared<eng::Material>();
  material->SetVector(eng::Material::kTiling, {4, 1, 0, 0});
  image.SetMaterial(material);
  Show(2);
  // Four repeats of 50 pixels: red on the left half of each, blue on the right.
  for (int k = 0; k < 4; ++k) {
    EXPECT_PRED2(Near, At(47 + 50 * k, 240), kRed) << k;
    EXPECT_PRED2(Near, At(72 + 50 * k, 240), kBlue) << k;
  }
  material->SetTextureOffset(eng::Material::kMainTexture, {0.5f, 0.f});  // half a picture on
  Show();
  for (int k = 0; k < 4; ++k) {
    EXPECT_PRED2(Near, At(47 + 50 * k, 240), kBlue) << k;
    EXPECT_PRED2(Near, At(72 + 50 * k, 240), kRed) << k;
  }
}

// SVG art is rasterised at its own pixel size: the picture's halves show where drawn (top red,
// bottom blue, its transparent corner lets the backdrop through); a file that is not SVG is one
// warning naming it, and its sprite keeps the placeholder.
TEST_F(WindowDrawingTest, SvgArtIsDrawnAndAnInvalidFileKeepsThePlaceholder) {
  testing_support::TempFolder folder;
  std::ofstream(folder.Path() / "halves.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">)"
      << R"(<rect width="20" height="10" fill="#ff0000"/><rect y="10" width="10" height="10" fill="#0000ff"/></svg>)";
  std::ofstream(folder.Path() / "broken.svg") << "<svg><rect";
  auto& registry = eng::SpriteRegistry::Get();
  registry.SetArtFolder(folder.Path());
  registry.Register(
      eng::Sprite::Make("Halves", {20, 20}, {0.5f, 0.5f}, 100.f, (folder.Path() / "halves.svg").string()));
  registry.Register(
      eng::Sprite::Make("BrokenSvg", {2, 2}, {0.5f, 0.5f}, 100.f, (folder.Path() / "broken.svg").string()));
  testing_support::LogCapture log;

  MakeCamera(Color::Black());
  auto& canvas = MakeCanvas("Canvas", 0);
  MakeImage(canvas.GetTransform(), "Halves", {0, 100}, {100, 100}, Color::White()).SetSpriteKey("Halves");
  MakeImage(canvas.GetTransform(), "Broken", {0, -100}, {100, 100}, Color::White()).SetSpriteKey("BrokenSvg");
  Show(2);
  // The image spans x 85..185, y 290..390.
  EXPECT_PRED2(Near, At(135, 365), kRed);
  EXPECT_PRED2(Near, At(110, 315), kBlue);
  EXPECT_PRED2(Near, At(160, 315), (Rgb{0, 0, 0}));
  const Color expected = eng::PlaceholderArt::ColorFor("BrokenSvg");
  EXPECT_PRED2(Near, At(100, 180),
               (Rgb{int(expected.r * 255 + .5f), int(expected.g * 255 + .5f), int(expected.b * 255 + .5f)}));
  const auto warnings = log.Texts(eng::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], testing::HasSubstr("broken.svg"));
  EXPECT_THAT(warnings[0], testing::HasSubstr("not a valid SVG"));
}

// A camera at (0, 6, -6) looks down at the top of a box: a green plane on the ground, a red box
// before a blue one; a second camera draws only layer 8 (a larger yellow box around the red one)
// over it.
TEST_F(WindowDrawingTest, MeshesAreLitDepthSortedAndDrawnByTheirCameras) {
  auto& cam = MakeCamera({0.2f, 0.2f, 0.2f, 1});
  cam.GetTransform().SetPosition({0, 6, -6});
  cam.GetTransform().LookAt({0, 1, 0});
  auto& sun = eng::GameObject::Create("Sun").AddComponent<eng::Light>();
  sun.GetTransform().SetEulerAngles({90, 0, 0});  // straight down
  eng::RenderSettings::Get().SetAmbientLight(Color::Black());

  auto& ground = eng::Primitives::CreateObject(eng::PrimitiveType::Plane, "Ground");
  ground.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(Color::Green());
  auto& near = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Near");
  near.GetTransform().SetPosition({0, 0.5f, 0});
  near.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(Color::Red());
  auto& far = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Far");
  far.GetTransform().SetPosition({0, 0.5f, 2});
  far.GetTransform().SetLocalScale({3, 3, 1});
  far.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(Color::Blue());
  const int layer = 8;
  cam.SetCullingMask(~(1 << layer));
  auto& wrap = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Wrap");
  wrap.SetLayer(layer);
  wrap.GetTransform().SetPosition({0, 0.5f, 0});
  wrap.GetTransform().SetLocalScale({1.3f, 1.3f, 1.3f});
  wrap.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(Color(1, 1, 0, 1));
  Show();
  const Rgb centre = At(135, 240);
  EXPECT_GT(centre.r, 200) << centre;  // the near box's top, lit from above, in front of the blue one
  EXPECT_LT(centre.g + centre.b, 30) << centre;
  const Rgb ground1 = At(135, 40);
  EXPECT_GT(ground1.g, 200) << ground1;  // the ground faces the camera: it is not culled
  EXPECT_LT(ground1.r + ground1.b, 30) << ground1;

  auto& top = eng::GameObject::Create("LayerCamera").AddComponent<eng::Camera>();
  top.GetTransform().SetPosition({0, 6, -6});
  top.GetTransform().LookAt({0, 1, 0});
  top.SetDepth(1);
  top.SetClearFlags(eng::CameraClearFlags::Depth);
  top.SetCullingMask(1 << layer);
  Show();
  const Rgb yellow = At(135, 240);
  EXPECT_GT(yellow.r, 200) << yellow;
  EXPECT_GT(yellow.g, 200) << yellow;
  EXPECT_LT(yellow.b, 30) << yellow;
}

// Seen from straight above, the die shows one pip in the middle; turned over, the six of the
// opposite face in two columns.
TEST_F(WindowDrawingTest, DieShowsThePipsOfTheFaceOnTop) {
  auto& cam = MakeCamera(Color::Black());
  cam.SetOrthographic(true);
  cam.SetOrthographicSize(1);  // 240 pixels per unit
  cam.GetTransform().SetPosition({0, 10, 0});
  cam.GetTransform().LookAt({0, 0, 0}, {0, 0, 1});
  eng::GameObject::Create("Sun").AddComponent<eng::Light>().GetTransform().SetEulerAngles({90, 0, 0});
  auto& die = eng::Primitives::CreateObject(eng::PrimitiveType::Die, "Die");
  auto dark = [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; };
  auto light = [](Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; };
  Show();
  EXPECT_PRED1(dark, At(135, 240));
  EXPECT_PRED1(light, At(195, 240));
  EXPECT_PRED1(light, At(195, 300));

  die.GetTransform().SetEulerAngles({180, 0, 0});
  Show();
  EXPECT_PRED1(light, At(135, 240));
  for (int dx : {-60, 60})
    for (int dy : {-60, 0, 60})
      EXPECT_TRUE(dark(At(135 + dx, 240 + dy)) || dark(At(135 + dy, 240 + dx))) << dx << "," << dy;
}

}  // namespace
