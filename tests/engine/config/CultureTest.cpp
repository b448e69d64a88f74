/*
 * Checks how a region code is read from a POSIX locale name, and that an override replaces the
 * locale taken from the environment.
 */
#include "engine/config/Culture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(CultureTest, TheRegionIsTheTwoLettersAfterTheLanguage) {
  // The region has to be exactly two letters, ended by a dot, an at sign or the end of the name,
  // and comes back in capitals.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"ko_KR.UTF-8", "KR"},   {"en_us", "US"},         {"de_DE@euro", "DE"},       {"ja_JP.eucJP@x", "JP"},
      {"C", std::nullopt},     {"POSIX", std::nullopt}, {"ko", std::nullopt},       {"ko_KOR", std::nullopt},
      {"en_1A", std::nullopt}, {"", std::nullopt},      {"ko_.UTF-8", std::nullopt}};
  for (const auto& [name, region] : cases) EXPECT_EQ(eng::Culture::RegionOf(name), region) << name;
}

TEST(CultureTest, AnOverrideStandsForTheEnvironment) {
  eng::Culture::SetLocaleOverride("pt_BR.UTF-8");
  EXPECT_EQ(eng::Culture::CurrentLocaleName(), "pt_BR.UTF-8");
  EXPECT_EQ(eng::Culture::CurrentRegion(), "BR");
  eng::Culture::SetLocaleOverride("C");
  EXPECT_EQ(eng::Culture::CurrentRegion(), std::nullopt);
  // The override outlives the test, so it is cleared for those that follow.
  eng::Culture::SetLocaleOverride(std::nullopt);
}

}  // namespace
