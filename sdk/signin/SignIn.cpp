/*
 * Hands out the running engine's sign-in services, making a local one only when a getter finds its
 * slot empty. An implementation installed before the first use therefore means that the local one
 * is not made and its settings are not read.
 */
#include "sdk/signin/SignIn.h"

#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "sdk/signin/LocalAuthService.h"
#include "sdk/signin/LocalGoogleSignIn.h"

namespace sdk {

IGoogleSignIn& SignIn::CurrentGoogle() { return eng::Engine::Get().Service<SignIn>().Google(); }
IAuthService& SignIn::CurrentAuth() { return eng::Engine::Get().Service<SignIn>().Auth(); }
IAppleSignIn* SignIn::CurrentApple() { return eng::Engine::Get().Service<SignIn>().apple_.get(); }

IGoogleSignIn& SignIn::Google() {
  // ParseOutcome throws on a bad setting before the slot is filled, so a later call reads the
  // setting again.
  if (!google_) {
    google_ = std::make_shared<LocalGoogleSignIn>(
        LocalGoogleSignIn::ParseOutcome(eng::Environment::Get().GetSettings().GetString("signin.google_result")));
  }
  return *google_;
}

IAuthService& SignIn::Auth() {
  if (!auth_) {
    const eng::Environment& environment = eng::Environment::Get();
    // Settings and folders are optional here: without settings the id is empty and is built from
    // the provider, and without folders the user is kept in memory only.
    std::string userId = environment.HasSettings() ? environment.GetSettings().GetString("signin.user_id") : "";
    std::optional<std::filesystem::path> file;
    if (environment.HasFolders()) file = environment.Folders().PersistentDataPath() / LocalAuthService::kUserFileName;
    auth_ = std::make_shared<LocalAuthService>(std::move(userId), std::move(file));
  }
  return *auth_;
}

}  // namespace sdk
