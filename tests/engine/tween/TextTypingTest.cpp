/*
 * Checks how rich text is cut into typed prefixes, then how a tween feeds such prefixes to a
 * setter. The first test calls the cutter directly with counts of visible characters; the second
 * drives the cutting through frame time and ends it early with Complete().
 */
#include "engine/tween/TextTyping.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using namespace eng;
using testing_support::EngineTest;

TEST(TextTypingTest, PrefixesNeverCutACodePointOrATag) {
  struct Case {
    const char* text;
    int count;
    const char* expected;
  };
  const Case cases[] = {
      {"Hello", 2, "He"},
      {"안녕하세요", 2, "안녕"},
      {"<color=#f00>Hi</color> there", 1, "<color=#f00>H</color>"},
      {"<color=#f00>Hi</color> there", 2, "<color=#f00>Hi</color>"},
      {"<color=#f00>Hi</color> there", 3, "<color=#f00>Hi</color> "},
      {"<b><i>ab</i>c</b>", 1, "<b><i>a</i></b>"},
      {"a<sprite=1>b", 1, "a"},  // a tag that never closes is not closed either
      {"a<sprite=1>b", 2, "a<sprite=1>b"},
      {"1 < 2 <3", 3, "1 <"},  // "<" not followed by a letter is text
      {"x\xFFy", 2, "x\xFF"},  // a malformed byte is a character of its own
  };
  for (const auto& c : cases) EXPECT_EQ(TextTyping(c.text).Prefix(c.count), c.expected) << c.text << " / " << c.count;
  EXPECT_EQ(TextTyping("<b>안녕</b>").VisibleCount(), 2);
  // With false as the second argument, tags are plain text, so all nine characters of the markup
  // count.
  EXPECT_EQ(TextTyping("<b>ab</b>", false).VisibleCount(), 9);
  EXPECT_EQ(TextTyping("ab").Prefix(0), "");
}

class TextTweenTest : public EngineTest {};

TEST_F(TextTweenTest, TypesAtItsSpeedAndCompletesAtOnce) {
  std::vector<std::string> shown;
  Tween typing =
      Tweens::TextAtSpeed([&](const std::string& s) { shown.push_back(s); }, "<b>Hi</b>!!", 4).SetEase(Ease::Linear);
  EXPECT_FLOAT_EQ(typing.Duration(), 1);  // 4 visible characters at 4 per second
  Frames(1, 0.125);
  Frames(2, 0.125);  // 0.375 s
  // The frames reach 0.5, 1 and 1.5 characters, cut down to 0, 1 and 1; the setter is called only
  // when the text changes.
  EXPECT_EQ(shown, (std::vector<std::string>{"", "<b>H</b>"}));
  typing.Complete();
  EXPECT_EQ(shown.back(), "<b>Hi</b>!!");
  EXPECT_FALSE(typing.IsActive());
}
