#pragma once
// A headless-clock engine with a real window (under Xvfb in CI), and helpers to build scenes and
// read the pixels of the frame shown.
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/PngFile.h"
#include "engine/render/WindowHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace windowtest {

struct Rgb {
  int r, g, b;
};

class WindowTest : public testing_support::EngineTest {
 protected:
  static constexpr int kWidth = 270, kHeight = 480;

  std::unique_ptr<eng::WindowHost> host;

  void SetUp() override {
    eng::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.sound = false;
    options.vsync = false;
    options.pauseOnFocusLoss = false;
    host = testing_support::OpenTestWindow(Engine(), options);
    ASSERT_NE(host, nullptr) << "no window: run these tests with a display (xvfb-run -a)";
  }
  void TearDown() override { host.reset(); }

  // Draws a frame and keeps what it shows.
  void Show(int frames = 1) {
    Frames(frames);
    frame = host->ReadFrame();
    if (const char* dir = std::getenv("QUILLFEN_TEST_SHOTS"))
      host->Screenshot(std::string(dir) + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
  }
  // The colour shown at a screen point (pixels, origin at the lower left).
  Rgb At(int x, int y) const {
    const std::uint8_t* p = frame.At(x, frame.height - 1 - y);
    return {p[0], p[1], p[2]};
  }
  // Within 8 of each other on every channel (filtering blends neighbouring texels a little).
  static bool Near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
  }
  // Pixels in [x0, x1) x [y0, y1) whose channels are all at least `level`.
  int BrightPixels(int x0, int y0, int x1, int y1, int level = 230) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Rgb c = At(x, y);
        if (c.r >= level && c.g >= level && c.b >= level) ++n;
      }
    return n;
  }

  static eng::Camera& MakeCamera(const eng::Color& background) {
    auto& cam = eng::GameObject::Create("Main Camera").AddComponent<eng::Camera>();
    cam.GetGameObject().SetTag("MainCamera");
    cam.SetClearFlags(eng::CameraClearFlags::SolidColor);
    cam.SetBackgroundColor(background);
    cam.GetTransform().SetPosition({0, 0, -10});
    return cam;
  }
  static eng::Canvas& MakeCanvas(const std::string& name, int order) {
    eng::RectTransform& rt = eng::RectTransform::Create(name);
    auto& canvas = rt.GetGameObject().AddComponent<eng::Canvas>();
    canvas.SetSortingOrder(order);
    rt.GetGameObject().AddComponent<eng::GraphicRaycaster>();
    return canvas;
  }
  // An image whose centre sits `pos` from its parent's centre.
  static eng::Image& MakeImage(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size,
                               const eng::Color& color) {
    eng::RectTransform& rt = eng::RectTransform::Create(name, &parent);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    auto& image = rt.GetGameObject().AddComponent<eng::Image>();
    image.SetColor(color);
    return image;
  }

  eng::RgbaImage frame;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace windowtest
