/*
 * Stands in for an ad service by logging a hint on every show or hide call, while the shared
 * instance is claimed on waking and released on destruction.
 */
#include "game/slot_tools/AdsControl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/slot_tools/SingleInstance.h"

namespace Kestrom {

AdsControl* AdsControl::Instance() { return SingleInstance<AdsControl>::Get(); }

void AdsControl::Awake() { SingleInstance<AdsControl>::Claim(*this); }

void AdsControl::OnDestroy() { SingleInstance<AdsControl>::Release(*this); }

// The callbacks are dropped uncalled, so a caller must not make its progress depend on the closed
// one.
void AdsControl::ShowInterstitial(std::function<void()> /*opened*/, std::function<void()> /*closed*/) {
  eng::Log::Info(kHint);
}

void AdsControl::ShowRewardedAd(const std::string& /*adName*/, std::function<void()> /*opened*/,
                                std::function<void()> /*closed*/, std::function<void()> /*reward*/) {
  eng::Log::Info(kHint);
}

void AdsControl::ShowBanner() { eng::Log::Info(kHint); }

void AdsControl::HideBanner() { eng::Log::Info(kHint); }

}  // namespace Kestrom
