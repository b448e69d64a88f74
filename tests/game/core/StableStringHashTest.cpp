#include "game/core/StableStringHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The hash written straight over UTF-16 units, to check the UTF-8 walk against.
std::int32_t HashOfUnits(std::u16string_view units) {
  std::uint32_t lane1 = 5381u, lane2 = 5381u;
  for (std::size_t k = 0; k < units.size() && units[k] != 0; ++k) {
    std::uint32_t& lane = k % 2 == 0 ? lane1 : lane2;
    lane = (lane * 33u) ^ units[k];
  }
  return static_cast<std::int32_t>(lane1 + lane2 * 1566083941u);
}

TEST(StableStringHash, WorkedValues) {
  EXPECT_EQ(StableStringHash(""), 371857150);
  EXPECT_EQ(StableStringHash("a"), 372029373);
  EXPECT_EQ(StableStringHash("ab"), 1093630535);
  EXPECT_EQ(StableStringHash("abc"), 1099313834);
  EXPECT_EQ(StableStringHash("abcd"), -1664220650);
}

TEST(StableStringHash, StopsAtTheFirstNulUnit) {
  using namespace std::string_view_literals;
  EXPECT_EQ(StableStringHash("ab\0cd"sv), StableStringHash("ab"));
  EXPECT_EQ(StableStringHash("\0abc"sv), 371857150);
  EXPECT_EQ(StableStringHash("abc\0"sv), 1099313834);
}

TEST(StableStringHash, NonAsciiTextHashesByItsUtf16Units) {
  struct Case {
    const char* utf8;
    std::u16string_view units;
  };
  const Case cases[] = {
      {"\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4", u"\uAC00\uB098\uB2E4"},  // three Hangul syllables
      {"\xc3\xa9t\xc3\xa9", u"\u00E9t\u00E9"},
      {"\xf0\x9f\x98\x80", u"\xD83D\xDE00"},      // one character beyond U+FFFF: two units
      {"a\xf0\x9f\x98\x80z", u"a\xD83D\xDE00z"},  // the pair straddles both lanes
      {"#KR_a1B2c3", u"#KR_a1B2c3"},
  };
  for (const Case& c : cases) EXPECT_EQ(StableStringHash(c.utf8), HashOfUnits(c.units)) << c.utf8;
  // A byte that is not UTF-8 is one replacement unit.
  EXPECT_EQ(StableStringHash("a\xff"), HashOfUnits(u"a\uFFFD"));
}

}  // namespace
