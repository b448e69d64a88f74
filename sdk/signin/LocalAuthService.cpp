/*
 * Signs a player in under a made-up or configured id and keeps that id in a small text file. The
 * constructor reads the file into a shared state; sign-in and sign-out change that state and then
 * call Keep, which makes the file match it. A sign-in's result is worked out during the call, but
 * the state changes and the handler runs in a scheduled callback. A failure to read or write the
 * file is logged and does not stop the sign-in or sign-out.
 */
#include "sdk/signin/LocalAuthService.h"

#include "engine/config/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/AtomicFile.h"

#include <exception>

namespace sdk {
namespace {
const char* ProviderName(AuthCredential::Provider provider) {
  switch (provider) {
    case AuthCredential::Provider::Google:
      return "google";
    case AuthCredential::Provider::Apple:
      return "apple";
    case AuthCredential::Provider::Facebook:
      return "facebook";
  }
  return "unknown";
}
}  // namespace

bool LocalAuthService::IsValidUserId(std::string_view id) {
  if (id.empty() || id.size() > 128) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
          c == '-'))
      return false;
  return true;
}

void LocalAuthService::CheckSettings(const eng::Settings& settings) {
  const std::string id = settings.GetString("signin.user_id");
  // An empty setting passes because SignInWithCredential then builds the id from the provider,
  // such as "local-google".
  if (!id.empty() && !IsValidUserId(id))
    throw eng::SettingsError("setting 'signin.user_id' must be empty or 1 to 128 letters, digits, '.', '_' and '-'");
}

LocalAuthService::LocalAuthService(std::string configuredUserId, std::optional<std::filesystem::path> userFile)
    : configuredUserId_(std::move(configuredUserId)) {
  state_->file = std::move(userFile);
  if (!state_->file) return;
  std::error_code ec;
  // With the error code overload, a path that cannot be examined counts as no file instead of
  // throwing.
  if (!std::filesystem::exists(*state_->file, ec)) return;
  try {
    const eng::Bytes bytes = eng::AtomicFile::ReadAll(*state_->file, 256);
    // Keep ends the id with a newline, which IsValidUserId would refuse, so line ends are cut
    // first: "local-apple" plus a newline becomes "local-apple".
    std::string id(bytes.begin(), bytes.end());
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    if (IsValidUserId(id))
      state_->user = AuthUser{id};
    else
      eng::Log::Warning("[Auth] {} holds no valid user id; nobody is signed in", state_->file->filename().string());
  } catch (const std::exception& e) {
    eng::Log::Warning("[Auth] The kept user could not be read: {}", e.what());
  }
}

void LocalAuthService::Keep(State& state) {
  if (!state.file) return;
  try {
    if (state.user) {
      const std::string text = state.user->userId + "\n";
      eng::AtomicFile::WriteAtomic(*state.file, eng::AsBytes(text));
    } else {
      eng::AtomicFile::Remove(*state.file);
    }
  } catch (const std::exception& e) {
    eng::Log::Warning("[Auth] The signed-in user could not be kept: {}", e.what());
  }
}

void LocalAuthService::SignInWithCredential(const AuthCredential& credential, ResultHandler onResult) {
  AuthResult result;
  if (credential.token.empty()) {
    result.status = AuthResult::Status::Failed;
    result.error = "the credential has no token";
  } else {
    result.status = AuthResult::Status::Success;
    result.user = AuthUser{configuredUserId_.empty() ? std::string("local-") + ProviderName(credential.provider)
                                                     : configuredUserId_};
  }
  // The callback holds the state weakly and not the service, so it may outlive the service: the
  // handler is still called, but nothing is stored.
  std::weak_ptr<State> weak = state_;
  eng::Scheduler::Current().AtNextFrame([weak, onResult = std::move(onResult), result] {
    if (auto state = weak.lock())
      if (result.user) {
        // Stored before the handler runs, so CurrentUser already gives the new user there. A
        // failed sign-in leaves an earlier user in place.
        state->user = result.user;
        Keep(*state);
      }
    if (onResult) onResult(result);
  });
}

void LocalAuthService::SignOut() {
  state_->user.reset();
  Keep(*state_);
}

}  // namespace sdk
