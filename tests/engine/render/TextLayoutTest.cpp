/*
 * Checks that the lines TextLayout draws agree with those TextMetrics measures, and that an anchor
 * puts the glyphs at the right places in a rectangle. The first test gives the same parsed runs
 * and the same measurer to both paths and compares them line by line, so neither can change its
 * wrapping or sizing alone. The second lays out two short lines and compares glyph origins with
 * values worked out by hand.
 */
#include "engine/render/TextLayout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextMetrics.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
using eng::Color;
using eng::TextLayout;

// Glyphs of different widths, so that a break in the wrong place changes the line widths.
class UnevenMeasurer : public eng::ITextMeasurer {
 public:
  float Advance(char32_t cp, float size, const std::string&) const override {
    // Advances run from 0.3 to 0.9 of the size: at size 30, 'a' (97 % 7 = 6) is 27 wide and 'b'
    // (98 % 7 = 0) only 9.
    return static_cast<float>(cp % 7 + 3) * size / 10.f;
  }
  float SpriteAdvance(const std::string&, float size) const override { return 1.5f * size; }
  float LineHeight(float size, const std::string&) const override { return 1.3f * size; }
};

class TextLayoutTest : public testing_support::EngineTest {};

// The drawn lines have exactly the widths and heights that layouts measured.
TEST_F(TextLayoutTest, LinesMatchTheEngineMeasurement) {
  struct Case {
    const char* text;
    // Zero turns wrapping off, so only newlines break the text.
    float wrap;
    float spacing;
  };
  const Case cases[] = {
      {"plain words on one line", 0, 1},
      {"words that wrap at the spaces between them", 90, 1},
      {"averyveryverylongwordthatmustbreakbetweenglyphs and more", 60, 1},
      {"trailing spaces   \nnext line", 0, 1},
      {"\n\nempty lines above", 0, 1.5f},
      {"<size=60>big</size> and <size=10>small</size> runs wrap too", 70, 1},
      {"an inline <sprite name=coin> sprite and <b>bold</b> <i>italic</i>", 80, 1},
      {"한글 텍스트도 줄을 바꾼다", 50, 1.2f},
      {"ends with a newline\n", 0, 1},
      {" leading space wraps", 30, 1},
  };
  eng::TextMetrics& metrics = Engine().Service<eng::TextMetrics>();
  for (bool uneven : {true, false}) {
    SCOPED_TRACE(uneven ? "uneven glyphs" : "the engine's simple metric");
    metrics.SetMeasurer(uneven ? std::make_shared<UnevenMeasurer>() : nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      const auto runs = eng::RichText::Parse(c.text, Color::White(), 30.f);
      const auto expected = metrics.LayoutLines(runs, "", 30.f, c.spacing, c.wrap);
      const auto lines = TextLayout::Layout(runs, "", 30.f, c.spacing, c.wrap, metrics.Measurer());
      // Stops here on a mismatch, because the loop reads both vectors with one index.
      ASSERT_EQ(lines.size(), expected.size());
      for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_FLOAT_EQ(lines[i].width, expected[i].width) << "line " << i;
        EXPECT_FLOAT_EQ(lines[i].height, expected[i].height) << "line " << i;
      }
    }
  }
}

TEST_F(TextLayoutTest, PlacesLinesByTheAlignment) {
  const eng::SimpleTextMeasurer m;  // glyphs 0.5 x size wide, lines 1.2 x size high, ascent = size
  const auto lines = TextLayout::Layout(eng::RichText::Parse("ab\ncdef", Color::White(), 10.f), "", 10.f, 1.f, 0.f, m);
  ASSERT_EQ(lines.size(), 2u);  // widths 10 and 20, 12 high each
  const eng::Rect rect(0, 0, 100, 50);
  struct Case {
    eng::TextAnchor anchor;
    float firstX, secondX, firstBaseline;
  };
  // y grows upwards and a baseline lies 10 below its line's top. Centred, the 24 high block leaves
  // 13 free above it, so the first baseline is 50 - 13 - 10 = 27.
  const Case cases[] = {
      {eng::TextAnchor::UpperLeft, 0, 0, 40},
      {eng::TextAnchor::MiddleCenter, 45, 40, 40 - 13},
      {eng::TextAnchor::LowerRight, 90, 80, 24 - 10},
  };
  for (const Case& c : cases) {
    const auto placed = TextLayout::Place(lines, rect, c.anchor);
    // Two glyphs and then four: the newline places none, so index 2 is the 'c' that starts the
    // second line.
    ASSERT_EQ(placed.size(), 6u);
    EXPECT_FLOAT_EQ(placed[0].origin.x, c.firstX) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(placed[1].origin.x, c.firstX + 5) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(placed[2].origin.x, c.secondX) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(placed[0].origin.y, c.firstBaseline) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(placed[2].origin.y, c.firstBaseline - 12) << static_cast<int>(c.anchor);
  }
}

}  // namespace
