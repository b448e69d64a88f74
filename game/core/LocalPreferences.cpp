/*
 * Opens the store on the first Get and keeps it in an engine service, so later calls return the
 * same object.
 */
#include "game/core/LocalPreferences.h"

#include "engine/config/Environment.h"
#include "engine/core/Engine.h"

eng::Preferences& LocalPreferences::Get() {
  LocalPreferences& service = eng::Engine::Get().Service<LocalPreferences>();
  // This test has no lock, hence the single-thread rule.
  if (!service.preferences_)
    service.preferences_ =
        std::make_unique<eng::Preferences>(eng::Environment::Get().Folders().PersistentDataPath() / FILE_NAME);
  return *service.preferences_;
}
