/*
 * Pins down the text that goes into messages: what is said about an exception pointer, and how a
 * value of any content is made fit for one line. Control characters and broken UTF-8 become
 * visible escapes, readable text passes unchanged, and long values are cut by characters, not
 * bytes.
 */
#include "engine/core/DescribeException.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(DescribeExceptionTest, GivesTheMessageOrSaysWhatWasThrown) {
  EXPECT_EQ(eng::DescribeException(std::make_exception_ptr(std::runtime_error("disk full"))), "disk full");
  EXPECT_EQ(eng::DescribeException(std::make_exception_ptr(42)), "unknown exception");
  EXPECT_EQ(eng::DescribeException(nullptr), "no exception");
}

TEST(MessageValueTest, KeepsAValueOnOneShortLine) {
  // Some inputs are joined from two strings because a hex escape takes in every hex digit after
  // it: the 31 and the b of "byte" would be swallowed. The zero byte needs the explicit length 6,
  // or the string would end at "nul".
  for (const auto& [value, shown] : std::vector<std::pair<std::string, std::string>>{
           {"Canvas/Panel/Button", "Canvas/Panel/Button"},
           {"닉네임 ✓", "닉네임 ✓"},
           {"a\nb\rc\td", "a\\nb\\rc\\td"},
           {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
           {std::string("nul\0in", 6), "nul\\x00in"},
           {std::string("\xC2\x9B") + "31m", "\\u009b31m"},  // the one-byte CSI, as UTF-8
           {std::string("bad\xFF") + "byte\xE2\x82", "bad\\xffbyte\\xe2\\x82"},
           {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},  // a real replacement character stays
       }) {
    EXPECT_EQ(eng::MessageValue(value), shown) << value;
  }
}

TEST(MessageValueTest, CutsALongValueAtWholeCharacters) {
  EXPECT_EQ(eng::MessageValue(std::string(eng::kMessageValueChars, 'x')), std::string(eng::kMessageValueChars, 'x'));
  EXPECT_EQ(eng::MessageValue(std::string(50'000'000, 'x')), std::string(eng::kMessageValueChars, 'x') + "…");
  std::string korean;
  for (int i = 0; i < 300; ++i) korean += "가";
  const std::string shown = eng::MessageValue(korean);
  // Both the Korean character and the ellipsis take three bytes in UTF-8, so the last six bytes
  // are one whole character and the mark.
  EXPECT_EQ(shown.size(), eng::kMessageValueChars * 3 + std::string("…").size());
  EXPECT_EQ(shown.substr(shown.size() - 6), "가…");
}

}  // namespace
