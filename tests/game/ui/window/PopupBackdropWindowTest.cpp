// The frozen backdrop behind a capturing popup, drawn in a real window (under Xvfb in CI): once
// the popup has faded in, the world's cameras draw nothing and what shows around the popup's panel
// is the frame that was on screen before it opened, dimmed by the popup. With QUILLFEN_TEST_SHOTS
// set, the checked frames are also written there as PNG files.
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WindowHost.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/PopupRoot.h"
#include "tests/game/ui/UiFrameworkTestSupport.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

namespace {

struct Rgb {
  int r, g, b;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class PopupBackdropWindowTest : public ui_test::GameUiTest {
 protected:
  static constexpr int kWidth = 270, kHeight = 480;

  void SetUp() override {
    GameUiTest::SetUp();
    host_ = testing_support::OpenTestWindow(Engine(), testing_support::TestWindowOptions(kWidth, kHeight));
    ASSERT_NE(host_, nullptr) << "no window: run these tests with a display (xvfb-run -a)";
  }
  void TearDown() override {
    host_.reset();
    GameUiTest::TearDown();
  }
  void Show(const std::string& shot) {
    Frames(1);
    frame_ = host_->ReadFrame();
    if (const char* dir = std::getenv("QUILLFEN_TEST_SHOTS")) host_->Screenshot(std::string(dir) + "/" + shot + ".png");
  }
  // The colour shown at a screen point (pixels, origin at the lower left).
  Rgb At(int x, int y) const {
    const std::uint8_t* p = frame_.At(x, frame_.height - 1 - y);
    return {p[0], p[1], p[2]};
  }

  std::unique_ptr<eng::WindowHost> host_;
  eng::RgbaImage frame_;
};

// Within 10 of each other on every channel (the picture is a quarter of the screen, filtered).
bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 10 && std::abs(a.g - b.g) <= 10 && std::abs(a.b - b.b) <= 10;
}
// A colour under a black dim of the given alpha.
Rgb Dimmed(const Rgb& c, float alpha) {
  const float k = 1.f - alpha;
  auto dim = [k](int v) { return static_cast<int>(std::lround(static_cast<float>(v) * k)); };
  return {dim(c.r), dim(c.g), dim(c.b)};
}

// The screen is 270 x 480; the popup's panel (600 x 600 of 1080 x 1920) covers x 60..210, y 165..315.
TEST_F(PopupBackdropWindowTest, TheBackdropIsTheFrameBeneathDimmed) {
  eng::Camera& main = MakeMainCamera();
  main.SetClearFlags(eng::CameraClearFlags::SolidColor);
  main.SetBackgroundColor(eng::Color(0.8f, 0.4f, 0.f, 1.f));
  main.GetTransform().SetPosition({0, 0, -10});
  eng::RenderSettings::Get().SetAmbientLight(eng::Color::White());
  // A green box in the upper part of the view, above the panel.
  eng::GameObject& box = eng::Primitives::CreateObject(eng::PrimitiveType::Box, "Box");
  box.GetTransform().SetPosition({0, 3.5f, 0});
  box.GetTransform().SetLocalScale({2.f, 1.5f, 1.f});
  box.GetComponent<eng::MeshRenderer>()->GetMaterial().SetColor(eng::Color::Green());
  InitPopupLayer();
  Engine().Service<eng::Assets>().RegisterPrefab("CapturingPopup", [](eng::Transform* parent) -> eng::GameObject& {
    eng::GameObject& root = PopupPrefabs::PopupRootObject("CapturingPopup", parent, true);
    PopupPrefabs::AddPanel(root, {600.f, 600.f});
    root.AddComponent<PopupRoot>().captureScreen = true;
    return root;
  });

  Show("backdrop-before");
  const Rgb field = At(30, 60), boxSeen = At(135, 385);
  ASSERT_GT(boxSeen.g, 150) << boxSeen;
  ASSERT_LT(boxSeen.r, 60) << boxSeen;
  ASSERT_GT(field.r, 180) << field;

  eng::Task<PopupRoot*> open = PopupManager::Instance()->Add<PopupRoot>("CapturingPopup", E_PopupType::Default);
  ASSERT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 2));
  for (int i = 0; i < 40; ++i) Frames(1);
  ASSERT_EQ(main.CullingMask(), 0) << "the world is frozen once the picture has faded in";
  // The live world has moved on; the backdrop still shows the frame it froze.
  box.GetTransform().SetPosition({0, -3.5f, 0});
  Show("backdrop-frozen");
  EXPECT_PRED2(Near, At(30, 60), Dimmed(field, 0.6f)) << At(30, 60);
  EXPECT_PRED2(Near, At(135, 385), Dimmed(boxSeen, 0.6f)) << At(135, 385);
  EXPECT_PRED2(Near, At(135, 95), Dimmed(field, 0.6f)) << "where the box is now";

  // Closed: the live world again.
  PopupManager::Instance()->CloseCurrentPopup(true);
  for (int i = 0; i < 40; ++i) Frames(1);
  Show("backdrop-returned");
  EXPECT_EQ(main.CullingMask(), -1);
  EXPECT_PRED2(Near, At(30, 60), field) << At(30, 60);
  EXPECT_GT(At(135, 95).g, 150) << At(135, 95);
}

}  // namespace
