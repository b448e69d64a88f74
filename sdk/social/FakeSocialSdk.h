#pragma once
// A scriptable social network SDK for tests: records the calls and completes its initialisation,
// or hides and shows the game, when told.
#include "sdk/social/ISocialSdk.h"

namespace sdk {

class FakeSocialSdk : public ISocialSdk {
 public:
  bool IsInitialized() const override { return initialized; }
  void Init(InitCallback onInitComplete, HideUnityCallback onHideUnity) override;
  void ActivateApp() override { ++activations; }
  // Records the login; the test answers it with AnswerLogin.
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback onResult) override;
  // Answers the last login (a logged-in player when the token is not empty).
  void AnswerLogin(const std::string& accessToken);
  std::vector<std::vector<std::string>> logins;

  // Marks it initialised and calls the completion callback.
  void CompleteInit();
  // Calls the hide-or-show callback.
  void RaiseHideUnity(bool isGameShown);

  bool initialized = false;
  int initCalls = 0;
  int activations = 0;

 private:
  InitCallback onInit_;
  HideUnityCallback onHide_;
  LoginCallback onLogin_;
};

}  // namespace sdk
