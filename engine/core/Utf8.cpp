/*
 * Splits text into characters and encodes code points. Validation, counting, decoding and the
 * search for the last character share WellFormedLength, so they agree on where characters begin.
 * Its answer of 0 makes IsValidUtf8 fail, while the others step over one byte, which keeps their
 * loops moving forward.
 */
#include "engine/core/Utf8.h"

#include <cstdint>

namespace eng {
namespace {

// A plain char may be signed, and byte 0xC3 would then compare as -61 and pass for ASCII.
std::uint8_t ByteAt(std::string_view text, std::size_t i) { return static_cast<std::uint8_t>(text[i]); }

// Bytes of the well-formed sequence at `i`, or 0 when none starts there. The second byte's range
// depends on the lead byte: that is what rules out overlong forms, surrogates and values past U+10FFFF.
std::size_t WellFormedLength(std::string_view text, std::size_t i) {
  const std::uint8_t lead = ByteAt(text, i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // Reached by continuation bytes, by 0xC0 and 0xC1, which could only begin overlong forms, and
    // by leads above 0xF4.
    return 0;
  }
  // Must come before the reads below, which rely on the whole sequence lying inside the text.
  if (text.size() - i < length) return 0;
  const std::uint8_t second = ByteAt(text, i + 1);
  if (second < low || second > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if ((ByteAt(text, i + k) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = WellFormedLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::size_t Utf8CharLength(std::string_view text, std::size_t i) {
  const std::size_t length = WellFormedLength(text, i);
  return length == 0 ? 1 : length;
}

char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const std::size_t length = WellFormedLength(text, i);
  const std::uint8_t lead = ByteAt(text, i);
  if (length == 0) {
    ++i;
    return kUtf8Replacement;
  }
  static constexpr std::uint8_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  // The length picks how many payload bits the lead byte holds. For E2 82 AC the lead gives 2, the
  // next byte makes it 0x82, and the last makes it 0x20AC.
  char32_t codePoint = lead & kLeadMask[length];
  for (std::size_t k = 1; k < length; ++k) codePoint = (codePoint << 6) | (ByteAt(text, i + k) & 0x3Fu);
  i += length;
  return codePoint;
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += Utf8CharLength(text, i)) ++count;
  return count;
}

std::size_t Utf8LastCharStart(std::string_view text) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < text.size(); i += Utf8CharLength(text, i)) last = i;
  return last;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  // Replaced before the length is chosen, so that U+FFFD takes the three-byte branch.
  if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) codePoint = kUtf8Replacement;
  auto put = [&out](char32_t byte) { out += static_cast<char>(static_cast<unsigned char>(byte)); };
  // The limits follow from the payload of each length: 7, 11 and 16 bits. U+00E9 needs two bytes,
  // 0xC0 | 3 and 0x80 | 0x29, which is C3 A9.
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace eng
