#pragma once
// A string hash that gives the same value for the same text on every device, run and build, so
// that saved bot ids, bot avatars and the rank race's bots stay stable.
//
// The text (UTF-8) is walked as its UTF-16 code units: a character beyond U+FFFF is two units, a
// byte that is not valid UTF-8 is one unit U+FFFD. Two lanes start at 5381; even units feed lane 1
// and odd units lane 2 (lane = lane x 33 xor unit, wrapping at 32 bits); the walk stops at the
// first U+0000 unit as if the text ended there. The result is lane1 + lane2 x 1566083941 read as
// a signed 32-bit integer ("" gives 371857150, "abc" gives 1099313834).
#include <cstdint>
#include <string_view>

std::int32_t StableStringHash(std::string_view text);
