#pragma once
// The authentication service for play: any credential with a token signs in, in the next frame,
// as the configured user (the setting "signin.user_id"; empty: "local-<provider>"). With a user
// file, the signed-in user is kept there between runs until a sign-out deletes it; a file that
// holds no valid user id is ignored (with a warning) and replaced at the next sign-in.
#include "sdk/signin/IAuthService.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Settings;
}

namespace sdk {

class LocalAuthService : public IAuthService {
 public:
  // The file name of the kept user in the data folder.
  static constexpr const char* kUserFileName = "auth_user.txt";

  // Without a file the user lives in memory for the process.
  explicit LocalAuthService(std::string configuredUserId = {}, std::optional<std::filesystem::path> userFile = {});

  // 1 to 128 letters, digits, '.', '_' and '-'.
  static bool IsValidUserId(std::string_view id);
  // Throws eng::SettingsError, one line naming the key, when "signin.user_id" is neither empty nor
  // a valid user id.
  static void CheckSettings(const eng::Settings& settings);

  std::optional<AuthUser> CurrentUser() const override { return state_->user; }
  void SignInWithCredential(const AuthCredential& credential, ResultHandler onResult) override;
  void SignOut() override;

 private:
  struct State {
    std::optional<AuthUser> user;
    std::optional<std::filesystem::path> file;
  };
  static void Keep(State& state);
  std::string configuredUserId_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace sdk
