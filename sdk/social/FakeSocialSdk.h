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
};

}  // namespace sdk
