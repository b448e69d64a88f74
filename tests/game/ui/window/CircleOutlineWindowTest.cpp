// A circle outline drawn in a real window (under Xvfb in CI): the copies of the glyphs in the
// effect colour show around the white text. With QUILLFEN_TEST_SHOTS set, the frame is also
// written there as a PNG file.
#include "engine/ui/Text.h"
#include "game/ui/CircleOutline.h"
#include "tests/engine/render/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CircleOutlineWindowTest : public windowtest::WindowTest {
 protected:
  // Pixels of the effect's red (the copies' 0.8 alpha over black) in the text's band.
  int RedPixels() const {
    int n = 0;
    for (int y = 180; y < 300; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const windowtest::Rgb c = At(x, y);
        if (c.r > 120 && c.g < 60 && c.b < 60) ++n;
      }
    return n;
  }
};

TEST_F(CircleOutlineWindowTest, TheOutlineColourSurroundsTheGlyphs) {
  ASSERT_TRUE(host->HasFonts());
  MakeCamera(eng::Color::Black());
  auto& canvas = MakeCanvas("Canvas", 0);
  auto& rt = eng::RectTransform::Create("Label", &canvas.GetTransform());
  rt.SetSizeDelta({250, 100});  // x 10..260, y 190..290
  auto& label = rt.GetGameObject().AddComponent<eng::Text>();
  label.SetText("HOLD");
  label.SetFontSize(60);
  label.SetAlignment(eng::TextAnchor::MiddleCenter);
  auto& outline = rt.GetGameObject().AddComponent<CircleOutline>();
  outline.effectColor = {1, 0, 0, 1};
  outline.effectDistance = {3, -3};

  outline.SetEnabled(false);
  Show(2);
  EXPECT_EQ(RedPixels(), 0);
  const int white = BrightPixels(10, 190, 260, 290);
  EXPECT_GT(white, 300);

  outline.SetEnabled(true);
  Show();
  // The glyphs stay white on top, with the outline's red around them and nothing elsewhere.
  EXPECT_NEAR(BrightPixels(10, 190, 260, 290), white, white / 5);
  EXPECT_GT(RedPixels(), white / 4) << "the outline's colour around the glyphs";
  EXPECT_EQ(BrightPixels(0, 0, kWidth, 180) + BrightPixels(0, 300, kWidth, kHeight), 0);
}

}  // namespace
