#pragma once
// What the running game was started with: its settings and its folders. The program sets it up
// before the first frame; game code reads it through Environment::Get().
#include "engine/config/DataFolders.h"
#include "engine/config/Settings.h"

#include <optional>

namespace eng {

class Engine;

class Environment {
 public:
  explicit Environment(Engine&) {}

  // The running engine's environment. Throws std::logic_error when there is no engine.
  static Environment& Get();

  void SetSettings(Settings settings) { settings_ = std::move(settings); }
  void SetFolders(DataFolders folders) { folders_ = std::move(folders); }
  bool HasSettings() const { return settings_.has_value(); }
  bool HasFolders() const { return folders_.has_value(); }

  // Throw std::logic_error when the program has not set them up.
  const Settings& GetSettings() const;
  Settings& GetSettings();
  const DataFolders& Folders() const;

 private:
  std::optional<Settings> settings_;
  std::optional<DataFolders> folders_;
};

}  // namespace eng
