#pragma once
// The integer inputs of the cheat panel: a signed 32-bit decimal number, white space around it
// and one leading sign allowed. Anything else (empty, other characters, out of range) is none.
#include <optional>
#include <string_view>

namespace CheatInput {
std::optional<int> ParseInt32(std::string_view text);
}
