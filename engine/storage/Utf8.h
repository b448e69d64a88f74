#pragma once
// UTF-8 validation for texts that go into JSON files.
#include <string_view>

namespace eng {

// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace eng
