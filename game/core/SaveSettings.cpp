/*
 * Reads the save settings, validates them and builds the save file's settings from them. Checking
 * and building share one path through From, so a setting accepted at start is judged by the same
 * rules when the file is set up.
 */
#include "game/core/SaveSettings.h"

#include "engine/config/Settings.h"
#include "engine/core/DescribeException.h"

#include <fmt/format.h>

#include <string>

namespace {

// The explicit length 3 keeps the NUL character in the forbidden set, which would otherwise end
// after the backslash. So "a/b" is refused, while "save.dat" passes.
void CheckFileName(const std::string& name) {
  if (name.empty()) throw eng::SettingsError("setting 'save.file_name' is empty: it must name the save file");
  // The name is joined to the data folder: a folder part, "." or ".." would reach outside it.
  if (name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    throw eng::SettingsError(fmt::format(
        "setting 'save.file_name' must be a plain file name in the data folder (no folder part, not \".\" or "
        "\"..\"), not \"{}\"",
        eng::MessageValue(name)));
  }
}

// The match is exact and case-sensitive: "Cache" is refused.
eng::SaveFileSettings::Location ParseLocation(const std::string& location) {
  if (location == "cache") return eng::SaveFileSettings::Location::Cache;
  if (location == "file") return eng::SaveFileSettings::Location::File;
  throw eng::SettingsError(
      fmt::format("setting 'save.location' must be \"cache\" or \"file\", not \"{}\"", eng::MessageValue(location)));
}

}  // namespace

// Runs for its exceptions alone: the result is dropped, so an empty folder will do.
void SaveSettings::Check(const eng::Settings& settings) { From(settings, {}); }

eng::SaveFileSettings SaveSettings::From(const eng::Settings& settings, const std::filesystem::path& dataFolder) {
  eng::SaveFileSettings file;
  const std::string name = settings.GetString("save.file_name");
  CheckFileName(name);
  file.path = dataFolder / name;
  file.location = ParseLocation(settings.GetString("save.location"));
  file.encrypt = settings.GetBool("save.encrypt");
  file.password = settings.GetString("save.password");
  // With encryption off, an empty password is accepted.
  if (file.encrypt && file.password.empty()) {
    throw eng::SettingsError(
        "setting 'save.password' is empty, but save.encrypt is on: encrypted saves need a password");
  }
  return file;
}
