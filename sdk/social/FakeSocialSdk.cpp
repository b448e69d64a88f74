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

}  // namespace sdk
