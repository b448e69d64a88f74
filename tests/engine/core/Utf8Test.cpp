/*
 * Checks UTF-8 decoding, validation, counting and encoding against byte sequences written out by
 * hand. Well-formed text must survive decoding and encoding unchanged, while broken text must give
 * one replacement character for each byte that starts nothing valid. Counting and decoding are
 * compared on the same input, because they have to agree on where characters begin.
 */
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

std::vector<char32_t> DecodeAll(std::string_view text) {
  std::vector<char32_t> out;
  // The decoder moves i forward itself, which is why the loop has no step. It must consume at
  // least one byte even on bad input, or this would never end.
  for (std::size_t i = 0; i < text.size();) out.push_back(DecodeUtf8(text, i));
  return out;
}

constexpr char32_t kBad = kUtf8Replacement;

TEST(Utf8Test, WellFormedTextDecodesCountsAndEncodesBack) {
  const std::string text = "a\xC3\xA9\xEA\xB0\x80\xED\x9E\xA3\xF0\x9F\x98\x80";  // a é 가 힣 😀
  EXPECT_TRUE(IsValidUtf8(text));
  EXPECT_EQ(DecodeAll(text), (std::vector<char32_t>{U'a', 0xE9, 0xAC00, 0xD7A3, 0x1F600}));
  EXPECT_EQ(Utf8Length(text), 5u);
  EXPECT_EQ(Utf8Length("안녕하세요"), 5u);
  // The characters start at bytes 0, 1, 3, 6 and 9 and take 1, 2, 3, 3 and 4 bytes. The offsets
  // used here and below are such starts.
  EXPECT_EQ(Utf8CharLength(text, 1), 2u);
  EXPECT_EQ(Utf8CharLength(text, 3), 3u);
  EXPECT_EQ(Utf8CharLength(text, 9), 4u);
  EXPECT_EQ(Utf8LastCharStart(text), 9u);

  std::string encoded;
  for (char32_t c : DecodeAll(text)) AppendUtf8(encoded, c);
  EXPECT_EQ(encoded, text);
  // The boundaries of each length, and the last code point.
  for (char32_t c : {char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800}, char32_t{0xFFFF},
                     char32_t{0x10000}, char32_t{0x10FFFF}}) {
    std::string one;
    AppendUtf8(one, c);
    EXPECT_TRUE(IsValidUtf8(one)) << std::hex << static_cast<unsigned>(c);
    EXPECT_EQ(DecodeAll(one), std::vector<char32_t>{c}) << std::hex << static_cast<unsigned>(c);
  }
}

// Every byte that does not begin a well-formed sequence is one character of its own, U+FFFD.
TEST(Utf8Test, EachBadByteIsOneReplacementCharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<char32_t> decoded;
  };
  // Overlong forms and surrogates have the right bit pattern but an illegal value, so none of
  // their bytes begins a character. In the last case decoding resumes right after each bad byte,
  // so the Korean character that follows is still found.
  const std::vector<Case> cases = {
      {"Korean cut short at the end", "\xEA\xB0", {kBad, kBad}},
      {"Korean broken by a letter", "\xEA\xB0z", {kBad, kBad, U'z'}},
      {"stray continuation byte", "a\x80z", {U'a', kBad, U'z'}},
      {"overlong two-byte slash", "\xC0\xAF", {kBad, kBad}},
      {"overlong three-byte form", "\xE0\x80\x80", {kBad, kBad, kBad}},
      {"surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
      {"never a lead byte", "\xF5\xFF", {kBad, kBad}},
      {"four-byte form cut short before Korean", "\xF0\x9F\xEA\xB0\x80", {kBad, kBad, 0xAC00}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(IsValidUtf8(c.text)) << c.name;
    EXPECT_EQ(DecodeAll(c.text), c.decoded) << c.name;
    EXPECT_EQ(Utf8Length(c.text), c.decoded.size()) << c.name;
  }
  // The bytes at offsets 1 and 2 are two separate bad characters, so the last one starts at 2.
  EXPECT_EQ(Utf8LastCharStart("a\xEA\xB0"), 2u) << "the cut-off byte is the last character";
  EXPECT_EQ(Utf8LastCharStart(""), 0u);
  EXPECT_TRUE(IsValidUtf8(""));
}

TEST(Utf8Test, CodePointsWithoutAnEncodingAppendTheReplacement) {
  // These are the two ends of the surrogate range and the first value past U+10FFFF. The expected
  // bytes EF BF BD are the encoding of U+FFFD.
  for (char32_t c : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    std::string out = "x";
    AppendUtf8(out, c);
    EXPECT_EQ(out, "x\xEF\xBF\xBD") << std::hex << static_cast<unsigned>(c);
  }
}

}  // namespace
