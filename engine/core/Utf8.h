#pragma once
// UTF-8 decoding, counting and encoding with one rule for bad input.
//
// A character is either a well-formed UTF-8 sequence (no overlong forms, no surrogates, nothing
// past U+10FFFF) or, failing that, a single byte. Such a byte (a stray continuation byte, a lead
// byte whose sequence is cut short or broken, a byte that never begins a sequence) counts as one
// character of its own and decodes as U+FFFD; the next character starts at the byte after it.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

inline constexpr char32_t kUtf8Replacement = 0xFFFD;

// True when text is well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

// Bytes (1 to 4) of the character that starts at `i` (< text.size()).
std::size_t Utf8CharLength(std::string_view text, std::size_t i);

// Decodes the character at `i` (< text.size()) and advances `i` past it.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);

// The number of characters in text.
std::size_t Utf8Length(std::string_view text);

// Where the last character of text starts (0 for an empty text).
std::size_t Utf8LastCharStart(std::string_view text);

// Appends the UTF-8 form of a code point; a surrogate or a value past U+10FFFF appends U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace eng
