#pragma once
// The game's one local preference store: the file "prefs.json" in the persistent data folder,
// opened on first use by the running engine and shared by every reader (sound, vibration,
// sign-in, one-time flags). Main thread only.
#include "engine/storage/Preferences.h"

#include <memory>

namespace eng {
class Engine;
}

class LocalPreferences {
 public:
  static constexpr const char* FILE_NAME = "prefs.json";

  explicit LocalPreferences(eng::Engine&) {}

  // The running engine's store; std::logic_error when the data folders are not set up.
  static eng::Preferences& Get();

 private:
  std::unique_ptr<eng::Preferences> preferences_;
};
