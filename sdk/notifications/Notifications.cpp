/*
 * Hands out the game's notifications object: the one installed through Use, or else a
 * LocalNotifications built from the environment's folders and settings.
 */
#include "sdk/notifications/Notifications.h"

#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "sdk/notifications/LocalNotifications.h"

namespace sdk {

ILocalNotifications& Notifications::Current() { return eng::Engine::Get().Service<Notifications>().Get(); }

ILocalNotifications& Notifications::Get() {
  // Passing a null pointer to Use empties current_, so the next Get builds the local one again.
  if (!current_) {
    const auto& environment = eng::Environment::Get();
    const auto& folders = environment.Folders();
    current_ = std::make_shared<LocalNotifications>(folders.PersistentDataPath(), folders.StreamingAssetsPath(),
                                                    environment.GetSettings().GetBool("notifications.desktop"));
  }
  return *current_;
}

}  // namespace sdk
