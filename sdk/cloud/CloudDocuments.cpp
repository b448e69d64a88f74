/*
 * Wires the local document database on first use from the settings, the game's folders and the
 * authentication service.
 */
#include "sdk/cloud/CloudDocuments.h"

#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "sdk/cloud/LocalCloudDocuments.h"
#include "sdk/signin/SignIn.h"

namespace sdk {

ICloudDocuments& CloudDocuments::Current() { return eng::Engine::Get().Service<CloudDocuments>().Get(); }

ICloudDocuments& CloudDocuments::Get() {
  if (!current_) {
    const eng::Environment& environment = eng::Environment::Get();
    // Both stay empty when the program has set no folders: nothing is seeded, and a relative
    // database path becomes an in-memory database.
    std::optional<std::filesystem::path> dataFolder, seed;
    if (environment.HasFolders()) {
      dataFolder = environment.Folders().PersistentDataPath();
      seed = environment.Folders().ContentPath() / "Cloud" / "settings.json";
    }
    // The user is asked for at each call of the lambda, so access follows later sign-ins and
    // sign-outs.
    current_ = std::make_shared<LocalCloudDocuments>(
        LocalCloudDocuments::DatabasePath(environment.GetSettings().GetString("cloud.database"), dataFolder),
        std::move(seed), []() -> std::optional<std::string> {
          const std::optional<AuthUser> user = SignIn::CurrentAuth().CurrentUser();
          return user ? std::optional<std::string>(user->userId) : std::nullopt;
        });
  }
  return *current_;
}

}  // namespace sdk
