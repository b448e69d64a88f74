/*
 * Pins the parser behind the cheat inputs with one table of texts and expected results, where an
 * empty optional means the text is refused.
 */
#include "game/cheats/CheatInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(CheatInputTest, ReadsSigned32BitDecimalsOnly) {
  // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
  // int.
  const std::vector<std::pair<std::string, std::optional<int>>> cases{
      {"5", 5},
      {"  42 ", 42},
      {"\t-7\n", -7},
      {"+3", 3},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"1 2", std::nullopt},
      {"12a", std::nullopt},
      {"abc", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(CheatInput::ParseInt32(text), expected) << '"' << text << '"';
}

}  // namespace
