// One-line texts kept inside their box: shrunk from their own size down to the smallest allowed,
// then cut at a character with "…"; a new text or a wider box is fitted again from the own size.
// (The headless measurer advances every character by half the font size.)
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/FitText.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FitTextTest : public testing_support::EngineTest {
 protected:
  eng::Text& Label(float width) {
    eng::RectTransform& rt = eng::RectTransform::Create("Label", nullptr);
    rt.SetSizeDelta({width, 60.f});
    auto& text = rt.GetGameObject().AddComponent<eng::Text>();
    text.SetFontSize(40.f);
    return text;
  }
};

TEST_F(FitTextTest, ATextShrinksToItsBoxThenIsCutWithAnEllipsis) {
  struct Case {
    const char* text;
    float width;
    const char* shown;
    float minSize, maxSize;
  } cases[] = {
      {"ABCDEFGHIJ", 300.f, "ABCDEFGHIJ", 40.f, 40.f},             // 200 wide: as it is
      {"ABCDEFGHIJ", 150.f, "ABCDEFGHIJ", 24.f, 30.f},             // shrunk until 10 x size / 2 <= 150
      {"ABCDEFGHIJ", 80.f, "ABCDE\xE2\x80\xA6", 24.f, 24.f},       // at 60 %: cut, the ellipsis counted
      {"\xC3\x89t\xC3\xA9-\xC3\xA9t\xC3\xA9", 48.f, "\xC3\x89t\xC3\xA9\xE2\x80\xA6", 24.f, 24.f},  // by characters
  };
  for (const Case& c : cases) {
    eng::Text& text = Label(c.width);
    text.SetText(c.text);
    FitText& fit = FitText::Add(text);
    EXPECT_EQ(text.GetText(), c.shown) << c.text << " in " << c.width;
    EXPECT_GE(text.FontSize(), c.minSize) << c.text << " in " << c.width;
    EXPECT_LE(text.FontSize(), c.maxSize) << c.text << " in " << c.width;
    EXPECT_LE(text.PreferredSize().x, c.width) << c.text << " in " << c.width;
    EXPECT_EQ(fit.FullText(), c.text);
    eng::DestroyImmediate(text.GetGameObject());
  }
}

TEST_F(FitTextTest, ANewTextOrAWiderBoxIsFittedAgainFromTheOwnSize) {
  eng::Text& text = Label(80.f);
  text.SetText("ABCDEFGHIJ");
  FitText::Add(text);
  ASSERT_EQ(text.GetText(), "ABCDE\xE2\x80\xA6");
  text.SetText("AB");
  Frames(1);
  EXPECT_EQ(text.GetText(), "AB");
  EXPECT_EQ(text.FontSize(), 40.f);
  text.SetText("ABCDEFGHIJ");
  Frames(1);
  text.GetRectTransform().SetSizeDelta({400.f, 60.f});
  Frames(1);
  EXPECT_EQ(text.GetText(), "ABCDEFGHIJ");
  EXPECT_EQ(text.FontSize(), 40.f);
}

}  // namespace
