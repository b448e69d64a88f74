/*
 * Checks how the [save] settings become the save file's path, location and encryption options.
 * Each test lays a few lines of TOML over the game's real defaults, parses both into settings and
 * hands them to SaveSettings. Check only validates, while From also builds the result for a given
 * data folder; a bad value makes both throw SettingsError.
 */
#include "engine/config/Settings.h"
#include "game/core/SaveSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The game's defaults with the given TOML over them.
eng::Settings GameSettings(const std::string& userToml) {
  // Read from the source tree, so a change to the shipped defaults can break these tests.
  std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/content/Settings/defaults.toml");
  std::stringstream text;
  text << in.rdbuf();
  return eng::Settings::FromString(text.str(), userToml);
}

TEST(SaveSettingsTest, TheDefaultsGiveTheFileInTheDataFolder) {
  const eng::SaveFileSettings file = SaveSettings::From(GameSettings(""), "/data");
  EXPECT_EQ(file.path, "/data/SaveFile.dat");
  EXPECT_EQ(file.location, eng::SaveFileSettings::Location::Cache);
  EXPECT_TRUE(file.encrypt);
  EXPECT_FALSE(file.password.empty());
  // An empty password passes here only because encrypt is off; the last case below leaves encrypt
  // at its default and the same password is refused.
  EXPECT_NO_THROW(SaveSettings::Check(GameSettings("[save]\nlocation = \"file\"\nencrypt = false\npassword = \"\"\n")));
}

// Each bad value is one line that names its key (and never shows a password).
TEST(SaveSettingsTest, BadValuesAreErrorsNamingTheKey) {
  // TOML unescapes the double backslash, so that case tests the name a\b.
  struct Case {
    const char* toml;
    const char* message;
  } cases[] = {
      {R"(file_name = "")", "setting 'save.file_name' is empty"},
      {R"(file_name = "../outside.dat")", "setting 'save.file_name' must be a plain file name"},
      {R"(file_name = "/tmp/outside.dat")", "setting 'save.file_name' must be a plain file name"},
      {R"(file_name = "saves/SaveFile.dat")", "setting 'save.file_name' must be a plain file name"},
      {R"(file_name = "..")", "setting 'save.file_name' must be a plain file name"},
      {R"(file_name = ".")", "setting 'save.file_name' must be a plain file name"},
      {R"(file_name = "a\\b")", "setting 'save.file_name' must be a plain file name"},
      {R"(location = "disk")", R"(setting 'save.location' must be "cache" or "file", not "disk")"},
      {"password = \"\"", "setting 'save.password' is empty, but save.encrypt is on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toml);
    const eng::Settings settings = GameSettings(std::string("[save]\n") + c.toml + "\n");
    try {
      SaveSettings::Check(settings);
      // Reached only when Check did not throw.
      ADD_FAILURE() << "accepted";
    } catch (const eng::SettingsError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
      EXPECT_THAT(e.what(), Not(HasSubstr("\n")));
    }
    // From must refuse the value by itself, for a caller that never ran Check.
    EXPECT_THROW(SaveSettings::From(settings, "/data"), eng::SettingsError);
  }
}

}  // namespace
