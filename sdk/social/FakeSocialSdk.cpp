/*
 * Keeps the callbacks it is given until a test fires them through CompleteInit, RaiseHideUnity or
 * AnswerLogin.
 */
#include "sdk/social/FakeSocialSdk.h"

namespace sdk {

void FakeSocialSdk::Init(InitCallback onInitComplete, HideUnityCallback onHideUnity) {
  ++initCalls;
  onInit_ = std::move(onInitComplete);
  onHide_ = std::move(onHideUnity);
}

void FakeSocialSdk::CompleteInit() {
  initialized = true;
  if (onInit_) onInit_();
}

void FakeSocialSdk::RaiseHideUnity(bool isGameShown) {
  if (onHide_) onHide_(isGameShown);
}

void FakeSocialSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback onResult) {
  logins.push_back(permissions);
  onLogin_ = std::move(onResult);
}

void FakeSocialSdk::AnswerLogin(const std::string& accessToken) {
  // Emptied before the call, so a callback that starts another login keeps its new handler, and a
  // second answer to the same login does nothing.
  LoginCallback callback = std::move(onLogin_);
  onLogin_ = nullptr;
  if (callback) callback(LoginResult{!accessToken.empty(), accessToken});
}

}  // namespace sdk
