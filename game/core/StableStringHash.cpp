/*
 * Hashes text by feeding its UTF-16 units in turn to two 32-bit lanes and combining the lanes at
 * the end.
 */
#include "game/core/StableStringHash.h"

#include "engine/core/Utf8.h"

std::int32_t StableStringHash(std::string_view text) {
  std::uint32_t lanes[2] = {5381u, 5381u};
  std::size_t position = 0;
  auto feed = [&](std::uint32_t unit) {
    std::uint32_t& lane = lanes[position % 2];
    lane = (lane * 33u) ^ unit;
    ++position;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t c = eng::DecodeUtf8(text, i);
    if (c == 0) break;
    // Splits into a surrogate pair: U+1F600 gives v = 0xF600, hence the units 0xD83D and 0xDE00.
    if (c >= 0x10000) {
      const std::uint32_t v = static_cast<std::uint32_t>(c) - 0x10000u;
      feed(0xD800u + (v >> 10));
      feed(0xDC00u + (v & 0x3FFu));
    } else {
      feed(static_cast<std::uint32_t>(c));
    }
  }
  return static_cast<std::int32_t>(lanes[0] + lanes[1] * 1566083941u);
}
