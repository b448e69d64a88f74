/*
 * Runs FormatComposite over literal format texts and compares whole results, so padding, grouping
 * and stray characters all count. An item picks its argument by index, may give a width after a
 * comma and a spec after a colon, and the argument's own type decides how the spec is read. The
 * last test expects a FormatError for malformed texts and looks inside its message.
 */
#include "engine/time/FormatComposite.h"

#include "engine/time/FormatError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace eng {
namespace {

TEST(FormatCompositeTest, ItemsTakeSpecsAndAlignment) {
  EXPECT_EQ(FormatComposite("{0}/{1:##,##0}", 3, 12345), "3/12,345");
  EXPECT_EQ(FormatComposite("+{0:##,##0}", 0), "+0");
  EXPECT_EQ(FormatComposite("{0:F0}%", 42.4), "42%");
  EXPECT_EQ(FormatComposite("Slot_{0:D2}", 7), "Slot_07");
  EXPECT_EQ(FormatComposite("bot_{0:X8}_{1:D4}", 0x418632AA, std::int64_t{42}), "bot_418632AA_0042");
  EXPECT_EQ(FormatComposite("{0:00}:{1:00}:{2:00}.{3:00}", 1, 2, 3, 45), "01:02:03.45");
  EXPECT_EQ(FormatComposite("{1}{0}{1}", "a", 'b'), "bab");
  // A positive width pads on the left and a negative one on the right. True has four characters
  // against a width of 3, so it is printed whole, and spaces around the width are ignored.
  EXPECT_EQ(FormatComposite("[{0,5}|{1,-5}|{2, 3 }]", 42, "ab", true), "[   42|ab   |True]");
  EXPECT_EQ(FormatComposite("[{0,4}]", std::string("한국")), "[  한국]");  // counted in characters
  EXPECT_EQ(FormatComposite("{0:N}", std::string("text ignores specs")), "text ignores specs");
  EXPECT_EQ(FormatComposite("{0} {1}", 0.1 + 0.2, 2.5f), "0.30000000000000004 2.5");
  EXPECT_EQ(FormatComposite("no items"), "no items");
}

TEST(FormatCompositeTest, DatesAndSpans) {
  const DateTime t(2025, 3, 4, 21, 5, 6);
  EXPECT_EQ(FormatComposite("EndTime {0:yyyy-MM-dd HH:mm}", t), "EndTime 2025-03-04 21:05");
  EXPECT_EQ(FormatComposite("(at {0:HH:mm:ss})", t), "(at 21:05:06)");
  EXPECT_EQ(FormatComposite("{0}", t), "03/04/2025 21:05:06");
  // The format text holds hh\:mm once C++ has read the literal; TimeSpan rejects a bare colon.
  EXPECT_EQ(FormatComposite("{0} / {0:hh\\:mm}", TimeSpan(1, 2, 3)), "01:02:03 / 01:02");
}

TEST(FormatCompositeTest, BraceEscapes) {
  EXPECT_EQ(FormatComposite("{{0}}", 5), "{0}");
  // The first two braces give a literal one and the third opens the item. On the way out, the
  // first brace closes the item and the other two give a literal.
  EXPECT_EQ(FormatComposite("{{{0}}}", 5), "{5}");
  EXPECT_EQ(FormatComposite("}}{{"), "}{");
}

TEST(FormatCompositeTest, ErrorsNameTheFormatText) {
  struct Case {
    const char* format;
    const char* mentions;
  };
  // The arguments are 1.5 and a DateTime, so index 2 is one past the end, D2 meets a real number
  // and Q reaches the date.
  const Case cases[] = {
      {"{2}", "index 2"},    {"{0", "not closed"},        {"}", "closes no"},    {"{x}", "argument index"},
      {"{0,}", "alignment"}, {"{0:D2}", "integers only"}, {"{0:a{b}", "inside"}, {"{1:Q}", "'Q'"},
  };
  for (const Case& c : cases) {
    try {
      (void)FormatComposite(c.format, 1.5, DateTime());
      ADD_FAILURE() << "no error for " << c.format;
    } catch (const FormatError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(std::string("'") + c.format + "'"), std::string::npos) << message;
      EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace eng
