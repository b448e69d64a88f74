#pragma once
// The save file's settings ("save.*"): checked at start with the other settings, and turned into
// the save file's settings by the player-data service.
#include "engine/storage/SaveFileSettings.h"

#include <filesystem>

namespace eng {
class Settings;
}

class SaveSettings {
 public:
  // Throws eng::SettingsError, one line naming the key, when "save.file_name" is not a plain file
  // name (empty, with a folder part, "." or ".."), "save.location" is not "cache" or "file", or
  // "save.password" is empty while "save.encrypt" is on.
  static void Check(const eng::Settings& settings);

  // The checked settings, with the file in dataFolder.
  static eng::SaveFileSettings From(const eng::Settings& settings, const std::filesystem::path& dataFolder);
};
